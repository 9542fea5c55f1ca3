/*
 * Fills a panel's labels with the frame rate, version, resolution and a platform note. The version
 * is written once in Awake, while a routine started on each enable refreshes the others until it
 * is stopped. The note belongs to the engine rather than to a panel, so it can be set before a
 * panel exists and is picked up on the next pass.
 */
#include "src/console/frame_rate_panel.h"

#include <cstdio>
#include <string>

#include "engine/core/engine.h"
#include "engine/input/input.h"
#include "engine/ui/text.h"

namespace ba {

// ggv reads its static fields before any instance exists.
const eng::RegisterAtStart<MorloInfo> kMorloInfoType;

void MorloInfo::Reflect(eng::TypeBuilder<MorloInfo>& t) {
    t.Name("MorloInfo").Static("kRefreshSeconds", &MorloInfo::kRefreshSeconds);
}

int MorloInfo::FormatFps(float frameSeconds, char* out, int capacity) {
    // A frame of 0.02 seconds gives "FPS: 50"; a zero or negative time gives "FPS: 0" instead of
    // dividing by zero.
    const double fps = frameSeconds > 0 ? 1.0 / static_cast<double>(frameSeconds) : 0.0;
    const int n = std::snprintf(out, static_cast<std::size_t>(capacity), "FPS: %.0f", fps);
    // snprintf returns the length it wanted, so text cut to fit counts as capacity - 1 and a
    // failure as 0.
    return n < 0 ? 0 : (n < capacity ? n : capacity - 1);
}

int MorloInfo::FormatResolution(int windowW, int windowH, int gameW, int gameH, char* out, int capacity) {
    const int n = windowW == gameW && windowH == gameH
                      ? std::snprintf(out, static_cast<std::size_t>(capacity), "%dx%d", windowW, windowH)
                      : std::snprintf(out, static_cast<std::size_t>(capacity), "%dx%d (game %dx%d)", windowW, windowH,
                                      gameW, gameH);
    return n < 0 ? 0 : (n < capacity ? n : capacity - 1);
}

namespace {
eng::EngineLocal<std::string> g_platformNote;
}  // namespace

void MorloInfo::SetPlatformNote(std::string note) { g_platformNote.get() = std::move(note); }
const std::string& MorloInfo::PlatformNote() { return g_platformNote.get(); }

void MorloInfo::ShowPlatformNote() {
    const std::string& note = PlatformNote();
    // An empty note leaves an untouched label alone, but clears one written earlier.
    if (!platformText || note == shownNote_) return;
    shownNote_ = note;
    platformText->SetText(note);
}

void MorloInfo::Awake() {
    if (versionText) versionText->SetText(std::string("v. ") + eng::Application::version());
    ShowResolution();
}

void MorloInfo::ShowResolution() {
    const int w = eng::Screen::windowWidth(), h = eng::Screen::windowHeight();
    const int gw = eng::Screen::width(), gh = eng::Screen::height();
    // Sizes start at -1, so the first call with a label writes it.
    if (!resolutionText || (w == shownW_ && h == shownH_ && gw == shownGameW_ && gh == shownGameH_)) return;
    shownW_ = w, shownH_ = h, shownGameW_ = gw, shownGameH_ = gh;
    char buf[64];
    const int n = FormatResolution(w, h, gw, gh, buf, sizeof buf);
    resolutionText->SetText(std::string_view(buf, static_cast<std::size_t>(n)));
}

void MorloInfo::OnEnable() { StartRoutine(Refresh()); }

eng::Routine MorloInfo::Refresh() {
    char buf[48];
    for (;;) {
        // One frame's unscaled time, not an average over the wait.
        const int n = FormatFps(eng::Time::unscaledDeltaTime(), buf, sizeof buf);
        if (fpsText) fpsText->SetText(std::string_view(buf, static_cast<std::size_t>(n)));
        ShowPlatformNote();
        ShowResolution();  // the window may have been resized (or had no size yet at creation)
        co_await eng::WaitRealSeconds{kRefreshSeconds};
    }
}

}  // namespace ba
