/*
 * Runs one match from start to result around a few flags that Update checks each frame. StartGame
 * initialises the spawners and the AI, opens input and begins the nuke charge; Update raises the
 * fill until the charge is complete, and DeployNuke begins the next one. GameOver halts spawning
 * and input, books the result in the player's stats and tells the listeners; NextLevel then
 * reloads the scene through RestartLevel. Awake has to claim INS first, because it creates the
 * stats the later steps read.
 */
#include "src/match/level_manager.h"

#include <cstdio>
#include <string>

#include "engine/core/engine.h"
#include "engine/core/engine_local.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/core/tween.h"
#include "engine/render/virtual_camera.h"
#include "src/match/character_spawner.h"
#include "src/match/input_manager.h"
#include "src/match/match_links.h"
#include "src/match/opp_input_manager.h"
#include "src/match/slow_motion.h"
#include "src/match/sounds.h"

namespace ba {

namespace {
eng::EngineLocal<bool> topRankTold{false};
}  // namespace

eng::SingleInstance<LevelManager> LevelManager::INS;
eng::EngineLocal<float> LevelManager::ADTimer{0.0f};

// ggv reads its static fields before any instance exists.
const eng::RegisterAtStart<LevelManager> kLevelManagerType;

LevelManager::LevelManager() = default;
LevelManager::~LevelManager() = default;

void LevelManager::Reflect(eng::TypeBuilder<LevelManager>& t) {
    t.Name("ba.LevelManager")
        .Static("INS", &LevelManager::INS)
        .Static("ADTimer", &LevelManager::ADTimer)
        .Field("maxNukeTimer", &LevelManager::maxNukeTimer, eng::Marker::SceneData, eng::FieldRange::Above(0))
        .Field("buffAreaSpee", &LevelManager::buffAreaSpee, eng::Marker::ConsoleField | eng::Marker::SceneData)
        .Field("arenaBounds", &LevelManager::arenaBounds, eng::Marker::SceneData)
        .Field("gameOver", &LevelManager::gameOver)
        .Field("nukeEnabled", &LevelManager::nukeEnabled)
        .Field("isNukeArmed", &LevelManager::isNukeArmed)
        .Field("nukeTime", &LevelManager::nukeTime)
        .Method("StartGame", &LevelManager::StartGame)
        .Method("NextLevel", &LevelManager::NextLevel)
        .Method("RestartLevel", &LevelManager::RestartLevel)
        .Method("DeployNuke", &LevelManager::DeployNuke)
        .Method("DeployNukeEffect", &LevelManager::DeployNukeEffect);
}

void LevelManager::Awake() {
    // An instance that loses the claim gets no stats_, and Stats() dereferences the optional
    // unchecked, so it must not be called on such an instance.
    if (!INS.Claim(*this)) return;
    EndSlowMotion();  // a quit in a nuke's slow motion must not slow the next arena
    stats_.emplace();
}

void LevelManager::OnEnable() {
    // A later re-enable must not push ADTimer back another 40 seconds or reload the rank table.
    if (firstEnabled_ || INS.get() != this) return;
    firstEnabled_ = true;
    eng::Application::SetTargetFrameRate(30);
    ADTimer = eng::Time::time() + 40.0f;
    noise = vCam ? vCam->noise() : nullptr;
    if (!noise) eng::Log::Warning("LevelManager: the match camera has no CameraNoise; no camera shake");
    rankProgress_ = PlayerRankProgression::Load();
    // Holds the charge idle: Update returns while this is true, until StartGame clears it.
    isNukeArmed = true;
    OnNuke.Reserve(4);
    OnNukeBlast.Reserve(4);
    OnGameOver.Reserve(8);
}

void LevelManager::StartGame() {
    // A second start would shift the spawn boxes and rescale the AI's
    // spawner again; a match starts once per scene.
    if (matchStarted_) {
        eng::Log::Warning("LevelManager.StartGame: the match has already started");
        return;
    }
    matchStarted_ = true;
    EndSlowMotion();
    startedAt = eng::Time::time();
    Sounds::MatchMusic();
    for (auto& s : spawners)
        if (s) s->Init();
    if (aiManager) aiManager->StartMatch();
    isNukeArmed = false;
    nukeTime = eng::Time::time() + maxNukeTimer;
    if (InputManager::INS) InputManager::INS->SetCheckInputs(true);
    OnMatchStarted.Raise();
    OnLevelStarted();
    // Set after OnMatchStarted, so that event's listeners still read false. At rank 0 it stays
    // false and Update returns early, so the match raises no charge events.
    nukeEnabled = Stats().CurrentRank() != 0;
    if (!nukeEnabled) OnNukeDisabled.Raise();
}

void LevelManager::Update() {
    if (gameOver || isNukeArmed || !nukeEnabled) return;
    float now = eng::Time::time();
    // A non-positive charge time would divide by zero: show the charge full.
    float fill = maxNukeTimer > 0 ? 1.0f - (nukeTime - now) / maxNukeTimer : 1.0f;
    // With 20 seconds to charge and 5 left, the fill is 1 - 5 / 20 = 0.75.
    OnNukeCharge.Raise(fill);
    if (now >= nukeTime) {
        Sounds::Play(Sounds::Cue::NukeReady);
        OnNukeReady.Raise(true);
        isNukeArmed = true;
    }
}

void LevelManager::DeployNuke() {
    isNukeArmed = false;
    // The extra second starts the fill below zero: 1 - 21 / 20 = -0.05 for a 20 second charge,
    // reaching 0 one second later.
    nukeTime = eng::Time::time() + maxNukeTimer + 1.0f;
    OnNukeReady.Raise(false);
    ++nukesFired;
    OnNuke.Raise();
}

void LevelManager::DeployNukeEffect() {
    MatchLinks::HeavyHaptic();
    eng::Ref<LevelManager> self = this;
    auto write = [self](float v) {
        if (self && self->noise) self->noise->amplitudeGain = v;
    };
    eng::Tweens::Value(this, 0.0f, 1.0f, 0.1f).SetEase(eng::Ease::OutCirc).SetOnUpdate(write);
    // The shake rises during the first 0.1 s, and this fall runs from 0.15 s to 0.25 s. Both write
    // the same gain, so the delay must stay longer than the rise or they would overlap.
    eng::Tweens::Value(this, 1.0f, 0.0f, 0.1f).SetDelay(0.15f).SetEase(eng::Ease::InCirc).SetOnUpdate(write);
}

void LevelManager::GameOver(int team) {
    if (team != ToInt(Team::allies) && team != ToInt(Team::enemies)) {
        eng::Log::Error("LevelManager.GameOver: " + std::to_string(team) + " is not a team (0 or 1)");
        return;
    }
    if (gameOver) return;
    endedAt = eng::Time::time();
    for (auto& s : spawners)
        if (s) s->Stop();
    if (InputManager::INS) InputManager::INS->SetCheckInputs(false);
    Sounds::MenuMusic();
    eng::Ref<eng::VirtualCamera> cam = vCam;
    // The callback holds its own reference and tests it, since the camera may be gone after 1.5
    // seconds.
    eng::Tweens::DelayedCall(this, 1.5f, [cam] {
        if (cam) cam->transform().SetPosition({500, 0, 0});
    });
    // The argument is the losing side, so enemies means the player won. The level report goes out
    // before the games-played count rises, so it carries the same number as the start report: with
    // 7 games played both send 7, and the count then becomes 8.
    if (team == ToInt(Team::enemies)) {
        GrantVictory();
        OnLevelComplete();
    } else {
        OnLevelFailed();
    }
    Stats().SetGamesPlayed(Stats().GamesPlayed() + 1);
    MatchLinks::SaveTutorialCompleted();
    losingTeam = team;
    OnGameOver.Raise(team);
    // Set last, so OnGameOver listeners still read false here, while losingTeam and endedAt are
    // already filled in.
    gameOver = true;
}

void LevelManager::Forfeit() {
    if (gameOver) return;
    // Set before GameOver so that OnGameOver listeners can see it; the check above keeps a
    // finished match from being marked as left.
    forfeited = true;
    GameOver(ToInt(Team::allies));
}

void LevelManager::GrantVictory() {
    PlayerStats& s = Stats();
    // The old values are kept on both paths, so at the top rank old and current come out equal.
    s.SetOldXP(s.XP());
    s.SetOldRank(s.CurrentRank());
    const int r = s.CurrentRank();
    const int V = rankProgress_.victoryBaseValue;
    const int need = rankProgress_.XPForNextLevel(r);
    if (need < 0) {
        // The top of the table: the victory counts, experience and rank stay,
        // and the requirement stays 0 (the game-over screen shows the top rank).
        bool& told = topRankTold;  // once per run (engine), not at every win
        if (!told)
            eng::Log::Message("Top rank: " + rankProgress_.RankName(r) + " (rank " + std::to_string(r) +
                              ") is the last of RankProgress; victories raise no rank");
        // The name is a reference, so this writes through to topRankTold.
        told = true;
    } else {
        s.SetXPForNextLevel(static_cast<float>(need));
        s.SetXP(s.XP() + static_cast<float>(V));
        char line[256];
        std::snprintf(line, sizeof line, "CurrentXP: %g - BaseValue: %lld - Mult: %g - NextLevel: %g - OldLevel: %g",
                      static_cast<double>(s.XP()), 2LL * V,
                      static_cast<double>(rankProgress_.progressionByRank[static_cast<std::size_t>(r)]),
                      static_cast<double>(s.XPForNextLevel()), static_cast<double>(s.OldBaseLevel()));
        eng::Log::Message(line);
        // With 90 experience, a victory value of 25 and a requirement of 100, the new total of 115
        // raises the rank by one. One victory gives at most one rank, and the requirement is not
        // subtracted here.
        if (s.XP() >= s.XPForNextLevel()) s.SetCurrentRank(r + 1);
    }
    s.SetGamesWon(s.GamesWon() + 1);
}

void LevelManager::NextLevel() {
    // OnEnable sets ADTimer 40 seconds ahead, so an arena enabled at 100 shows no interstitial
    // before 140.
    if (eng::Time::time() >= ADTimer) MatchLinks::ShowInterstitial();
    OnNextLevel.Raise();
    Invoke("RestartLevel", 0.2f);
}

void LevelManager::RestartLevel() { eng::SceneManager::LoadScene(0, eng::LoadSceneMode::Single); }

void LevelManager::OnLevelStarted() { MatchLinks::LevelStarted(Stats().GamesPlayed(), 0); }
void LevelManager::OnLevelComplete() { MatchLinks::LevelComplete(Stats().GamesPlayed(), 0); }
void LevelManager::OnLevelFailed() { MatchLinks::LevelFailed(Stats().GamesPlayed(), 0); }

void SceneLoader::Awake() { eng::SceneManager::LoadScene(1, eng::LoadSceneMode::Additive); }

}  // namespace ba
