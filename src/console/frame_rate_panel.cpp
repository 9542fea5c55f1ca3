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
    const double fps = frameSeconds > 0 ? 1.0 / static_cast<double>(frameSeconds) : 0.0;
    const int n = std::snprintf(out, static_cast<std::size_t>(capacity), "FPS: %.0f", fps);
    return n < 0 ? 0 : (n < capacity ? n : capacity - 1);
}

void MorloInfo::Awake() {
    if (versionText) versionText->SetText(std::string("v. ") + eng::Application::version());
    if (resolutionText)
        resolutionText->SetText(std::to_string(eng::Screen::width()) + "x" + std::to_string(eng::Screen::height()));
}

void MorloInfo::OnEnable() { StartRoutine(Refresh()); }

eng::Routine MorloInfo::Refresh() {
    char buf[48];
    for (;;) {
        const int n = FormatFps(eng::Time::unscaledDeltaTime(), buf, sizeof buf);
        if (fpsText) fpsText->SetText(std::string_view(buf, static_cast<std::size_t>(n)));
        co_await eng::WaitRealSeconds{kRefreshSeconds};
    }
}

}  // namespace ba
