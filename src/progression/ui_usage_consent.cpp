/*
 * Turns the end of a match into a delayed question: the game-over event starts a timer, and the
 * panel appears when it fires unless an answer is stored by then. Either button stores the choice
 * and hides the panel.
 */
#include "src/progression/ui_usage_consent.h"

#include "engine/ui/canvas_group.h"
#include "src/match/level_manager.h"
#include "src/profile/game_settings.h"

namespace ba {

void UIUsageConsent::Reflect(eng::TypeBuilder<UIUsageConsent>& t) {
    t.Name("ba.UIUsageConsent")
        .Field("showDelay", &UIUsageConsent::showDelay)
        .Method("Accept", &UIUsageConsent::Accept)
        .Method("Decline", &UIUsageConsent::Decline);
}

void UIUsageConsent::Start() {
    SetShown(false);
    if (LevelManager* level = LevelManager::INS.get()) {
        level->OnGameOver.Add(this, &UIUsageConsent::OnGameOver);
        subscribed_ = true;
    }
}

void UIUsageConsent::OnDestroy() {
    // Start may have found no match controller; then nothing was added and there is nothing to
    // remove.
    if (!subscribed_) return;
    if (LevelManager* level = LevelManager::INS.get()) level->OnGameOver.Remove(this, &UIUsageConsent::OnGameOver);
}

void UIUsageConsent::OnGameOver(int) {
    if (GameSettings::UsageDataAsked()) return;
    Invoke(showDelay, [this] { ShowQuestion(); });
}

void UIUsageConsent::ShowQuestion() {
    // Answered meanwhile (the pause menu cannot open after a match, but a tool may set it).
    if (!GameSettings::UsageDataAsked()) SetShown(true);
}

void UIUsageConsent::Accept() { Answer(true); }
void UIUsageConsent::Decline() { Answer(false); }

void UIUsageConsent::Answer(bool share) {
    // Answers count only while the question is up, so a second click cannot overwrite the first.
    if (!shown_) return;
    GameSettings::SetUsageDataShared(share);
    GameSettings::SetUsageDataAsked();
    SetShown(false);
}

void UIUsageConsent::SetShown(bool shown) {
    shown_ = shown;
    if (eng::CanvasGroup* group = canvasGroup.get()) {
        // Alpha only hides the panel; the other two switches stop its invisible buttons from
        // taking clicks.
        group->SetAlpha(shown ? 1.0f : 0.0f);
        group->SetInteractable(shown);
        group->SetBlocksRaycasts(shown);
    }
}

}  // namespace ba
