/*
 * Opens and closes the trace panel with a backdrop fade and a window scale running side by side.
 * Showing activates the object before animating, while hiding deactivates it only once the scale
 * has finished, so the closing stays visible. Both first cancel the scale recorded in scale_.
 * Without a main window there is no scale to wait for, and the final step happens at once.
 */
#include "src/console/trace_log.h"

#include "engine/core/game_object.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_tweens.h"

namespace ba {

// ggv reads its static fields before any instance exists.
const eng::RegisterAtStart<TraceLog> kTraceLogType;

void TraceLog::Reflect(eng::TypeBuilder<TraceLog>& t) {
    t.Name("Morlo.TraceLog")
        .Static("kNoTraceHint", &TraceLog::kNoTraceHint)
        .Method("HideTraceLog", &TraceLog::HideTraceLog);
}

void TraceLog::CancelRunning() {
    // A hide still running would deactivate the panel just shown.
    if (scale_) eng::Tweens::Cancel(scale_);
    scale_ = 0;
}

void TraceLog::ShowTraceLog(const std::string& trace) {
    CancelRunning();
    gameObject().SetActive(true);
    if (text) text->SetText(trace.empty() ? std::string_view(kNoTraceHint) : std::string_view(trace));
    if (background) eng::UiTweens::Alpha(background.get(), 0.6f, 0.2f).Replacing(fade_);
    if (eng::GameObject* m = main.get()) {
        // The callback goes through a checked reference because the component may be gone when the
        // tween ends.
        eng::Ref<TraceLog> self(this);
        scale_ = eng::Tweens::Scale(&m->transform(), eng::Vec3::One(), 0.2f)
                     .SetEase(eng::Ease::OutBack)
                     .SetOnComplete([self] {
                         if (TraceLog* t = self.get()) {
                             // The finished tween's id is dropped so that a later CancelRunning
                             // does not cancel it.
                             t->scale_ = 0;
                             if (t->scrollRect) t->scrollRect->SetNormalizedPosition({0, 1});
                         }
                     })
                     .id();
    } else if (scrollRect) {
        scrollRect->SetNormalizedPosition({0, 1});
    }
}

void TraceLog::HideTraceLog() {
    CancelRunning();
    // Takes the same 0.08 seconds as the scale below, so the backdrop has time to fade before the
    // object is switched off.
    if (background) eng::UiTweens::Alpha(background.get(), 0.0f, 0.08f).Replacing(fade_);
    if (eng::GameObject* m = main.get()) {
        eng::Ref<TraceLog> self(this);
        scale_ = eng::Tweens::Scale(&m->transform(), eng::Vec3::Zero(), 0.08f)
                     .SetOnComplete([self] {
                         if (TraceLog* t = self.get()) {
                             t->scale_ = 0;
                             t->gameObject().SetActive(false);
                         }
                     })
                     .id();
    } else {
        gameObject().SetActive(false);
    }
}

}  // namespace ba
