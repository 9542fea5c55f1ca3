#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/engine.h"
#include "engine/core/resources.h"
#include "engine/core/scene.h"
#include "src/match/character_data.h"
#include "src/match/level_manager.h"
#include "src/match/player_rank_progression.h"
#include "src/scenes/arena_config.h"
#include "src/scenes/arena_scene.h"

namespace ba::test {
namespace {

// A copy of the assets where a test can spoil one file.
class TuningDataTest : public ::testing::Test {
protected:
    eng::Engine engine;  // the resource root is the engine's
    std::filesystem::path root;
    void SetUp() override {
        root = std::filesystem::temp_directory_path() /
               (std::string("ba-tuning-") + std::to_string(::getpid()) + "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(root);
        std::filesystem::copy(std::filesystem::path(BA_SOURCE_DIR) / "assets", root,
                              std::filesystem::copy_options::recursive);
        eng::Resources::SetRoot(root);
    }
    void TearDown() override {
        std::error_code ec;
        std::filesystem::remove_all(root, ec);
    }
    void Write(const std::string& file, const std::string& text) { std::ofstream(root / file) << text; }
    nlohmann::json Arena() {
        std::ifstream f(root / "arena.json");
        return nlohmann::json::parse(f);
    }
};

TEST_F(TuningDataTest, TheShippedArenaLoads) {
    ArenaConfig c;
    std::string error;
    ASSERT_TRUE(ArenaConfig::Load("arena", &c, &error)) << error;
    EXPECT_EQ(c.unit.poolSize, 20);
    EXPECT_GE(c.curveValue.size(), 7u) << "an entry for every opponent rank 0 to 6";
    const auto types = CharacterData::LoadAll();
    ASSERT_EQ(types.size(), 2u);
    EXPECT_EQ(types[0].name, "Basic") << "the basic type comes first";
    EXPECT_GE(PlayerRankProgression::Load().progressionByRank.size(), 8u);
}

TEST_F(TuningDataTest, BadArenaDataNamesTheFault) {
    struct Case {
        const char* what;
        void (*spoil)(nlohmann::json&);
        const char* expected;
    };
    const Case cases[] = {
        {"missing teams", [](nlohmann::json& j) { j.erase("teams"); }, "teams is missing"},
        {"one team", [](nlohmann::json& j) { j["teams"].erase(1); }, "two entries"},
        {"zero interval", [](nlohmann::json& j) { j["teams"][1]["spawner"]["interval"] = 0; }, "teams[1].spawner.interval"},
        {"text for a number", [](nlohmann::json& j) { j["unit"]["speed"] = "fast"; }, "unit.speed"},
        {"curve value out of range", [](nlohmann::json& j) { j["ai"]["curveValue"][0] = 2; }, "curveValue"},
        {"bad vector", [](nlohmann::json& j) { j["arenaBounds"]["center"] = {1, 2}; }, "arenaBounds.center"},
    };
    const nlohmann::json shipped = Arena();
    for (const Case& c : cases) {
        nlohmann::json j = shipped;
        c.spoil(j);
        Write("arena.json", j.dump());
        ArenaConfig out;
        std::string error;
        EXPECT_FALSE(ArenaConfig::Load("arena", &out, &error)) << c.what;
        EXPECT_NE(error.find(c.expected), std::string::npos) << c.what << ": " << error;
    }
    Write("arena.json", "{ \"floor\": ");
    std::string error;
    ArenaConfig out;
    EXPECT_FALSE(ArenaConfig::Load("arena", &out, &error));
    EXPECT_NE(error.find("arena.json:"), std::string::npos) << "a parse error names the file: " << error;
}

TEST_F(TuningDataTest, ABrokenArenaBuildsAnEmptySceneInsteadOfCrashing) {
    Write("arena.json", "[]");
    eng::SceneManager::Register(0, "Arena", BuildArenaScene);
    eng::SceneManager::LoadSceneNow(0);
    engine.Step();
    EXPECT_FALSE(LevelManager::INS);
}

TEST_F(TuningDataTest, ABadUnitTypeIsSkipped) {
    Write("CharacterData/Heavy.json", "{\"maxHealth\": -5}");
    const auto types = CharacterData::LoadAll();
    ASSERT_EQ(types.size(), 1u);
    EXPECT_EQ(types[0].name, "Basic");
}

TEST_F(TuningDataTest, AMissingProgressionTableMeansNoRankUps) {
    std::filesystem::remove(root / "RankProgress.json");
    const PlayerRankProgression p = PlayerRankProgression::Load();
    EXPECT_EQ(p.XPForNextLevel(0), -1);
    EXPECT_EQ(p.SpawnProbability(3), 0.0f);
}

}  // namespace
}  // namespace ba::test
