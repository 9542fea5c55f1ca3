// The scenes' tuning data in assets/, read into the components through the
// scene data loader.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/engine.h"
#include "engine/nav/nav_mesh_agent.h"
#include "engine/physics/collider_components.h"
#include "engine/render/camera.h"
#include "platform/boot/game_session.h"
#include "src/joypad/touch_joypad.h"
#include "src/match/buff_area.h"
#include "src/match/character.h"
#include "src/match/character_data.h"
#include "src/match/character_spawner.h"
#include "src/match/level_manager.h"
#include "src/match/nuke_launcher.h"
#include "src/match/opp_input_manager.h"
#include "src/match/player_rank_progression.h"
#include "src/match/target_finder.h"
#include "src/match/team_base.h"
#include "src/progression/health_bar.h"
#include "src/progression/ui_manager.h"
#include "src/progression/ui_matchmaker.h"
#include "src/saver/save_manager.h"
#include "src/services/sdk_manager.h"
#include "tests/common/log_capture.h"

namespace ba::test {
namespace {

using nlohmann::json;

// A copy of the assets where a test can spoil one file, and both scenes built from it.
class TuningDataTest : public ::testing::Test {
public:
    // Both are siblings in the temp folder: root holds the copy of assets/ a test may edit, and
    // data, the same path with "-data" added, is the folder the session gets as its dataDir.
    std::filesystem::path root, data;
    std::unique_ptr<GameSession> session;
    // Points into session, so it dangles once session is reset and holds again only after
    // MakeEngine has run.
    eng::Engine* engine = nullptr;
    // Both captures are members, so their lines pile up over a whole test, across every session it
    // makes; tests that loop over cases clear errors.lines before each Build.
    ba_test::LogCapture errors{eng::LogType::Error};
    ba_test::LogCapture warnings{eng::LogType::Warning};

    void SetUp() override {
        // The process id and the test's name go into the folder name, so tests running at the same
        // time in several processes do not edit each other's copy.
        const std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        root = std::filesystem::temp_directory_path() / ("ba-tuning-" + std::to_string(::getpid()) + "-" + name);
        data = root.string() + "-data";
        // Leftovers have to go first: without an overwrite option, the recursive copy below throws
        // on a file that already exists.
        std::filesystem::remove_all(root);
        std::filesystem::remove_all(data);
        std::filesystem::copy(std::filesystem::path(BA_SOURCE_DIR) / "assets", root,
                              std::filesystem::copy_options::recursive);
        // Last, because the session is given root as its assets folder and the copy must be
        // complete by then.
        MakeEngine();
    }
    void TearDown() override {
        // The session goes before the folders it was given. A second call does no harm, which
        // matters because a test may call this itself before gtest does: the reset finds null, and
        // removing a missing folder is no error.
        session.reset();
        // With an error code, a failed removal is ignored instead of throwing out of the teardown.
        std::error_code ec;
        std::filesystem::remove_all(root, ec);
        std::filesystem::remove_all(data, ec);
    }
    // Replaces the whole file. The temporary stream is closed at the end of the statement, so the
    // text is on disk when this returns.
    void Write(const std::string& file, const std::string& text) { std::ofstream(root / file) << text; }
    // Parsing throws on malformed JSON, so this is for files that are still intact.
    json Read(const std::string& file) {
        std::ifstream f(root / file);
        return json::parse(f);
    }
    // Edits the file through its parsed form, and has to run before Build for the scenes to see
    // the change. Indexing with a key that is not there adds it, so a typo in a spoil function
    // creates a new key instead of failing.
    void Spoil(const std::string& file, const std::function<void(json&)>& spoil) {
        json j = Read(file);
        spoil(j);
        Write(file, j.dump());
    }
    // A fresh session reading the copy of the assets, with its own data folder.
    void MakeEngine() {
        session = std::make_unique<GameSession>(SessionOptions{.seed = 1, .dataDir = data, .assetsDir = root});
        engine = &session->engine();
    }
    // Both scenes, as the game builds them (in a fresh session once one went);
    // a spoilt arena builds none.
    void Build() {
        // Null after a test has reset the session, as the loop over unusable arenas does after
        // each case.
        if (!session) MakeEngine();
        session->StartScenes();
        engine->Step();
    }
    // The objects belong to the engine, so the pointers are good only while the session lives.
    // Callers that need one use at(0), which throws when none was found, where [0] would read past
    // the end.
    template <class T>
    std::vector<T*> All() {
        std::vector<T*> found;
        engine->FindObjectsOfType(found);
        return found;
    }
    // Null when no spawner of that team was built. Most callers use the result unchecked, so they
    // rely on the arena being there.
    CharacterSpawner* Spawner(Team t) {
        for (CharacterSpawner* s : All<CharacterSpawner>())
            if (s->team == t) return s;
        return nullptr;
    }
    // Lines of the loader's (or a scene builder's) own about the tuning data.
    static std::vector<std::string> Tuning(const ba_test::LogCapture& log) {
        std::vector<std::string> out;
        // Searching backwards from position 0 can match only at the start, so this tests for a
        // prefix.
        for (const std::string& l : log.lines)
            if (l.rfind("Tuning data ", 0) == 0) out.push_back(l);
        return out;
    }
    // Matches anywhere in a line, so an expected text may leave out what comes before or after it.
    static bool Says(const ba_test::LogCapture& log, const std::string& part) {
        for (const std::string& l : log.lines)
            if (l.find(part) != std::string::npos) return true;
        return false;
    }
};

TEST_F(TuningDataTest, TheShippedDataReachesTheComponentsWithoutAComplaint) {
    Build();
    ASSERT_TRUE(LevelManager::INS);
    ASSERT_TRUE(UIManager::INS);
    // The message is evaluated only when the check fails, and then the list has at least one line,
    // so [0] exists.
    EXPECT_TRUE(Tuning(errors).empty()) << Tuning(errors)[0];
    EXPECT_TRUE(Tuning(warnings).empty()) << Tuning(warnings)[0];

    // One field of each object of data, as the asset gives it.
    const LevelManager& lm = *LevelManager::INS;
    CharacterSpawner* enemies = Spawner(Team::enemies);
    ASSERT_NE(enemies, nullptr);
    // Has to hold before the next line picks unit 3 out of the pool.
    ASSERT_EQ(enemies->characterPool.size(), 20u);
    Character& unit = *enemies->characterPool[3];
    const auto* ai = All<OppInputManager>().at(0);
    // Everything is compared as a float so one loop can check all rows; list sizes are cast by
    // hand because braces do not allow the narrowing.
    struct Check {
        const char* what;
        float got, expected;
    } checks[] = {
        {"level.buffAreaSpee", lm.buffAreaSpee, 30},
        {"level.arenaBounds", lm.arenaBounds.extents.z, 21.5f},
        {"camera.fieldOfView", All<eng::Camera>().at(0)->fieldOfView, 60},
        {"camera.position", All<eng::Camera>().at(0)->transform().position().y, 46},
        {"unit.agent.speed", unit.GetComponent<eng::NavMeshAgent>()->speed, 5.5f},
        {"unit.collider.center", unit.GetComponent<eng::SphereCollider>()->center.y, 0.5f},
        {"unit.finder.radius", unit.GetComponent<TargetFinder>()->radius, 3.5f},
        {"unit.character.fresnelValue", unit.fresnelValue, 0.6f},
        {"teams[1].spawner.spawnInterval", enemies->spawnInterval, 1.6f},
        {"teams[1].spawner.position", enemies->transform().position().z, 16.5f},
        {"teams[1].spawner.spawnBounds", enemies->spawnBounds.extents.x, 8},
        {"ai.aiDifficulty.curveValue", static_cast<float>(ai->aiDifficulty.curveValue.size()), 7},
        {"ai.diffCurve", static_cast<float>(ai->diffCurve.length()), 3},
        {"hud.effectTime", All<HealthBar>().at(0)->effectTime, 0.4f},
        {"matchmaker.searchingTime", All<UIMatchmaker>().at(0)->searchingTime, 3},
    };
    for (const Check& c : checks) EXPECT_FLOAT_EQ(c.got, c.expected) << c.what;
    for (TeamBase* b : All<TeamBase>()) EXPECT_EQ(b->basePercentages.size(), 4u);
    // The expected value differs by team: true for the allies' launcher, false for any other.
    for (NukeLauncher* l : All<NukeLauncher>()) EXPECT_EQ(l->slowTime, l->team == Team::allies);
    EXPECT_EQ(All<HealthBar>().at(0)->easeType, eng::Ease::OutCubic);
    EXPECT_TRUE(SaveManager::instantSave) << "saveSystem.enableInsantSave";

    const auto types = CharacterData::LoadAll();
    ASSERT_EQ(types.size(), 2u);
    EXPECT_EQ(types[0].name, "Basic") << "the basic type comes first";
    EXPECT_GE(PlayerRankProgression::Load().progressionByRank.size(), 8u);
}

// A bad value is named (asset, object, field, problem), its field keeps its
// value, and the rest of the arena is built and read as usual.
TEST_F(TuningDataTest, ABadValueIsNamedAndItsFieldKeepsItsValue) {
    // says starts with the asset's name, which also picks the file to spoil. kept is what the
    // component holds when the asset's value is refused, not the shipped value: the spawn interval
    // falls back to 2.0 although the asset gives 1.6, and the agent's speed to 3.5 instead of 5.5.
    // For the pool size and the easing the two are equal, so there the logged message is the
    // telling check.
    struct Case {
        const char* what;
        std::function<void(json&)> spoil;
        const char* says;
        std::function<float(TuningDataTest&)> field;
        float kept;
    } cases[] = {
        {"zero interval", [](json& j) { j["teams"][1]["spawner"]["spawnInterval"] = 0; },
         R"(arena.json, teams[1].spawner: "spawnInterval" must be greater than 0)",
         [](TuningDataTest& t) { return t.Spawner(Team::enemies)->spawnInterval; }, 2.0f},
        {"text for a number", [](json& j) { j["unit"]["agent"]["speed"] = "fast"; },
         R"(arena.json, unit.agent: "speed" must be a number, not "fast")",
         [](TuningDataTest& t) {
             return t.Spawner(Team::allies)->characterPool[0]->GetComponent<eng::NavMeshAgent>()->speed;
         },
         3.5f},
        {"curve value out of range", [](json& j) { j["ai"]["aiDifficulty"]["curveValue"][0] = 2; },
         R"(arena.json, ai.aiDifficulty: "curveValue" entry 0 must be from 0 to 1)",
         [](TuningDataTest& t) {
             // One bad entry refuses the whole list: the size is 0, not the 6 good entries that
             // remain.
             return static_cast<float>(t.All<OppInputManager>().at(0)->aiDifficulty.curveValue.size());
         },
         0.0f},
        {"bad vector",
         [](json& j) {
             // Only the center is spoilt, with two numbers for three, yet the extents are dropped
             // with it: z reads 0 and not the asset's 21.5.
             j["level"]["arenaBounds"]["center"] = {1, 2};
         },
         R"(arena.json, level: "arenaBounds" must be {"center": [x, y, z], "extents": [x, y, z]})",
         [](TuningDataTest&) { return LevelManager::INS->arenaBounds.extents.z; }, 0.0f},
        {"too big a pool", [](json& j) { j["unit"]["poolSize"] = 501; },
         R"(arena.json, unit: "poolSize" must be from 1 to 500, not 501)",
         [](TuningDataTest& t) { return static_cast<float>(t.Spawner(Team::allies)->characterPool.size()); }, 20.0f},
        {"bad easing", [](json& j) { j["hud"]["easeType"] = "Wobble"; },
         R"(ui.json, hud: "easeType" must be the name of an easing)",
         [](TuningDataTest& t) { return static_cast<float>(t.All<HealthBar>().at(0)->easeType); },
         static_cast<float>(eng::Ease::OutCubic)},
    };
    for (const Case& c : cases) {
        // Each case starts from a fresh copy of the assets, so the value spoilt by the case before
        // is gone.
        SetUp();
        const std::string file = std::string(c.says).rfind("ui.json", 0) == 0 ? "ui.json" : "arena.json";
        Spoil(file, c.spoil);
        // Without this, a message from an earlier case could satisfy the check below.
        errors.lines.clear();
        Build();
        EXPECT_TRUE(Says(errors, std::string("Tuning data ") + c.says))
            << c.what << ": " << ::testing::PrintToString(errors.lines);
        ASSERT_TRUE(LevelManager::INS) << c.what << ": the arena is still built";
        EXPECT_FLOAT_EQ(c.field(*this), c.kept) << c.what;
        // No case touches teams[0], so its interval must still come from the asset; the default of
        // 2.0 here would mean that reading stopped at the bad value.
        EXPECT_FLOAT_EQ(Spawner(Team::allies)->spawnInterval, 1.6f) << c.what << ": the rest is read";
        TearDown();
    }
}

// A field marked as tuning data of a kind the loader cannot read would only
// say so once an asset names it: every one of the game's is readable now.
TEST_F(TuningDataTest, EveryTuningFieldOfTheScenesTypesCanBeRead) {
    Build();
    // Puts these two types in the registry as well, so the loop covers their fields whether or not
    // the scenes brought them in.
    eng::Registry::Ensure<SDKManager>();
    eng::Registry::Ensure<TouchJoypad>();
    int tuning = 0;
    for (const eng::TypeInfo* type : eng::Registry::All())
        for (const eng::FieldInfo& f : type->fields)
            if (f.markers & eng::Marker::SceneData) {
                ++tuning;
                EXPECT_TRUE(f.read || f.nested) << type->fullName << "." << f.name;
            }
    // Guards against a loop that passes because it found few or no marked fields to check.
    EXPECT_GT(tuning, 54);
}

// The wrong key is added beside the right one, so the interval must stay at the asset's 1.6 and
// not become 0.1; the complaint is a warning, not an error.
TEST_F(TuningDataTest, AMisspeltKeyIsWarnedAboutAndChangesNothing) {
    Spoil("arena.json", [](json& j) { j["teams"][0]["spawner"]["spawnIntervall"] = 0.1; });
    Build();
    EXPECT_TRUE(Says(warnings, R"(Tuning data arena.json, teams[0].spawner: unknown key "spawnIntervall")"))
        << ::testing::PrintToString(warnings.lines);
    EXPECT_FLOAT_EQ(Spawner(Team::allies)->spawnInterval, 1.6f);
}

// Adding tuning is one edit: a field its type declares as tuning data takes
// its value from the asset as soon as the asset names it.
TEST_F(TuningDataTest, AFieldDeclaredAsTuningDataIsSetByNamingItInTheAsset) {
    // The unit object serves both teams, so all units must turn at 200, while teams[0] is the
    // allies alone: their base gets 12 and the enemies' keeps 20.
    Spoil("arena.json", [](json& j) {
        j["unit"]["agent"]["angularSpeed"] = 200;
        j["teams"][0]["base"]["maxBaseHealth"] = 12;
    });
    Build();
    EXPECT_TRUE(Tuning(warnings).empty() && Tuning(errors).empty());
    for (Team t : {Team::allies, Team::enemies})
        for (const auto& unit : Spawner(t)->characterPool)
            EXPECT_EQ(unit->GetComponent<eng::NavMeshAgent>()->angularSpeed, 200.0f);
    for (TeamBase* b : All<TeamBase>()) EXPECT_EQ(b->maxBaseHealth, b->baseTeam == Team::allies ? 12.0f : 20.0f);
}

TEST_F(TuningDataTest, WithoutTwoTeamsOrAnObjectTheArenaStaysEmpty) {
    struct Case {
        const char* what;
        std::string text;
        const char* says;
    } cases[] = {
        {"no teams",
         [this] {
             // The lambda is called on the spot, while the table is being filled, so it reads the
             // intact file before the loop overwrites it.
             json j = Read("arena.json");
             j.erase("teams");
             return j.dump();
         }(),
         "arena.json: \"teams\" must hold two objects"},
        {"one team",
         [this] {
             json j = Read("arena.json");
             j["teams"].erase(1);
             return j.dump();
         }(),
         "arena.json: \"teams\" must hold two objects"},
        {"an array", "[]", "arena.json: the top level must be an object"},
        {"broken JSON", "{ \"floor\": ", "arena.json:"},
    };
    // The texts go through Write and not Spoil, since the last one cannot be parsed. For that one
    // only the asset's name is expected in the log, which leaves the parser's wording free.
    for (const Case& c : cases) {
        Write("arena.json", c.text);
        errors.lines.clear();
        Build();
        EXPECT_FALSE(LevelManager::INS) << c.what;
        EXPECT_TRUE(Says(errors, c.says)) << c.what << ": " << ::testing::PrintToString(errors.lines);
        // Makes the next Build start from a new session that reads the next text.
        session.reset();
    }
}

// Overwrites one of the two shipped types, so the count falls from 2 to 1. No Build is needed, as
// LoadAll is called directly.
TEST_F(TuningDataTest, ABadUnitTypeIsSkipped) {
    Write("CharacterData/Heavy.json", "{\"maxHealth\": -5}");
    const auto types = CharacterData::LoadAll();
    ASSERT_EQ(types.size(), 1u);
    EXPECT_EQ(types[0].name, "Basic");
}

// Load still returns a usable object without its file: -1 stands for no next level, and the spawn
// probability is 0.
TEST_F(TuningDataTest, AMissingProgressionTableMeansNoRankUps) {
    std::filesystem::remove(root / "RankProgress.json");
    const PlayerRankProgression p = PlayerRankProgression::Load();
    EXPECT_EQ(p.XPForNextLevel(0), -1);
    EXPECT_EQ(p.SpawnProbability(3), 0.0f);
}

}  // namespace
}  // namespace ba::test
