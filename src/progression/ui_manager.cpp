/*
 * Turns match events into HUD changes: the subscriptions made in ListenToMatch drive the bars, the
 * nuke button, the blast count, the cover and the drag lesson, and OnDestroy takes them back.
 * Control also runs the other way, as a depleted bar reports the losing side to the match
 * controller. The lesson is an endless routine whose id, onBoardingRoutine, doubles as its state:
 * Update, OnPlayerDrag and EndOnBoarding read zero as "no lesson". Arena points are turned into
 * canvas positions at the moment they are needed, so the hand and the count follow the arena as it
 * stands.
 */
#include "src/progression/ui_manager.h"

#include <cstdio>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/tween.h"
#include "engine/render/camera.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_tweens.h"
#include "src/match/buff_area.h"
#include "src/match/character.h"
#include "src/match/character_spawner.h"
#include "src/match/input_manager.h"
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

// ggv reads its static fields before any instance exists.
const eng::RegisterAtStart<UIManager> kUIManagerType;

namespace {
// One demonstration: press, drag, lift, rest (seconds of game time).
constexpr float kPress = 0.15f, kDrag = 0.9f, kLift = 0.15f, kRest = 0.35f;

// When the game-over screen comes in after the game over (seconds).
constexpr float kResultScreenDelay = 0.8f;

// Looks the controller up when the bar empties, not when the handler is added, so one made after
// the HUD is found; with none the event is dropped.
void EndMatch(int loser) {
    if (LevelManager* level = LevelManager::INS.get()) level->GameOver(loser);
}
}  // namespace

void UIManager::Reflect(eng::TypeBuilder<UIManager>& t) {
    t.Name("ba.UIManager")
        .Static("INS", &UIManager::INS)
        .Method("ShowObscurer", &UIManager::ShowObscurer)
        .Method("HideObscurer", &UIManager::HideObscurer)
        .Method("StartMatchmaking", &UIManager::StartMatchmaking);
}

void UIManager::Awake() {
    // A HUD that cannot claim the instance subscribes to nothing here, and the INS test in
    // ListenToMatch stops it again when Start calls.
    if (!INS.Claim(*this)) return;
    ListenToMatch();
}

void UIManager::Start() {
    ListenToMatch();  // a match controller made after this HUD
    HideObscurer();
    if (btnNuke) btnNuke->ToggleButton(false);
    // The argument of GameOver is the side that lost.
    if (teamHealthBars[0]) teamHealthBars[0]->OnDepleted.Add(+[] { EndMatch(0); });
    // The unary plus turns the captureless lambda into a plain function pointer, so the handler
    // carries no reference to this HUD.
    if (teamHealthBars[1]) teamHealthBars[1]->OnDepleted.Add(+[] { EndMatch(1); });
}

void UIManager::Update() {
    // The lesson's line waits under the pause menu rather than show through it.
    if (eng::GameObject* line = tutorialLine.get()) {
        const bool shown = onBoardingRoutine != 0 && !eng::Time::paused();
        // Compared first, so that SetActive is called on a change and not on every frame.
        if (line->activeSelf() != shown) line->SetActive(shown);
    }
}

// Called from both Awake and Start, because either the HUD or the match controller may come first.
// match_ remembers the controller already subscribed to, which makes the second call do nothing
// for the same one. Each Add here has its Remove in OnDestroy, so a new event belongs in both
// lists.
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
    level->OnGameOver.Add(this, &UIManager::HideMatchControls);
    level->OnNukeBlast.Add(this, &UIManager::ShowNukeCount);
}

void UIManager::OnDestroy() {
    // The drag handlers are undone apart from the match events: they were added only if a lesson
    // ran, and on another object.
    if (InputManager* input = dragInput_.get()) {
        input->OnDrag.Remove(this, &UIManager::OnPlayerDrag);
        input->OnPressFloor.Remove(this, &UIManager::OnPlayerPress);
        input->OnRelease.Remove(this, &UIManager::OnPlayerRelease);
    }
    // Takes the controller that was subscribed to rather than LevelManager::INS, which may hold
    // another one by now.
    LevelManager* level = match_.get();
    if (!level) return;
    level->OnMatchStarted.Remove(this, &UIManager::ShowOnBoarding);
    level->OnNukeDisabled.Remove(this, &UIManager::HideNukeButton);
    level->OnNukeCharge.Remove(this, &UIManager::UpdateNuke);
    level->OnNukeReady.Remove(this, &UIManager::ToggleNukeButton);
    level->OnBaseHit.Remove(this, &UIManager::DamageBaseBar);
    level->OnNextLevel.Remove(this, &UIManager::ShowObscurer);
    level->OnGameOver.Remove(this, &UIManager::HideMatchControls);
    level->OnNukeBlast.Remove(this, &UIManager::ShowNukeCount);
}

void UIManager::HideMatchControls(int) {
    // The nuke button and the player's badge would sit beside CONTINUE under
    // the see-through result screen, which shows the name itself.
    HideNukeButton();
    for (auto& badge : playersInfo)
        if (badge) badge->gameObject().SetActive(false);
    // Covers a match that ends before the player has dragged the area; with no lesson running it
    // merely hides the line.
    EndOnBoarding();
    // The bars stay while the last hit drains them, and go as the result
    // screen (which does not cover the whole screen) comes in.
    Invoke(kResultScreenDelay, [this] { HideBars(); });
}

void UIManager::HideBars() {
    for (auto& bar : teamHealthBars)
        if (bar) {
            // Hides the parent panel, so that whatever sits beside the bar goes with it; a bar
            // without a parent is hidden itself.
            eng::Transform* panel = bar->transform().parent();
            (panel ? panel->gameObject() : bar->gameObject()).SetActive(false);
        }
}

void UIManager::ShowNukeCount(int team, eng::Vec3 centre, int destroyed) {
    eng::Text* label = nukeCount.get();
    if (!label) return;
    auto* rect = label->GetComponent<eng::RectTransform>();
    if (!rect) return;
    // Built once per blast into the label's kept storage.
    char text[24];
    // The sign takes two bytes in UTF-8, an int at most eleven characters and the terminator one:
    // 14 of the 24 bytes.
    std::snprintf(text, sizeof text, "\u00d7%d", destroyed);
    label->SetText(text);
    label->SetColor(team == ToInt(Team::allies) ? eng::Color{1, 0.85f, 0.3f, 1} : eng::Color{1, 0.42f, 0.36f, 1});
    // The blast's centre in the label's anchored units, raised by 120 so that the number stands
    // above it.
    rect->SetAnchoredPosition(CanvasPositionOf(*rect, centre) + eng::Vec2{0, 120});
    eng::Transform* tr = &label->transform();
    // A blast within 1.6 s of the last one finds its tweens unfinished; left alone, the old shrink
    // would hide the new count early.
    eng::Tweens::Cancel(tr);
    tr->SetLocalScale(eng::Vec3::Zero());
    // On the game clock, which the blast's slow motion slows too: the count
    // comes in as the blast settles and stays a good second.
    eng::Tweens::Scale(tr, eng::Vec3::One(), 0.2f).SetEase(eng::Ease::OutBack);
    // Both tweens are started now, so the delay counts from the blast: grown by 0.2 s, full size
    // until 1.4 s, gone at 1.6 s.
    eng::Tweens::Scale(tr, eng::Vec3::Zero(), 0.2f).SetDelay(1.4f).SetEase(eng::Ease::InBack);
}

void UIManager::SetOpponentStats(AIStats stats) {
    // The controller gets its stats before the next line moves them out of the parameter; swapped,
    // it would be given an emptied name.
    if (LevelManager* level = LevelManager::INS.get()) level->SetOpponent(stats);
    opponentStats_ = std::move(stats);
}

// The team is the side whose base was hit, not the side that scored; a value that is neither team
// changes no bar.
void UIManager::DamageBaseBar(int team, int points) {
    if (team == ToInt(Team::allies)) UpdateTeam1Healthbar(static_cast<float>(points));
    else if (team == ToInt(Team::enemies)) UpdateTeam2Healthbar(static_cast<float>(points));
}

void UIManager::ShowOnBoarding() {
    if (SaveManager::HasKey(StoredKeys::TutorialCompleted)) return;
    // A match start during a running lesson restarts it; two routines at once would both move the
    // same hand.
    if (onBoardingRoutine != 0) StopRoutine(onBoardingRoutine);
    onBoardingRoutine = StartRoutine(TutorialHandAnim());
    if (tutorialLine) tutorialLine->SetActive(true);
    // The lesson is learnt with the first drag of the area, not with any tap.
    if (InputManager* input = InputManager::INS.get(); input && dragInput_.get() != input) {
        // Added once per input manager, thanks to the dragInput_ test above, and kept after the
        // lesson until OnDestroy. Later drags are ignored because onBoardingRoutine is then zero.
        input->OnDrag.Add(this, &UIManager::OnPlayerDrag);
        input->OnPressFloor.Add(this, &UIManager::OnPlayerPress);
        input->OnRelease.Add(this, &UIManager::OnPlayerRelease);
        dragInput_ = input;
    }
}

// A press over a control is not registered, yet the drag input measures
// the frames after it as a drag: only a gesture that began on the floor
// is the player dragging the circle.
void UIManager::OnPlayerPress(eng::Vec3) { pressedOnFloor_ = true; }
void UIManager::OnPlayerRelease() { pressedOnFloor_ = false; }

void UIManager::OnPlayerDrag(eng::Vec3 delta) {
    // A zero delta does not count, so holding a finger still on the floor leaves the lesson
    // running.
    if (onBoardingRoutine != 0 && pressedOnFloor_ && delta.SqrLength() > 0) EndOnBoarding();
}

void UIManager::EndOnBoarding() {
    if (tutorialLine) tutorialLine->SetActive(false);
    if (onBoardingRoutine == 0) return;
    if (tutorialHand)
        eng::Tweens::Scale(&tutorialHand->transform(), eng::Vec3::Zero(), 0.2f).SetEase(eng::Ease::InCirc);
    StopRoutine(onBoardingRoutine);
    // Zero keeps Update from showing the line again and lets a further call return early.
    onBoardingRoutine = 0;
}

eng::Vec2 UIManager::HandPositionOf(eng::Vec3 world) const {
    if (!tutorialHand) return {};
    // Moves the hand back by the fingertip's offset so that the finger, not the centre, lies on
    // the point: for a point at (100, 200) the hand goes to (79, 142).
    return CanvasPositionOf(*tutorialHand, world) - kHandFingertip;
}

eng::Vec2 UIManager::HandDragStart() const {
    std::vector<BuffArea*> areas;
    eng::Engine::Current().FindObjectsOfType(areas);
    // The first area not run by the AI is the player's; with none in the scene the hand starts at
    // the anchored origin.
    for (BuffArea* a : areas)
        if (!a->IsAI()) return HandPositionOf(a->transform().position());
    return {};
}

eng::Vec2 UIManager::HandDragEnd() const {
    const LevelManager* level = match_.get();
    const CharacterSpawner* own = nullptr;
    if (level)
        for (const auto& s : level->spawners)
            if (s && s->team == Team::allies) own = s.get();
    // Without an allied spawner the drag ends where it starts, and the hand just presses in place.
    if (!own) return HandDragStart();
    // Over the player's units in play, else where they come from.
    eng::Vec3 sum{};
    int n = 0;
    // The pool also holds units that are not in play, so inactive and dead ones are passed over,
    // as are those for which OnBase holds; they would pull the average away from the fight.
    for (const auto& unit : own->characterPool)
        if (unit && unit->gameObject().activeInHierarchy() && !unit->IsDead() && !unit->OnBase()) {
            sum += unit->transform().position();
            ++n;
        }
    // The mean position: units at x = 2 and x = 6 put the hand at x = 4. The test on n also
    // prevents a division by zero.
    return HandPositionOf(n > 0 ? sum / static_cast<float>(n) : own->transform().position());
}

// Loops until StopRoutine ends it. Each wait runs to a due time that is advanced by fixed steps
// rather than read anew from the clock, so late frames do not add up. One round lasts 0.15 + 0.9 +
// 0.15 + 0.35 = 1.55 s.
eng::Routine UIManager::TutorialHandAnim() {
    if (!tutorialHand) co_return;
    eng::RectTransform* hand = tutorialHand.get();
    hand->SetAnchoredPosition(HandDragStart());
    eng::Tweens::Scale(&hand->transform(), eng::Vec3::One(), 0.2f).SetEase(eng::Ease::OutBounce);
    double due = eng::Time::timeExact() + 0.2;
    co_await WaitUntil(due);
    for (;;) {
        // Worked out anew each round, since the area may have moved since the last one.
        hand->SetAnchoredPosition(HandDragStart());
        eng::Tweens::Scale(&hand->transform(), {0.85f, 0.85f, 1.0f}, kPress).SetEase(eng::Ease::OutSine);
        due += kPress;
        co_await WaitUntil(due);
        // The target is fixed as the drag begins; units that walk on during its 0.9 s are caught
        // up with in the next round.
        eng::UiTweens::AnchoredPosition(hand, HandDragEnd(), kDrag).SetEase(eng::Ease::InOutSine);
        due += kDrag;
        co_await WaitUntil(due);
        eng::Tweens::Scale(&hand->transform(), eng::Vec3::One(), kLift).SetEase(eng::Ease::OutSine);
        // One wait for both: the hand swells back in the first 0.15 s and rests for the other 0.35
        // s.
        due += kLift + kRest;
        co_await WaitUntil(due);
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
    // Logged, unlike other missing parts, because without this screen no search begins and no
    // match follows from it.
    if (!matchmaker) {
        eng::Log::Error("UIManager: no matchmaking screen to start");
        return;
    }
    matchmaker->Toggle(true);
    matchmaker->SearchForOpponent();
}

void UIManager::UpdatePlayerInfo(const AIStats& oppStats) {
    // Comes first so that the controller knows the opponent before the match starts; the
    // matchmaking screen calls this just ahead of LevelManager::StartGame.
    SetOpponentStats(oppStats);
    if (PlayerStats* stats = MatchStats(); stats && playersInfo[0])
        playersInfo[0]->ShowPlayerInfo(stats->CurrentRank(), stats->PlayerName());
    if (playersInfo[1]) playersInfo[1]->ShowPlayerInfo(oppStats);
}

void UIManager::ShowObscurer() {
    if (!obscurerCanvas) return;
    // Input is blocked before the fade begins, so no tap reaches the controls under a half-visible
    // cover.
    obscurerCanvas->SetInteractable(true);
    obscurerCanvas->SetBlocksRaycasts(true);
    // Stops a fade out still under way, which would pull the alpha the other way.
    eng::Tweens::Cancel(obscurerCanvas.get());
    eng::UiTweens::Alpha(obscurerCanvas.get(), 1.0f, 0.25f).SetEase(eng::Ease::OutCubic);
}

void UIManager::HideObscurer() {
    if (!obscurerCanvas) return;
    eng::Tweens::Cancel(obscurerCanvas.get());
    // The fade's end comes 0.25 s later, when the cover may be gone, so the callback holds its own
    // reference and tests it. Only then is input let through again.
    eng::Ref<eng::CanvasGroup> cover = obscurerCanvas;
    eng::UiTweens::Alpha(obscurerCanvas.get(), 0.0f, 0.25f).SetEase(eng::Ease::InCubic).SetOnComplete([cover] {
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
