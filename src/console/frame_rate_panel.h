#pragma once
// The frame-rate and version panel. The frame rate is rewritten every half
// second of real time while the panel is active.
#include "engine/core/component.h"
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

    static constexpr float kRefreshSeconds = 0.5f;

    // Writes "FPS: " and 1 / frameSeconds with no decimals into out (at least 32 bytes); returns its length.
    static int FormatFps(float frameSeconds, char* out, int capacity);

    static void Reflect(eng::TypeBuilder<MorloInfo>& t);

protected:
    void Awake() override;
    // Started on every enable: routines stop when the window is deactivated.
    void OnEnable() override;

private:
    eng::Routine Refresh();
};

}  // namespace ba
