#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/render/camera.h"
#include "engine/render/mesh_renderer.h"
#include "engine/ui/rect_transform.h"
#include "platform/boot/game_session.h"
#include "src/match/character.h"
#include "src/match/character_spawner.h"
#include "src/match/level_manager.h"
#include "src/match/team_base.h"
#include "src/profile/player_stats.h"
#include "src/profile/stored_keys.h"
#include "src/progression/ui_login_screen.h"
#include "src/progression/ui_manager.h"
#include "src/saver/save_manager.h"

namespace ba::test {
namespace {

// Both real scenes, as the game runs them.
class GameScenesTest : public ::testing::Test {
protected:
    std::unique_ptr<GameSession> session;
    eng::Engine* engine = nullptr;

    void TearDown() override { session.reset(); }
    // The arena on a screen of width x height; again: the arena reloaded.
    void Load(int width = 1080, int height = 1920) {
        if (!session) {
            // A fresh session is a fresh launch: FirstMatch is false, so the
            // login screen waits for its button and the test starts the match.
            session = std::make_unique<GameSession>(
                SessionOptions{.seed = 5,
                               .scratchPrefix = "ba-scenes",
                               .assetsDir = std::filesystem::path(BA_SOURCE_DIR) / "assets",
                               .width = width,
                               .height = height});
            engine = &session->engine();
            ASSERT_TRUE(session->StartScenes()) << session->error();
        } else {
            eng::SceneManager::LoadSceneNow(0);
        }
        engine->Step();
        ASSERT_TRUE(LevelManager::INS);
        ASSERT_TRUE(UIManager::INS) << "the arena loads the user-interface scene on top";
    }
    void Start(int opponentRank) {
        UIManager::INS->SetOpponentStats(AIStats("Rival", opponentRank));
        LevelManager::INS->StartGame();
    }
    TeamBase* BaseOf(Team t) {
        std::vector<TeamBase*> bases;
        engine->FindObjectsOfType(bases);
        for (TeamBase* b : bases)
            if (b->baseTeam == t) return b;
        return nullptr;
    }
};

TEST_F(GameScenesTest, AWholeMatchEndsWithTheSideWhoseBaseFell) {
    Load();
    LevelManager& lm = *LevelManager::INS;
    Start(0);
    // At 30 steps a second this allows 12000 steps, or 400 s, and stops early once a base falls.
    for (int i = 0; i < 30 * 400 && !lm.gameOver; ++i) engine->Step();
    ASSERT_TRUE(lm.gameOver) << "no base fell in 400 s; arrivals " << BaseOf(Team::allies)->arrivals << "/"
                             << BaseOf(Team::enemies)->arrivals << ", spawned " << lm.spawners[0]->totalSpawned << "/"
                             << lm.spawners[1]->totalSpawned;
    const Team loser = static_cast<Team>(lm.losingTeam);
    const int need = 20;  // the HUD bars' health
    // Arrivals are counted on the base being reached, so the loser's base has the full 20 and the
    // other one fewer.
    EXPECT_GE(BaseOf(loser)->arrivals, need);
    EXPECT_LT(BaseOf(OtherTeam(loser))->arrivals, need);
    EXPECT_EQ(PlayerStats().GamesPlayed(), 1);
    // A win is counted only when the enemies lose, while the match counts as played either way.
    EXPECT_EQ(PlayerStats().GamesWon(), loser == Team::enemies ? 1 : 0);
    for (auto& s : lm.spawners) EXPECT_FALSE(s->canSpawn) << "the spawners stop at the end";
}

TEST_F(GameScenesTest, TheNextLevelReloadsTheArenaWithTheProfileKept) {
    Load();
    // The argument is the losing side, so this is a win for the player.
    LevelManager::INS->GameOver(ToInt(Team::enemies));
    LevelManager::INS->NextLevel();
    // Taken after NextLevel because the reload happens during the following steps, not inside the
    // call. A Ref turns false once its object is destroyed, where a raw pointer would dangle.
    eng::Ref<LevelManager> old = LevelManager::INS;
    engine->RunFor(0.5f);
    EXPECT_FALSE(old);
    ASSERT_TRUE(LevelManager::INS);
    EXPECT_FALSE(LevelManager::INS->gameOver);
    EXPECT_EQ(LevelManager::INS->Stats().GamesWon(), 1) << "the new profile re-reads the saved one";
}

TEST_F(GameScenesTest, AGameOverIsOnDiskAtOnce) {
    Load();
    // No step runs between GameOver and the second Init, so a save put off to a later frame would
    // be missed here.
    LevelManager::INS->GameOver(ToInt(Team::enemies));
    // As if the process were killed now: read the file back into a new store.
    SaveManager::Init();
    PlayerStats stored;
    EXPECT_EQ(stored.GamesPlayed(), 1);
    EXPECT_EQ(stored.GamesWon(), 1);
    EXPECT_TRUE(SaveManager::HasKey(StoredKeys::TutorialCompleted));
}

struct HandicapRow {
    int opponentRank;
    // Multiplies the wait between spawns, so a factor above 1 slows the spawner: 1.6 s at rank 0
    // becomes 1.6 x 1.8 = 2.88 s.
    float intervalFactor;
    int limit;
};

TEST_F(GameScenesTest, TheAISpawnerIsSlowedAgainstWeakOpponentRanks) {
    const HandicapRow rows[] = {{0, 1.8f, 10}, {1, 1.5f, 15}, {2, 1.0f, 0}, {5, 1.0f, 0}};
    for (const HandicapRow& r : rows) {
        // Each row loads the scene anew, so a handicap from the row before does not multiply into
        // this one.
        Load();
        CharacterSpawner& ai = *LevelManager::INS->spawners[1];
        CharacterSpawner& player = *LevelManager::INS->spawners[0];
        // Read before Start, which is what changes the AI's interval.
        const float interval = ai.spawnInterval, playerInterval = player.spawnInterval;
        Start(r.opponentRank);
        EXPECT_FLOAT_EQ(ai.spawnInterval, interval * r.intervalFactor) << "rank " << r.opponentRank;
        EXPECT_EQ(ai.maxSpawnQuantity, r.limit) << "rank " << r.opponentRank;
        EXPECT_FLOAT_EQ(player.spawnInterval, playerInterval) << "the player's spawner is never changed";
    }
}

// A first match: the hand's fingertip presses on the player's buff area and
// drags over to the player's units, round after round.
TEST_F(GameScenesTest, TheFirstMatchHandDragsTheBuffAreaOverThePlayersUnits) {
    Load();
    Start(0);
    UIManager& hud = *UIManager::INS;
    ASSERT_NE(hud.onBoardingRoutine, 0u);
    eng::RectTransform& hand = *hud.tutorialHand;
    for (int i = 0; i < 8; ++i) engine->Step();
    const eng::Vec2 start = hud.HandDragStart();
    EXPECT_NEAR(hand.anchoredPosition().x, start.x, 1.0f) << "it begins on the area";
    EXPECT_NEAR(hand.anchoredPosition().y, start.y, 1.0f);
    const eng::Vec2 end = hud.HandDragEnd();
    EXPECT_GT((end - start).Length(), 100.0f) << "the units are away from the area";
    // Most of a round later (press 0.15, drag 0.9 s): at the units.
    for (int i = 0; i < 33; ++i) engine->Step();
    EXPECT_LT((hand.anchoredPosition() - hud.HandDragEnd()).Length(), 30.0f);
    // And back on the area for the next round.
    for (int i = 0; i < 16; ++i) engine->Step();
    EXPECT_LT((hand.anchoredPosition() - hud.HandDragStart()).Length(), 30.0f);
}

// Units must be easy to tell apart on the smallest phone: on a 360 x 640
// screen every unit look stands at least 16 pixels tall wherever it walks,
// from the player's base to the far one.
TEST_F(GameScenesTest, UnitsStandAtLeastSixteenPixelsTallOnASmallPhone) {
    Load(360, 640);
    engine->Step();
    const eng::Camera* cam = eng::Camera::main();
    ASSERT_NE(cam, nullptr);
    Character* unit = LevelManager::INS->spawners[0]->characterPool[0].get();
    ASSERT_NE(unit, nullptr);
    for (const auto& look : unit->teamMesh) {
        const eng::Transform& t = look->transform();
        const eng::Vec3 local = t.localPosition(), scale = t.localScale();
        // Capsules and cylinders are 2 tall along y, cubes 1.
        const float tall = look->mesh == eng::MeshKind::Cube ? scale.y : 2.0f * scale.y;
        for (float z : {-18.0f, 0.0f, 18.0f}) {
            float lowest = 1e9f, highest = -1e9f;
            for (float dy : {-0.5f, 0.5f})
                for (float dx : {-0.5f, 0.5f})
                    for (float dz : {-0.5f, 0.5f}) {
                        const eng::Vec3 p{dx * scale.x, local.y + dy * tall, z + dz * scale.z};
                        const eng::Vec3 s = cam->WorldToScreenPoint(p);
                        lowest = std::min(lowest, s.y);
                        highest = std::max(highest, s.y);
                    }
            EXPECT_GE(highest - lowest, 16.0f) << look->gameObject().name() << " at z " << z;
        }
    }
}

}  // namespace
}  // namespace ba::test
