#pragma once
// The HUD controller of the user-interface scene: base health bars, badges,
// the nuke button, the screen cover and the arena onboarding hand. From its
// creation it listens to the match controller's events (match start, nuke
// charge, base hits, next level, game over); the matchmaking screen hands it
// the opponent, which it passes on to the match controller.
//
// The arena hand of a first match shows what to do: it presses on the
// player's buff area and drags it over the player's units (their spawn
// line while none is out yet), again and again, with a line that says it
// ("Drag your circle over your units to power them up"), until the player
// first drags the area: a drag that began with a press on the arena floor.
// A tap elsewhere (the pause button, the nuke) does not end it.
//
// After each nuke the number of enemy units it destroyed pops up over the
// blast ("×N"). At the game over the match's controls and both bars leave
// the screen to the game-over screen.
#include <array>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/reflection.h"
#include "engine/core/routine.h"
#include "engine/core/single_instance.h"
#include "src/profile/player_stats.h"

namespace eng {
class CanvasGroup;
class GameObject;
class RectTransform;
class Text;
}  // namespace eng

namespace ba {

class HealthBar;
class InputManager;
class LevelManager;
class UIMatchmaker;
class UINukeButton;
class UIPlayerInfo;

// The tutorial hand sprite's fingertip, from the centre of its 130-unit rectangle.
inline constexpr eng::Vec2 kHandFingertip{21, 58};

class UIManager : public eng::Component {
public:
    // The single instance; empty or stale while no user-interface scene is loaded.
    static eng::SingleInstance<UIManager> INS;

    // Scene-configured.
    eng::Ref<UINukeButton> btnNuke;
    std::array<eng::Ref<HealthBar>, 2> teamHealthBars;  // 0: the player's base, 1: the opponent's
    eng::Ref<UIMatchmaker> matchmaker;
    std::array<eng::Ref<UIPlayerInfo>, 2> playersInfo;  // 0: the player, 1: the opponent
    eng::Ref<eng::CanvasGroup> obscurerCanvas;
    eng::Ref<eng::RectTransform> tutorialHand;
    eng::Ref<eng::GameObject> tutorialLine;  // the first match's words for the hand
    eng::Ref<eng::Text> nukeCount;           // "×N" over the last blast

    // The running TutorialHandAnim, 0 for none.
    eng::RoutineId onBoardingRoutine = 0;

    // Where the hand's fingertip starts and ends a drag, in the hand's
    // anchored units, worked out from the arena of the moment.
    eng::Vec2 HandDragStart() const;
    eng::Vec2 HandDragEnd() const;
    void EndOnBoarding();

    // The current opponent; also handed to the match controller, where the
    // AI and the spawner read it.
    const AIStats& OpponentStats() const { return opponentStats_; }
    void SetOpponentStats(AIStats stats);

    void ShowOnBoarding();
    void HideNukeButton();
    void ToggleNukeButton(bool toggle);
    void UpdateNuke(float ammount);
    void StartMatchmaking();
    void UpdatePlayerInfo(const AIStats& oppStats);
    void ShowObscurer();
    void HideObscurer();
    void UpdateTeam1Healthbar(float ammount);  // the player's base was hit
    void UpdateTeam2Healthbar(float ammount);  // the opponent's base was hit

    static void Reflect(eng::TypeBuilder<UIManager>& t);

protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    eng::Routine TutorialHandAnim();
    // Subscribes to the match controller of the moment, once.
    void ListenToMatch();
    void DamageBaseBar(int team, int points);  // a Team value, as OnBaseHit raises it
    // The match ended: the match's controls leave the screen to the game-over screen.
    void HideMatchControls(int loser);
    void OnPlayerDrag(eng::Vec3 delta);
    void OnPlayerPress(eng::Vec3 floorPoint);
    void OnPlayerRelease();
    void ShowNukeCount(int team, eng::Vec3 centre, int destroyed);
    void HideBars();
    // A world point as the tutorial hand's anchored position (fingertip on it).
    eng::Vec2 HandPositionOf(eng::Vec3 world) const;

    AIStats opponentStats_;
    eng::Ref<LevelManager> match_;
    eng::Ref<InputManager> dragInput_;  // listened to while the hand shows
    bool pressedOnFloor_ = false;       // the gesture began on the arena floor
};

}  // namespace ba
