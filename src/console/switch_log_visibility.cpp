/*
 * Flips the button's state on every call, dims it to match, then copies the state into the
 * console's flag for that kind and has the console update its rows.
 */
#include "src/console/switch_log_visibility.h"

#include "engine/core/game_object.h"
#include "engine/ui/canvas_group.h"
#include "src/console/console.h"

namespace ba {

void SwitchLogVisibility::Reflect(eng::TypeBuilder<SwitchLogVisibility>& t) {
    t.Name("Morlo.SwitchLogVisibility").Field("active", &SwitchLogVisibility::active);
}

void SwitchLogVisibility::Switch(int index) {
    if (!canvasGroup) canvasGroup = GetComponent<eng::CanvasGroup>();
    active = !active;
    if (canvasGroup) canvasGroup->SetAlpha(active ? 1.0f : 0.12f);
    // active and the dimming have already changed here, so a button with no console still toggles
    // its look.
    Console* c = console.get();
    if (!c) {
        eng::Log::Error("SwitchLogVisibility: no console is set on " + gameObject().name());
        return;
    }
    switch (index) {
        case 0: c->showingLogs = active; break;
        case 1: c->showingWarnings = active; break;
        case 2: c->showingErrors = active; break;
        default: break;
    }
    c->SwitchElementsVisibility(index, active);
}

}  // namespace ba
