#pragma once
// The HUD controller of the user-interface scene: base health bars, badges,
// the nuke button, the screen cover and the arena onboarding hand. From its
// creation it listens to the match controller's events (match start, nuke
// charge, base hits, next level); the matchmaking screen hands it the
// opponent, which it passes on to the match controller.
#include <array>

#include "engine/core/component.h"
#include "engine/core/reflection.h"
#include "engine/core/routine.h"
#include "engine/core/single_instance.h"
#include "src/profile/player_stats.h"

namespace eng {
class CanvasGroup;
class RectTransform;
}  // namespace eng

namespace ba {

class HealthBar;
class LevelManager;
class UIMatchmaker;
class UINukeButton;
class UIPlayerInfo;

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

    // The running TutorialHandAnim, 0 for none.
    eng::RoutineId onBoardingRoutine = 0;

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

    AIStats opponentStats_;
    eng::Ref<LevelManager> match_;
};

}  // namespace ba
