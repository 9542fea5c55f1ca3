/*
 * Slides an error strip in and out by moving one container's anchored position. Both directions
 * share slide_, so a new slide replaces one still running. ClickError lowers the strip, then opens
 * the debugger on window 0, where ShowError returns without raising it again.
 */
#include "src/console/error_notification.h"

#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_tweens.h"
#include "src/console/debugger_controller.h"

namespace ba {

namespace {
constexpr float kSlideSeconds = 0.12f;
constexpr float kHiddenY = -80;
}  // namespace

void ErrorNotification::Reflect(eng::TypeBuilder<ErrorNotification>& t) {
    t.Name("Morlo.ErrorNotification")
        .Method("ClickError", &ErrorNotification::ClickError)
        .Method("HideError", &ErrorNotification::HideError);
}

// Only the first enable parks the strip at kHiddenY, so enabling it again leaves a raised strip in
// place.
void ErrorNotification::OnEnable() {
    if (placed_) return;
    placed_ = true;
    if (container) container->SetAnchoredPosition({0, kHiddenY});
}

void ErrorNotification::ShowError(const std::string& errorTxt) {
    MorloDebugger* d = morloDebugger.get();
    // Without a debugger wired, the strip still shows.
    if (d && ((d->showing && d->currentWindow == 0) || !d->enabled)) return;
    if (text) text->SetText(errorTxt);
    raised_ = true;
    if (container) eng::UiTweens::AnchoredPosition(container.get(), {0, 0}, kSlideSeconds).Replacing(slide_);
}

void ErrorNotification::HideError() {
    raised_ = false;
    if (!container) return;
    const float h = container->size().y;
    eng::UiTweens::AnchoredPosition(container.get(), {0, -h}, kSlideSeconds).Replacing(slide_);
}

void ErrorNotification::ClickError() {
    HideError();
    if (MorloDebugger* d = morloDebugger.get()) {
        d->ShowDebugger();
        d->SetActiveWindow(0);
    }
}

}  // namespace ba
