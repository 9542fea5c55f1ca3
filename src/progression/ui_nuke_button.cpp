#include "src/progression/ui_nuke_button.h"

#include <algorithm>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/tween.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_tweens.h"
#include "src/match/level_manager.h"
#include "src/profile/stored_keys.h"
#include "src/progression/screen_helpers.h"
#include "src/saver/save_manager.h"

namespace ba {

void UINukeButton::Reflect(eng::TypeBuilder<UINukeButton>& t) {
    t.Name("ba.UINukeButton")
        .Field("currentValue", &UINukeButton::currentValue)
        .Method("OnClick", &UINukeButton::OnClick);
}

eng::Button* UINukeButton::ButtonScript() {
    if (!_ButtonScript) _ButtonScript = GetComponent<eng::Button>();
    return _ButtonScript.get();
}

void UINukeButton::Update() {
    if (readyEffect_) NukeReadyEffect();
    if (hintWanted_) ShowHint(true);
    if (!nukeFill) return;
    const float fill = nukeFill->fillAmount();
    nukeFill->SetFillAmount(fill + (currentValue - fill) * std::min(1.0f, 8.0f * eng::Time::deltaTime()));
}

void UINukeButton::ToggleButton(bool toggle) {
    if (eng::Button* button = ButtonScript()) button->SetInteractable(toggle);
    eng::Tweens::Cancel(&transform());
    // A pulse cut short would leave the button enlarged.
    transform().SetLocalScale(eng::Vec3::One());
    StopAllRoutines();
    readyEffect_ = false;
    ShowHint(false);
    if (!toggle) {
        if (nukeBackground) nukeBackground->SetSprite(nukeSprites[0]);
        return;
    }
    if (routine == 0 && SaveManager::HasKey(StoredKeys::TutorialCompleted) &&
        !SaveManager::HasKey(StoredKeys::NukeTutorialCompleted)) {
        routine = StartRoutine(NukeOnBoarding());
        ShowHint(true);
    }
    if (nukeBackground) nukeBackground->SetSprite(nukeSprites[1]);
    readyEffect_ = true;
    secondPulse_ = false;
    nextPulse_ = eng::Time::timeExact();
    NukeReadyEffect();
}

void UINukeButton::OnClick() {
    if (routine != 0) {
        StopRoutine(routine);
        // The hand's own tweens outlive the routine: a fade-in still running
        // would bring the hand back after the click.
        if (hand) eng::Tweens::Cancel(&hand->transform());
        if (handCanvas) {
            eng::Tweens::Cancel(handCanvas.get());
            handCanvas->SetAlpha(0);
        }
        SaveManager::Save(StoredKeys::NukeTutorialCompleted, true);
        ShowHint(false);
    }
    if (LevelManager* level = LevelManager::INS.get()) level->DeployNuke();
    currentValue = 0;
}

void UINukeButton::Pulse() {
    eng::Tweens::Scale(&transform(), {1.2f, 1.2f, 1.2f}, 0.05f);
    eng::Tweens::Scale(&transform(), eng::Vec3::One(), 0.05f).SetDelay(0.05f);
}

void UINukeButton::NukeReadyEffect() {
    // Two quick pulses 0.1 s apart, then a rest of 0.8 s after the second
    // one ends: one cycle lasts 1.0 s.
    const double now = eng::Time::timeExact();
    if (now < nextPulse_) return;
    Pulse();
    // Armed at 10.0 s, the pulses fall at 10.0, 10.1, 11.0 and 11.1. After a long stall max()
    // moves the schedule up to now, so missed cycles are not replayed one after another.
    nextPulse_ = std::max(nextPulse_ + (secondPulse_ ? 0.9 : 0.1), now);
    secondPulse_ = !secondPulse_;
}

// Loops until stopped from outside; one round lasts 0.5 + 0.4 + 1.0 = 1.9 s.
eng::Routine UINukeButton::NukeOnBoarding() {
    if (!hand || !handCanvas) co_return;
    hand->SetAnchoredPosition({325, 80});
    eng::Transform* handTransform = &hand->transform();
    double due = eng::Time::timeExact();
    for (;;) {
        // Appear.
        handTransform->SetLocalScale({2, 2, 2});
        eng::UiTweens::Alpha(handCanvas.get(), 1.0f, 0.2f).SetEase(eng::Ease::OutSine);
        eng::Tweens::Scale(handTransform, eng::Vec3::One(), 0.3f).SetEase(eng::Ease::OutSine);
        due += 0.5;
        co_await WaitUntil(due);
        // Press.
        eng::Tweens::Scale(handTransform, {0.88f, 0.88f, 0.88f}, 0.15f).SetLoopPingPong(1);
        due += 0.4;
        co_await WaitUntil(due);
        // Leave.
        eng::Tweens::Scale(handTransform, {2, 2, 2}, 0.3f).SetEase(eng::Ease::InSine);
        eng::UiTweens::Alpha(handCanvas.get(), 0.0f, 0.2f).SetEase(eng::Ease::InSine);
        due += 1.0;
        co_await WaitUntil(due);
    }
}

void UINukeButton::ShowHint(bool shown) {
    hintWanted_ = shown;
    shown = shown && !eng::Time::paused();
    if (eng::GameObject* line = hint.get(); line && line->activeSelf() != shown) line->SetActive(shown);
}

// Hidden with the button (an unranked player's match, the game over): the
// line and the hand sit beside it, not on it.
void UINukeButton::OnDisable() {
    ShowHint(false);
    // The hand beside it too, mid-fade as it may be (its routine ends with the button).
    if (hand) eng::Tweens::Cancel(&hand->transform());
    if (handCanvas) {
        eng::Tweens::Cancel(handCanvas.get());
        handCanvas->SetAlpha(0);
    }
}

void UINukeButton::OnDestroy() {
    // Leaving the HUD ends every running tween of the game.
    if (eng::Engine::HasCurrent()) eng::Tweens::CancelAll();
}

}  // namespace ba
