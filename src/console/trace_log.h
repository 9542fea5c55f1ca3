#pragma once
// The trace panel: shows a row's full stack trace, scaling in over a dimmed background.
#include <string>

#include "engine/core/component.h"
#include "engine/core/reflection.h"
#include "engine/core/tween.h"

namespace eng {
class CanvasGroup;
class ScrollRect;
class Text;
}  // namespace eng

namespace ba {

class TraceLog : public eng::Component {
public:
    // Scene-configured. The panel is this component's own object.
    eng::Ref<eng::Text> text;
    eng::Ref<eng::ScrollRect> scrollRect;
    eng::Ref<eng::GameObject> main;         // the window that scales in and out
    eng::Ref<eng::CanvasGroup> background;  // the dimmed backdrop

    static constexpr const char* kNoTraceHint =
        "Can't reach stack trace, please enable development build under Build Settings. (File > Build Settings)";

    void ShowTraceLog(const std::string& trace);
    void HideTraceLog();

    static void Reflect(eng::TypeBuilder<TraceLog>& t);

private:
    void CancelRunning();
    eng::TweenId fade_ = 0;
    eng::TweenId scale_ = 0;
};

}  // namespace ba
