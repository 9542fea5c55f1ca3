#pragma once
// The match controller of the arena scene: starts the match, charges and
// fires the player's nuke, ends the match once, grants experience and rank,
// and reloads the arena for the next match. It never calls the HUD: the HUD
// listens to its events, raised at the moments the match changes what the
// HUD shows.
#include <optional>
#include <vector>

#include "engine/core/bounds.h"
#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/math.h"
#include "engine/core/reflection.h"
#include "engine/core/single_instance.h"
#include "src/match/player_rank_progression.h"
#include "src/match/team.h"
#include "src/profile/player_stats.h"

namespace eng {
class CameraNoise;
class VirtualCamera;
}  // namespace eng

namespace ba {

class CharacterSpawner;
class OppInputManager;

class LevelManager : public eng::Component {
public:
    // The single instance; empty or stale until an arena scene is loaded.
    static eng::SingleInstance<LevelManager> INS;
    // Game-clock time from which NextLevel may show an interstitial.
    static eng::EngineLocal<float> ADTimer;

    // Scene-configured.
    std::vector<eng::Ref<CharacterSpawner>> spawners;
    eng::Ref<OppInputManager> aiManager;
    float maxNukeTimer = 20.0f;  // seconds; must be positive
    eng::Bounds arenaBounds{};
    eng::Ref<eng::VirtualCamera> vCam;
    std::vector<float> xpStep;  // not read by the logic
    float buffAreaSpee = 8.0f;  // speed factor of the player's buff area (live-editable)

    // Runtime state.
    bool gameOver = false;
    bool nukeEnabled = false;
    bool isNukeArmed = false;
    float nukeTime = 0.0f;
    eng::Ref<eng::CameraNoise> noise;  // its amplitude gain is the camera shake

    eng::Event<> OnNuke;
    eng::Event<int> OnGameOver;  // the losing side's Team value
    // For the HUD.
    eng::Event<> OnMatchStarted;     // StartGame: the onboarding hand may show
    eng::Event<> OnNukeDisabled;     // StartGame, unranked player: no nuke in this match
    eng::Event<float> OnNukeCharge;  // each frame of a charge: the fill, 0 to 1 (below 0 after a firing)
    eng::Event<bool> OnNukeReady;    // true once charged, false when fired
    eng::Event<int, int> OnBaseHit;  // the Team value of the side whose base was hit, points lost
    eng::Event<> OnNextLevel;        // NextLevel: the screen cover fades in
    // A nuke went off: the firing side's Team value, the blast's centre and
    // how many enemy units it destroyed.
    eng::Event<int, eng::Vec3, int> OnNukeBlast;

    LevelManager();
    ~LevelManager() override;

    PlayerStats& Stats() { return *stats_; }
    // The opponent matchmaking found (the HUD hands it over); rank 0 until then.
    const AIStats& Opponent() const { return opponent_; }
    void SetOpponent(AIStats opponent) { opponent_ = std::move(opponent); }
    const PlayerRankProgression& RankProgress() const { return rankProgress_; }
    void SetRankProgress(PlayerRankProgression table) { rankProgress_ = std::move(table); }

    void StartGame();  // once per scene; later calls are logged and ignored
    bool MatchStarted() const { return matchStarted_; }
    void GameOver(int team);
    // The player leaves the match: a defeat like any other, remembered as left.
    void Forfeit();
    void NextLevel();
    void RestartLevel();
    void DeployNuke();
    void DeployNukeEffect();
    bool CheckIfPositionOnBounds(eng::Vec3 pos) const { return arenaBounds.Contains(pos); }
    eng::Bounds GetArenaBounds() const { return arenaBounds; }

    // Counters for summaries and tests (not part of the match rules).
    int nukesFired = 0;
    int losingTeam = -1;     // the Team value GameOver was called with, -1 before
    float startedAt = 0;     // game clock at StartGame
    float endedAt = 0;       // game clock at GameOver
    bool forfeited = false;  // the player left (Forfeit)

    static void Reflect(eng::TypeBuilder<LevelManager>& t);

protected:
    void Awake() override;
    void OnEnable() override;
    void Update() override;

private:
    void OnLevelStarted();
    void OnLevelComplete();
    void OnLevelFailed();
    void GrantVictory();

    std::optional<PlayerStats> stats_;
    AIStats opponent_;
    PlayerRankProgression rankProgress_;
    bool firstEnabled_ = false;
    bool matchStarted_ = false;
};

// Loads the user-interface scene (build index 1) on top of the arena.
class SceneLoader : public eng::Component {
protected:
    void Awake() override;
};

}  // namespace ba
