/*
 * Collects SDL events between frames and hands them over as one InputFrame. Handle converts
 * positions as events arrive, using the scale and game area from RefreshSize, and gathers presses,
 * scroll and text. Poll copies all that out and clears what belongs to a single frame, while held
 * keys, held buttons and fingers still down carry on. SDL counts y from the top, the frame from
 * the bottom of the game area.
 */
#include "platform/sdl/sdl_input.h"

#include <cstring>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/utf.h"

namespace ba::sdl {

using eng::KeyCode;

SdlInputSource::SdlInputSource(SDL_Window* window) : window_(window) { RefreshSize(); }

// Sizes below 1 are raised to 1, so the area is never computed from an empty window. With a window
// attached, the next Poll replaces whatever is set here.
void SdlInputSource::SetScreenSize(int width, int height) {
    width_ = width < 1 ? 1 : width;
    height_ = height < 1 ? 1 : height;
    area_ = eng::Screen::GameArea(width_, height_);
}

// Gives the size last stored, without asking the window again: game area first, then the whole
// window.
bool SdlInputSource::ReportedScreen(eng::ScreenMetrics& screen) const {
    screen = {area_.width, area_.height, width_, height_};
    return true;
}

// Mouse events come in window units, which differ from pixels on high-density displays: a 540x960
// window with a 1080x1920 output gets scale 2. If the renderer reports no size, the window's own
// is used and the scale is 1. Without a window the size from SetScreenSize stands.
void SdlInputSource::RefreshSize() {
    if (!window_) return;
    int ww = 0, wh = 0, dw = 0, dh = 0;
    SDL_GetWindowSize(window_, &ww, &wh);
    SDL_GetRendererOutputSize(SDL_GetRenderer(window_), &dw, &dh);
    if (dw <= 0 || dh <= 0) {
        dw = ww;
        dh = wh;
    }
    SetScreenSize(dw, dh);
    pixelScaleX_ = ww > 0 ? static_cast<float>(dw) / static_cast<float>(ww) : 1;
    pixelScaleY_ = wh > 0 ? static_cast<float>(dh) / static_cast<float>(wh) : 1;
}

// With scale 2, a height of 1920 and the area at the origin, window point (100, 50) becomes (200,
// 1820). Points left of or below the area come out negative.
eng::Vec2 SdlInputSource::ToPixels(float x, float y) const {
    return {x * pixelScaleX_ - static_cast<float>(area_.x),
            static_cast<float>(height_) - y * pixelScaleY_ - static_cast<float>(area_.y)};
}

// Finger positions run from 0 to 1 across the window, so pixelScale plays no part: (0.5, 0.25) in
// 1080x1920 is (540, 1440) when the area starts at the origin.
eng::Vec2 SdlInputSource::FingerToPixels(float x, float y) const {
    return {x * static_cast<float>(width_) - static_cast<float>(area_.x),
            (1.0f - y) * static_cast<float>(height_) - static_cast<float>(area_.y)};
}

// A lifted finger waiting for Poll to report its end is skipped, so a new touch with the same SDL
// id gets its own slot.
SdlInputSource::Finger* SdlInputSource::FindFinger(SDL_FingerID id) {
    for (Finger& f : fingers_)
        if (f.used && f.sdlId == id && !f.ended && !f.canceled) return &f;
    return nullptr;
}

void SdlInputSource::SetClipboardText(std::string_view text) {
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0) return InputSource::SetClipboardText(text);
    // SDL wants a terminated string, which a string_view does not promise, hence the copy.
    const std::string owned(text);
    if (SDL_SetClipboardText(owned.c_str()) != 0) {
        eng::Log::Warning(std::string("Clipboard: ") + SDL_GetError());
        InputSource::SetClipboardText(text);
    }
}

std::string SdlInputSource::ClipboardText() const {
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0) return InputSource::ClipboardText();
    // SDL allocates this text for the caller, so it is copied and then freed with SDL_free.
    char* text = SDL_GetClipboardText();
    std::string out = text ? text : "";
    SDL_free(text);
    return out;
}

// The three ranges map by offset, so KeyCode must keep letters, digits and F1 to F12 consecutive:
// SDLK_c lies 2 after SDLK_a and gives A + 2.
KeyCode SdlInputSource::MapKey(SDL_Keycode k) {
    if (k >= SDLK_a && k <= SDLK_z) return static_cast<KeyCode>(static_cast<int>(KeyCode::A) + (k - SDLK_a));
    if (k >= SDLK_0 && k <= SDLK_9) return static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha0) + (k - SDLK_0));
    if (k >= SDLK_F1 && k <= SDLK_F12) return static_cast<KeyCode>(static_cast<int>(KeyCode::F1) + (k - SDLK_F1));
    switch (k) {
        case SDLK_LEFT: return KeyCode::LeftArrow;
        case SDLK_RIGHT: return KeyCode::RightArrow;
        case SDLK_UP: return KeyCode::UpArrow;
        case SDLK_DOWN: return KeyCode::DownArrow;
        case SDLK_SPACE: return KeyCode::Space;
        case SDLK_RETURN:
        case SDLK_KP_ENTER: return KeyCode::Return;
        case SDLK_ESCAPE: return KeyCode::Escape;
        case SDLK_AC_BACK: return KeyCode::Escape;  // a phone's or a browser's back key
        case SDLK_BACKSPACE: return KeyCode::Backspace;
        case SDLK_TAB: return KeyCode::Tab;
        case SDLK_DELETE: return KeyCode::Delete;
        case SDLK_BACKQUOTE: return KeyCode::BackQuote;
        case SDLK_LSHIFT: return KeyCode::LeftShift;
        case SDLK_RSHIFT: return KeyCode::RightShift;
        case SDLK_LCTRL: return KeyCode::LeftControl;
        case SDLK_RCTRL: return KeyCode::RightControl;
        default: return KeyCode::None;
    }
}

void SdlInputSource::Handle(const SDL_Event& e) {
    switch (e.type) {
        case SDL_FINGERDOWN: {
            if (FindFinger(e.tfinger.fingerId)) break;  // a repeated down: keep the finger
            for (Finger& f : fingers_) {
                if (f.used) continue;
                f = Finger{};
                f.used = true;
                f.sdlId = e.tfinger.fingerId;
                // Numbers are handed out in sequence and not tied to SDL's ids, so a new touch
                // does not pass for an earlier one.
                f.fingerId = nextFingerId_++;
                f.position = f.lastReported = FingerToPixels(e.tfinger.x, e.tfinger.y);
                f.began = true;
                break;
            }  // more fingers than the model holds: dropped
            break;
        }
        case SDL_FINGERMOTION:
            if (Finger* f = FindFinger(e.tfinger.fingerId)) {
                f->position = FingerToPixels(e.tfinger.x, e.tfinger.y);
                f->moved = true;
            }
            break;
        case SDL_FINGERUP:
            if (Finger* f = FindFinger(e.tfinger.fingerId)) {
                f->position = FingerToPixels(e.tfinger.x, e.tfinger.y);
                // Only marked here; Poll frees the slot once the end has been reported.
                f->ended = true;
            }
            break;
        case SDL_MOUSEMOTION:
            if (e.motion.which == SDL_TOUCH_MOUSEID) break;
            mouse_ = ToPixels(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y));
            mouseSeen_ = true;
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            if (e.button.which == SDL_TOUCH_MOUSEID) break;
            int b = e.button.button == SDL_BUTTON_LEFT     ? 0
                    : e.button.button == SDL_BUTTON_RIGHT  ? 1
                    : e.button.button == SDL_BUTTON_MIDDLE ? 2
                                                           : -1;
            // Other buttons have no slot in the arrays and must leave before the index is made.
            if (b < 0) break;
            auto i = static_cast<std::size_t>(b);
            mouse_ = ToPixels(static_cast<float>(e.button.x), static_cast<float>(e.button.y));
            mouseSeen_ = true;
            bool down = e.type == SDL_MOUSEBUTTONDOWN;
            // Only changes of state count. Press, release and press again within one frame gives
            // two presses and one release, with the button held.
            if (down && !held_[i]) ++pressed_[i];
            if (!down && held_[i]) ++released_[i];
            held_[i] = down;
            break;
        }
        case SDL_MOUSEWHEEL:
            if (e.wheel.which == SDL_TOUCH_MOUSEID) break;
            scroll_ += eng::Vec2{static_cast<float>(e.wheel.x), static_cast<float>(e.wheel.y)};
            break;
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            KeyCode k = MapKey(e.key.keysym.sym);
            if (k == KeyCode::None) break;
            auto i = static_cast<std::size_t>(k);
            bool down = e.type == SDL_KEYDOWN;
            // Auto-repeat is no new press, but it still reaches the text stream below, so holding
            // Backspace goes on deleting.
            if (down && !e.key.repeat && !keysHeld_.test(i)) keysPressed_.set(i);
            if (!down && keysHeld_.test(i)) keysReleased_.set(i);
            keysHeld_.set(i, down);
            // Text fields edit through the text stream.
            if (down && k == KeyCode::Backspace && textLength_ < eng::kMaxTextPerFrame)
                text_[static_cast<std::size_t>(textLength_++)] = '\b';
            if (down && k == KeyCode::Return && textLength_ < eng::kMaxTextPerFrame)
                text_[static_cast<std::size_t>(textLength_++)] = '\n';
            break;
        }
        case SDL_TEXTINPUT: {
            // Whole characters only: what does not fit in this frame is dropped.
            const auto room = static_cast<std::size_t>(eng::kMaxTextPerFrame - textLength_);
            // n must not exceed room, because the copy and the next unsigned subtraction both rely
            // on textLength_ staying within the buffer.
            const std::size_t n = eng::Utf::FitBytes(e.text.text, room);
            std::memcpy(text_.data() + textLength_, e.text.text, n);
            textLength_ += static_cast<int>(n);
            break;
        }
        case SDL_WINDOWEVENT:
            // Refreshed at once, so mouse events later in the same batch convert with the new
            // scale.
            if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED || e.window.event == SDL_WINDOWEVENT_RESIZED)
                RefreshSize();
            break;
        default: break;
    }
}

void SdlInputSource::Poll(eng::InputFrame& frame) {
    RefreshSize();
    frame.screenWidth = area_.width;
    frame.screenHeight = area_.height;
    frame.windowWidth = width_;
    frame.windowHeight = height_;
    // The game area is never wider than portrait allows, whatever the window.
    frame.orientation =
        area_.width > area_.height ? eng::ScreenOrientation::LandscapeLeft : eng::ScreenOrientation::Portrait;

    frame.touchCount = 0;
    for (Finger& f : fingers_) {
        if (!f.used) continue;
        eng::Touch t;
        t.fingerId = f.fingerId;
        t.position = f.position;
        t.deltaPosition = f.position - f.lastReported;
        // Began wins over everything else. For a finger that went down, moved and lifted since the
        // last poll, this poll reports Began at the final position with no delta; ended stays set
        // and gives Ended next time.
        if (f.began && !f.reportedBegan) {
            t.phase = eng::TouchPhase::Began;
            t.deltaPosition = {};
            f.reportedBegan = true;
            f.began = false;
            f.moved = false;
        } else if (f.ended) {
            t.phase = eng::TouchPhase::Ended;
        } else if (f.canceled) {
            t.phase = eng::TouchPhase::Canceled;
        } else if (f.moved) {
            t.phase = eng::TouchPhase::Moved;
        } else {
            t.phase = eng::TouchPhase::Stationary;
        }
        if (t.phase != eng::TouchPhase::Began) f.moved = false;
        f.lastReported = f.position;
        // Freed only after its last phase is built, which lets Handle reuse the slot.
        if (t.phase == eng::TouchPhase::Ended || t.phase == eng::TouchPhase::Canceled) f.used = false;
        if (frame.touchCount < eng::kMaxTouches) frame.touches[static_cast<std::size_t>(frame.touchCount++)] = t;
    }

    frame.mousePresent = true;
    // Before the first mouse event there is no position to give, so the frame keeps the one it
    // has.
    if (mouseSeen_) frame.mousePosition = mouse_;
    frame.mouseHeld = held_;
    frame.mousePressed = pressed_;
    frame.mouseReleased = released_;
    frame.mouseScrollDelta = scroll_;
    // Counts and scroll start over for the next frame; held_ stays until a release arrives.
    pressed_ = {};
    released_ = {};
    scroll_ = {};

    frame.keysHeld = keysHeld_;
    frame.keysPressed = keysPressed_;
    frame.keysReleased = keysReleased_;
    keysPressed_.reset();
    keysReleased_.reset();

    frame.textLength = 0;
    frame.AppendText(text_.data(), textLength_);
    // Resetting the length is enough, since the old bytes past it are not read.
    textLength_ = 0;
}

}  // namespace ba::sdl
