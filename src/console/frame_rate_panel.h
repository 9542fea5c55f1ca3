#pragma once
// The frame-rate and version panel. The frame rate is rewritten every half
// second of real time while the panel is active; the screen size follows
// the window (its size, and the game area's when the game shows in a
// portrait column of a wide window). A platform may add a line of its own
// (the browser: whether its storage is kept).
#include <string>

#include "engine/core/component.h"
#include "engine/core/engine_local.h"
#include "engine/core/reflection.h"
#include "engine/core/routine.h"

namespace eng {
class Text;
}

namespace ba {

class MorloInfo : public eng::Component {
public:
    // Scene-configured.
    eng::Ref<eng::Text> fpsText;
    eng::Ref<eng::Text> versionText;
    eng::Ref<eng::Text> resolutionText;
    eng::Ref<eng::Text> platformText;

    static constexpr float kRefreshSeconds = 0.5f;

    // Writes "FPS: " and 1 / frameSeconds with no decimals into out (at least 32 bytes); returns its length.
    static int FormatFps(float frameSeconds, char* out, int capacity);
    // "1920x1080 (game 810x1080)", or "1080x1920" when the game fills the window.
    static int FormatResolution(int windowW, int windowH, int gameW, int gameH, char* out, int capacity);

    // The platform's line of the panel (this engine's; empty: none).
    static void SetPlatformNote(std::string note);
    static const std::string& PlatformNote();

    static void Reflect(eng::TypeBuilder<MorloInfo>& t);

protected:
    void Awake() override;
    // Started on every enable: routines stop when the window is deactivated.
    void OnEnable() override;

private:
    eng::Routine Refresh();
    void ShowResolution();
    void ShowPlatformNote();
    std::string shownNote_;
    int shownW_ = -1, shownH_ = -1, shownGameW_ = -1, shownGameH_ = -1;
};

}  // namespace ba
