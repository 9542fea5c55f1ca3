/*
 * Checks that the tuning data in the assets loads into its config types, and that spoiled data is
 * refused, skipped or replaced by a harmless default. The fixture copies the whole assets folder
 * to a temporary root and points the resource loader at it, so a test can overwrite or delete a
 * file and then call the real loaders. Spoiling must therefore come before the load under test.
 * The arena tests work mostly on ArenaConfig values directly, and one builds the scene from a
 * broken file.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/render/camera.h"
#include "engine/core/resources.h"
#include "engine/core/scene.h"
#include "src/match/character_data.h"
#include "src/match/level_manager.h"
#include "src/match/player_rank_progression.h"
#include "src/scenes/arena_catalog.h"
#include "src/scenes/arena_config.h"
#include "src/scenes/arena_scene.h"

namespace ba::test {
namespace {

// A copy of the assets where a test can spoil one file.
class TuningDataTest : public ::testing::Test {
protected:
    std::filesystem::path root;
    void SetUp() override {
        root = std::filesystem::temp_directory_path() /
               (std::string("ba-tuning-") + std::to_string(::getpid()) + "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Clears what an earlier run with the same process id may have left; without an overwrite
        // option, the copy fails on files that already exist.
        std::filesystem::remove_all(root);
        std::filesystem::copy(std::filesystem::path(BA_SOURCE_DIR) / "assets", root,
                              std::filesystem::copy_options::recursive);
        eng::Resources::SetRoot(root);
    }
    void TearDown() override {
        // The loader lets go of the temporary root before the folder is deleted.
        eng::Resources::SetRoot({});
        std::error_code ec;
        std::filesystem::remove_all(root, ec);
    }
    // Replaces the whole file. The stream is a temporary, so it is flushed and closed by the end
    // of the statement and a load on the next line sees the new text.
    void Write(const std::string& file, const std::string& text) { std::ofstream(root / file) << text; }
    // Parses the copy directly, without the resource loader. Malformed text throws here, so call
    // it while the file is still intact.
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
    // Ranks index the list from 0, so rank 6 needs a seventh entry.
    EXPECT_GE(c.curveValue.size(), 7u) << "an entry for every opponent rank 0 to 6";
    const auto types = CharacterData::LoadAll();
    // Fatal, since the next line indexes the list.
    ASSERT_EQ(types.size(), 2u);
    EXPECT_EQ(types[0].name, "Basic") << "the basic type comes first";
    EXPECT_GE(PlayerRankProgression::Load().progressionByRank.size(), 8u);
}

// Each stress arena "units-N" holds N units in its pools on a floor that
// gives every unit the shipped arena's area, and shows the whole floor.
TEST_F(TuningDataTest, EveryArenaLoadsAndStressArenasKeepTheAreaPerUnit) {
    ArenaConfig shipped;
    std::string error;
    ASSERT_TRUE(ArenaConfig::Load("arena", &shipped, &error)) << error;
    // Each of the two sides has its own pool, so a poolSize of 20 means 40 units share the floor.
    const float shippedArea = shipped.floor.width * shipped.floor.height / static_cast<float>(2 * shipped.unit.poolSize);
    const std::vector<std::string> names = ArenaNames();
    ASSERT_EQ(names, (std::vector<std::string>{"standard", "units-50", "units-200", "units-500", "units-1000"}));
    eng::Engine engine;
    // Sets a portrait screen before any projection, because the width of the view depends on the
    // aspect ratio.
    eng::Camera::SetScreenSize(1080, 1920);
    for (const std::string& name : names) {
        ASSERT_TRUE(SelectArena(name, &error)) << name << ": " << error;
        ArenaConfig c;
        ASSERT_TRUE(ArenaConfig::Load(ArenaResource(), &c, &error)) << name << ": " << error;
        // The shipped arena is the yardstick for the others, so only its loading and its resource
        // name are checked.
        if (name == "standard") {
            EXPECT_EQ(ArenaResource(), "arena");
            continue;
        }
        const int units = std::stoi(name.substr(name.find('-') + 1));
        // For "units-50" each side must pool 25.
        EXPECT_EQ(2 * c.unit.poolSize, units) << name;
        const float area = c.floor.width * c.floor.height / static_cast<float>(units);
        EXPECT_NEAR(area, shippedArea, 0.01f * shippedArea) << name;
        for (const ArenaConfig::Side& side : c.sides) {
            const eng::Vec3 p = side.spawner.position;
            const eng::Vec3 e = side.spawner.box.extents;
            EXPECT_GE(p.x - e.x, c.floor.x) << name << ": the spawn box lies on the floor";
            EXPECT_LE(p.x + e.x, c.floor.x + c.floor.width) << name;
            // The floor is a flat rectangle: its y and height run along world z, while the height
            // of the ground is kept apart in floorY.
            EXPECT_GE(p.z - e.z, c.floor.y) << name;
            EXPECT_LE(p.z + e.z, c.floor.y + c.floor.height) << name;
        }
        // The camera frames the floor as the shipped camera frames its own.
        eng::GameObject* go = eng::GameObject::Create("Camera");
        // No scene is built here; the camera values of the config go straight onto a bare camera,
        // which is enough to project the corners.
        go->transform().SetPosition(c.cameraPosition);
        go->transform().SetEulerAngles(c.cameraEuler);
        eng::Camera* cam = go->AddComponent<eng::Camera>();
        cam->fieldOfView = c.fieldOfView;
        for (float x : {c.floor.x, c.floor.x + c.floor.width})
            for (float z : {c.floor.y, c.floor.y + c.floor.height}) {
                const eng::Vec3 v = cam->WorldToViewportPoint({x, c.floorY, z});
                EXPECT_TRUE(v.z > 0 && v.x >= 0 && v.x <= 1 && v.y >= 0 && v.y <= 1)
                    << name << ": floor corner " << x << ", " << z << " is off screen";
            }
        eng::Object::Destroy(go);
    }
    ASSERT_TRUE(SelectArena("standard", &error));
}

TEST_F(TuningDataTest, AnUnknownArenaNameIsRefusedWithTheKnownNames) {
    std::string error;
    ASSERT_TRUE(SelectArena("units-200", &error));
    EXPECT_FALSE(SelectArena("moon", &error));
    EXPECT_NE(error.find("unknown arena \"moon\""), std::string::npos) << error;
    EXPECT_NE(error.find("standard units-50 units-200 units-500 units-1000"), std::string::npos) << error;
    EXPECT_EQ(ArenaResource(), "arenas/units-200") << "the arena chosen before stays";
    EXPECT_FALSE(SelectArena("", &error));
    EXPECT_FALSE(SelectArena("../arena", &error));
    ASSERT_TRUE(SelectArena("standard", &error));
}

TEST_F(TuningDataTest, BadArenaDataNamesTheFault) {
    // One way to spoil the arena: spoil edits a parsed copy in place, and expected is a piece of
    // text the error must contain. The lambdas capture nothing, so they convert to plain function
    // pointers.
    struct Case {
        const char* what;
        void (*spoil)(nlohmann::json&);
        const char* expected;
    };
    // Each entry breaks one rule: a missing key, a wrong count, a value out of range, a wrong
    // type, or a vector of two numbers where three are needed. The interval is spoiled in the
    // second team, so the error must carry the index 1.
    const Case cases[] = {
        {"missing teams", [](nlohmann::json& j) { j.erase("teams"); }, "teams is missing"},
        {"one team", [](nlohmann::json& j) { j["teams"].erase(1); }, "two entries"},
        {"zero interval", [](nlohmann::json& j) { j["teams"][1]["spawner"]["interval"] = 0; }, "teams[1].spawner.interval"},
        {"text for a number", [](nlohmann::json& j) { j["unit"]["speed"] = "fast"; }, "unit.speed"},
        {"curve value out of range", [](nlohmann::json& j) { j["ai"]["curveValue"][0] = 2; }, "curveValue"},
        {"bad vector", [](nlohmann::json& j) { j["arenaBounds"]["center"] = {1, 2}; }, "arenaBounds.center"},
    };
    // Read once before the loop, which overwrites the very file Arena() reads.
    const nlohmann::json shipped = Arena();
    for (const Case& c : cases) {
        // A new copy for every case, so that faults don't pile up and each error comes from its
        // own edit.
        nlohmann::json j = shipped;
        c.spoil(j);
        Write("arena.json", j.dump());
        ArenaConfig out;
        std::string error;
        EXPECT_FALSE(ArenaConfig::Load("arena", &out, &error)) << c.what;
        EXPECT_NE(error.find(c.expected), std::string::npos) << c.what << ": " << error;
    }
    // Text cut off in the middle of an object, written by hand because dump() can only produce
    // well-formed JSON. This fails in the parser, before any field is looked at.
    Write("arena.json", "{ \"floor\": ");
    std::string error;
    ArenaConfig out;
    EXPECT_FALSE(ArenaConfig::Load("arena", &out, &error));
    EXPECT_NE(error.find("arena.json:"), std::string::npos) << "a parse error names the file: " << error;
}

TEST_F(TuningDataTest, ABrokenArenaBuildsAnEmptySceneInsteadOfCrashing) {
    // Well-formed JSON, but an array where an object is needed, so the parser accepts it and the
    // config is what fails.
    Write("arena.json", "[]");
    eng::Engine engine;
    eng::SceneManager::Register(0, "Arena", BuildArenaScene);
    eng::SceneManager::LoadSceneNow(0);
    engine.Step();
    // Without a usable config the scene gets no level manager, and stepping the engine still
    // works.
    EXPECT_FALSE(LevelManager::INS);
}

TEST_F(TuningDataTest, ABadUnitTypeIsSkipped) {
    // Health below zero makes the one type invalid; the other must still load, so a bad file costs
    // only itself.
    Write("CharacterData/Heavy.json", "{\"maxHealth\": -5}");
    const auto types = CharacterData::LoadAll();
    ASSERT_EQ(types.size(), 1u);
    EXPECT_EQ(types[0].name, "Basic");
}

TEST_F(TuningDataTest, AMissingProgressionTableMeansNoRankUps) {
    std::filesystem::remove(root / "RankProgress.json");
    const PlayerRankProgression p = PlayerRankProgression::Load();
    // -1 stands for no next level, so no amount of XP leads to a rank-up; a rank without an entry
    // has spawn probability 0.
    EXPECT_EQ(p.XPForNextLevel(0), -1);
    EXPECT_EQ(p.SpawnProbability(3), 0.0f);
}

}  // namespace
}  // namespace ba::test
