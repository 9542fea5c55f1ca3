#pragma once
// One visible log row: the message, an icon for its kind and the background
// of every second row. Rows are pooled by the console and re-bound to
// whichever log rows are in view; a click opens the row's stack trace.
#include <string>

#include "engine/core/component.h"
#include "engine/core/log.h"
#include "engine/core/reflection.h"
#include "engine/render/texture.h"
#include "engine/ui/event_handlers.h"

namespace eng {
class Image;
class LayoutGroup;
class Text;
}  // namespace eng

namespace ba {

class Console;

class LogElement : public eng::Component, public eng::IPointerClickHandler {
public:
    // Scene-configured.
    eng::Ref<eng::Text> text;
    eng::Ref<eng::Image> image;
    eng::Ref<eng::Image> background;
    eng::Ref<eng::LayoutGroup> layoutGroup;
    eng::Ref<eng::GameObject> countBadge;  // shown while the row stands for several [opt]
    eng::Ref<eng::Text> countText;         // the badge's number [opt]
    const eng::Sprite* logSrite = nullptr;
    const eng::Sprite* warningSprite = nullptr;
    const eng::Sprite* errorSprite = nullptr;

    eng::LogType logType = eng::LogType::Log;
    eng::Ref<Console> console;
    std::string trace;

    // Icon colours used while a kind has no sprite (when tintWithoutSprite).
    bool tintWithoutSprite = true;
    static constexpr eng::Color kMessageTint{0.55f, 0.7f, 0.9f, 1};
    static constexpr eng::Color kWarningTint{1, 0.8f, 0.25f, 1};
    static constexpr eng::Color kErrorTint{0.95f, 0.3f, 0.3f, 1};

    static constexpr eng::Color kDarkBackground{0.13f, 0.13f, 0.13f, 1};

    void InitializeLog(const std::string& log, bool applyBackground, const std::string& stacktrace, eng::LogType type);
    void ShowTrace();
    // The badge of a collapsed row: hidden for 1, else the count.
    void SetRepeatCount(std::uint32_t count);

    void OnPointerClick(eng::PointerEventData&) override { ShowTrace(); }

    static void Reflect(eng::TypeBuilder<LogElement>& t);

protected:
    void Awake() override;

private:
    eng::Color plain_{0, 0, 0, 0};  // the background's own colour, for the plain rows
    bool plainKnown_ = false;
};

}  // namespace ba
