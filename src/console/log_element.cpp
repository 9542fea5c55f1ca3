/*
 * Binds one pooled row to a log entry and passes a request for its trace on to the console's trace
 * panel. InitializeLog replaces the previous entry's text, colours and icon, SetRepeatCount sets
 * the badge separately, and ShowTrace uses the trace stored by the last binding. Widgets missing
 * from the scene are skipped.
 */
#include "src/console/log_element.h"

#include <cstdio>

#include "engine/core/game_object.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "src/console/console.h"
#include "src/console/trace_log.h"

namespace ba {

// ggv reads its static fields before any instance exists.
const eng::RegisterAtStart<LogElement> kLogElementType;

void LogElement::Reflect(eng::TypeBuilder<LogElement>& t) {
    t.Name("Morlo.LogElement")
        .Static("kMessageTint", &LogElement::kMessageTint)
        .Static("kWarningTint", &LogElement::kWarningTint)
        .Static("kErrorTint", &LogElement::kErrorTint)
        .Static("kDarkBackground", &LogElement::kDarkBackground)
        .Method("ShowTrace", &LogElement::ShowTrace);
}

void LogElement::Awake() {
    if (background) {
        plain_ = background->color();
        plainKnown_ = true;
    }
}

void LogElement::InitializeLog(const std::string& log, bool applyBackground, const std::string& stacktrace,
                               eng::LogType type) {
    trace = stacktrace;
    logType = type;
    if (text) text->SetText(log);
    if (background) {
        // Covers a row that is bound before Awake has run. The colour must be read before the
        // first SetColor below, or the dark tint could be taken for the plain look.
        if (!plainKnown_) {
            plain_ = background->color();
            plainKnown_ = true;
        }
        // Pooled rows alternate, so the plain look is put back too.
        background->SetColor(applyBackground ? kDarkBackground : plain_);
    }
    if (image) {
        const eng::Sprite* icon = type == eng::LogType::Log       ? logSrite
                                  : type == eng::LogType::Warning ? warningSprite
                                                                  : errorSprite;
        image->SetSprite(icon);
        // Without icon artwork the kinds still tell apart by colour.
        if (tintWithoutSprite) {
            const eng::Color tint = type == eng::LogType::Log       ? kMessageTint
                                    : type == eng::LogType::Warning ? kWarningTint
                                                                    : kErrorTint;
            // White is set even when there is an icon, because the row may still carry the tint of
            // an earlier entry that had none.
            image->SetColor(icon ? eng::Color::White() : tint);
        }
    }
    console = gameObject().GetComponentInParent<Console>();
}

// Counts 0 and 1 both hide the badge and leave its old number in place. The largest count,
// 4294967295, has 10 digits, so 16 bytes are enough.
void LogElement::SetRepeatCount(std::uint32_t count) {
    if (eng::GameObject* badge = countBadge.get()) badge->SetActive(count > 1);
    if (count > 1 && countText) {
        char digits[16];
        const int n = std::snprintf(digits, sizeof digits, "%u", count);
        countText->SetText(std::string_view(digits, static_cast<std::size_t>(n)));
    }
}

void LogElement::ShowTrace() {
    // The lookup made at binding may have found no console, so it is tried again on demand.
    if (!console) console = gameObject().GetComponentInParent<Console>();
    if (console && console->traceLog) console->traceLog->ShowTraceLog(trace);
}

}  // namespace ba
