#include "src/progression/ui_manager.h"

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/tween.h"
#include "engine/input/input.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_tweens.h"
#include "src/match/level_manager.h"
#include "src/profile/stored_keys.h"
#include "src/progression/health_bar.h"
#include "src/progression/screen_helpers.h"
#include "src/progression/ui_matchmaker.h"
#include "src/progression/ui_nuke_button.h"
#include "src/progression/ui_player_info.h"
#include "src/saver/save_manager.h"

namespace ba {

eng::SingleInstance<UIManager> UIManager::INS;

namespace {
// The arena hand's figure eight, 176 units wide.
constexpr eng::Vec2 kHandPath[] = {{0, 0},     {44, -34}, {88, 0},  {44, 44},
                                   {-44, -34}, {-88, 0},  {-44, 44}};

void EndMatch(int loser) {
    if (LevelManager* level = LevelManager::INS.get()) level->GameOver(loser);
}
}  // namespace

void UIManager::Reflect(eng::TypeBuilder<UIManager>& t) {
    t.Name("ba.UIManager")
        .Method("ShowObscurer", &UIManager::ShowObscurer, eng::Marker::ConsoleFunction)
        .Method("HideObscurer", &UIManager::HideObscurer, eng::Marker::ConsoleFunction)
        .Method("StartMatchmaking", &UIManager::StartMatchmaking);
}

void UIManager::Awake() {
    if (!INS.Claim(*this)) return;
    ListenToMatch();
}

void UIManager::Start() {
    ListenToMatch();  // a match controller made after this HUD
    HideObscurer();
    if (btnNuke) btnNuke->ToggleButton(false);
    // The argument of GameOver is the side that lost.
    if (teamHealthBars[0]) teamHealthBars[0]->OnDepleted.Add(+[] { EndMatch(0); });
    if (teamHealthBars[1]) teamHealthBars[1]->OnDepleted.Add(+[] { EndMatch(1); });
}

void UIManager::ListenToMatch() {
    LevelManager* level = LevelManager::INS.get();
    if (!level || match_.get() == level || INS.get() != this) return;
    match_ = level;
    level->OnMatchStarted.Add(this, &UIManager::ShowOnBoarding);
    level->OnNukeDisabled.Add(this, &UIManager::HideNukeButton);
    level->OnNukeCharge.Add(this, &UIManager::UpdateNuke);
    level->OnNukeReady.Add(this, &UIManager::ToggleNukeButton);
    level->OnBaseHit.Add(this, &UIManager::DamageBaseBar);
    level->OnNextLevel.Add(this, &UIManager::ShowObscurer);
}

void UIManager::OnDestroy() {
    LevelManager* level = match_.get();
    if (!level) return;
    level->OnMatchStarted.Remove(this, &UIManager::ShowOnBoarding);
    level->OnNukeDisabled.Remove(this, &UIManager::HideNukeButton);
    level->OnNukeCharge.Remove(this, &UIManager::UpdateNuke);
    level->OnNukeReady.Remove(this, &UIManager::ToggleNukeButton);
    level->OnBaseHit.Remove(this, &UIManager::DamageBaseBar);
    level->OnNextLevel.Remove(this, &UIManager::ShowObscurer);
}

void UIManager::SetOpponentStats(AIStats stats) {
    if (LevelManager* level = LevelManager::INS.get()) level->SetOpponent(stats);
    opponentStats_ = std::move(stats);
}

void UIManager::DamageBaseBar(int team, int points) {
    if (team == ToInt(Team::allies)) UpdateTeam1Healthbar(static_cast<float>(points));
    else if (team == ToInt(Team::enemies)) UpdateTeam2Healthbar(static_cast<float>(points));
}

void UIManager::Update() {
    if (onBoardingRoutine == 0) return;
    const bool tapped =
        eng::Input::GetMouseButtonDown(0) ||
        (eng::Input::touchCount() > 0 && eng::Input::GetTouch(0).phase == eng::TouchPhase::Began);
    if (!tapped) return;
    if (tutorialHand)
        eng::Tweens::Scale(&tutorialHand->transform(), eng::Vec3::Zero(), 0.2f)
            .SetEase(eng::Ease::InCirc);
    StopRoutine(onBoardingRoutine);
    onBoardingRoutine = 0;
}

void UIManager::ShowOnBoarding() {
    if (SaveManager::HasKey(StoredKeys::TutorialCompleted)) return;
    if (onBoardingRoutine != 0) StopRoutine(onBoardingRoutine);
    onBoardingRoutine = StartRoutine(TutorialHandAnim());
}

eng::Routine UIManager::TutorialHandAnim() {
    if (!tutorialHand) co_return;
    eng::RectTransform* hand = tutorialHand.get();
    eng::Tweens::Scale(&hand->transform(), eng::Vec3::One(), 0.2f).SetEase(eng::Ease::OutBounce);
    double due = eng::Time::timeExact();
    for (;;) {
        for (eng::Vec2 point : kHandPath) {
            // The default easing of the tween package.
            eng::UiTweens::AnchoredPosition(hand, point, 0.15f);
            due += 0.15;
            co_await WaitUntil(due);
        }
    }
}

void UIManager::HideNukeButton() {
    if (btnNuke) btnNuke->gameObject().SetActive(false);
}

void UIManager::ToggleNukeButton(bool toggle) {
    if (btnNuke) btnNuke->ToggleButton(toggle);
}

void UIManager::UpdateNuke(float ammount) {
    if (btnNuke) btnNuke->currentValue = ammount;
}

void UIManager::StartMatchmaking() {
    if (!matchmaker) {
        eng::Log::Error("UIManager: no matchmaking screen to start");
        return;
    }
    matchmaker->Toggle(true);
    matchmaker->SearchForOpponent();
}

void UIManager::UpdatePlayerInfo(const AIStats& oppStats) {
    SetOpponentStats(oppStats);
    if (PlayerStats* stats = MatchStats(); stats && playersInfo[0])
        playersInfo[0]->ShowPlayerInfo(stats->CurrentRank(), stats->PlayerName());
    if (playersInfo[1]) playersInfo[1]->ShowPlayerInfo(oppStats);
}

void UIManager::ShowObscurer() {
    if (!obscurerCanvas) return;
    obscurerCanvas->SetInteractable(true);
    obscurerCanvas->SetBlocksRaycasts(true);
    eng::Tweens::Cancel(obscurerCanvas.get());
    eng::UiTweens::Alpha(obscurerCanvas.get(), 1.0f, 0.25f).SetEase(eng::Ease::OutCubic);
}

void UIManager::HideObscurer() {
    if (!obscurerCanvas) return;
    eng::Tweens::Cancel(obscurerCanvas.get());
    eng::Ref<eng::CanvasGroup> cover = obscurerCanvas;
    eng::UiTweens::Alpha(obscurerCanvas.get(), 0.0f, 0.25f)
        .SetEase(eng::Ease::InCubic)
        .SetOnComplete([cover] {
            if (!cover) return;
            cover->SetInteractable(false);
            cover->SetBlocksRaycasts(false);
        });
}

void UIManager::UpdateTeam1Healthbar(float ammount) {
    if (teamHealthBars[0]) teamHealthBars[0]->Damage(ammount);
}

void UIManager::UpdateTeam2Healthbar(float ammount) {
    if (teamHealthBars[1]) teamHealthBars[1]->Damage(ammount);
}

}  // namespace ba
