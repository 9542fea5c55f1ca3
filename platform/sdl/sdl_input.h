#pragma once
// SDL events turned into the input model: touches with finger ids and
// phases, the mouse pointer and buttons, keys (arrows and WASD feed the
// "Horizontal" and "Vertical" axes), typed text, and the window's size and
// orientation. Feed every event to Handle; the input model polls once a frame.
// Positions are reported in the game area (eng::Screen::GameArea of the
// window: a portrait column when the window is wide), whose size is the
// screen; a touch on a bar lies outside the screen.
//
// Touch phases follow the scripted source: a finger that goes down and up
// between two polls reports Began on the first and Ended on the next; a
// finger that did not move since the last poll is Stationary. Mouse events
// that SDL synthesises from touches are ignored (the input model makes its
// own pointer from the first touch).
#include <SDL.h>

#include <array>

#include "engine/input/input.h"
#include "engine/input/input_source.h"

namespace ba::sdl {

class SdlInputSource final : public eng::InputSource {
public:
    // window: used for its size in drawable pixels; may be null (tests) and
    // then SetScreenSize gives the size.
    explicit SdlInputSource(SDL_Window* window = nullptr);

    void Handle(const SDL_Event& event);
    void SetScreenSize(int width, int height);
    bool ReportedScreen(eng::ScreenMetrics& screen) const override;
    void Poll(eng::InputFrame& frame) override;
    // SDL's clipboard once SDL's video is up; the source's own before.
    void SetClipboardText(std::string_view text) override;
    std::string ClipboardText() const override;

    // SDL's key to the model's, KeyCode::None for keys the model does not know.
    static eng::KeyCode MapKey(SDL_Keycode key);

private:
    struct Finger {
        bool used = false;
        SDL_FingerID sdlId = 0;
        int fingerId = 0;
        eng::Vec2 position{}, lastReported{};
        bool began = false, moved = false, ended = false, canceled = false;
        bool reportedBegan = false;
    };
    eng::Vec2 ToPixels(float windowX, float windowY) const;  // window coordinates, y down
    eng::Vec2 FingerToPixels(float x, float y) const;        // SDL's normalised finger position
    Finger* FindFinger(SDL_FingerID id);
    void RefreshSize();

    SDL_Window* window_;
    int width_ = 1080, height_ = 1920;         // drawable pixels of the whole window
    eng::ScreenArea area_{0, 0, 1080, 1920};   // the game's part of it
    float pixelScaleX_ = 1, pixelScaleY_ = 1;  // drawable per window unit
    std::array<Finger, eng::kMaxTouches> fingers_{};
    int nextFingerId_ = 0;
    eng::Vec2 mouse_{};
    bool mouseSeen_ = false;
    std::array<bool, eng::kMouseButtons> held_{};
    std::array<std::uint8_t, eng::kMouseButtons> pressed_{}, released_{};
    eng::Vec2 scroll_{};
    std::bitset<static_cast<std::size_t>(eng::KeyCode::Count)> keysHeld_, keysPressed_, keysReleased_;
    std::array<char, eng::kMaxTextPerFrame> text_{};
    int textLength_ = 0;
};

}  // namespace ba::sdl
