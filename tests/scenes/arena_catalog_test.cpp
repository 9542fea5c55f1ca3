// Arenas by name: the shipped one and the stress arenas in assets/arenas.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/data_folder.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/resources.h"
#include "engine/core/transform.h"
#include "engine/render/camera.h"
#include "platform/boot/game_session.h"
#include "src/match/character_spawner.h"
#include "src/match/level_manager.h"
#include "src/scenes/arena_catalog.h"
#include "src/scenes/arena_scene.h"
#include "tests/common/log_capture.h"

namespace ba::test {
namespace {

// Checks the choice of an arena by name, and then what the chosen stress arenas turn into when
// played. A name goes through SelectArena, ArenaResource gives the resource path it leads to, and
// the fixture loads that JSON to get the expected floor and pool figures. A GameSession then plays
// the same arena by name, and its spawners, camera and log are held against those figures. The
// fixture's engine and the session's engine take turns: one is destroyed before the other is made.
const std::filesystem::path kAssets = std::filesystem::path(BA_SOURCE_DIR) / "assets";

class ArenaCatalogTest : public ::testing::Test {
protected:
    std::filesystem::path data;
    std::unique_ptr<eng::Engine> engine;
    void SetUp() override {
        // The process id and test name keep runs in parallel processes out of each other's data
        // folder.
        data =
            std::filesystem::temp_directory_path() / ("ba-arenas-" + std::to_string(::getpid()) + "-" +
                                                      ::testing::UnitTest::GetInstance()->current_test_info()->name());
        MakeEngine();
    }
    void TearDown() override {
        // The engine goes before its folder, so nothing it might write while closing lands in a
        // path already deleted.
        engine.reset();
        std::error_code ec;
        std::filesystem::remove_all(data, ec);
    }
    // An engine of its own for each arena: the choice is the engine's.
    void MakeEngine() {
        // Without this reset, make_unique would construct the new engine while the old one was
        // still alive, and destroy the old one only afterwards.
        engine.reset();
        engine = std::make_unique<eng::Engine>();
        eng::Resources::SetRoot(kAssets);
        eng::DataFolder::Set(data);
    }
    static nlohmann::json Arena() {
        auto loaded = eng::Resources::LoadJson(ArenaResource());
        // A fatal ASSERT needs a function returning void, so a failed load is recorded here and
        // the caller carries on with whatever value came back.
        EXPECT_TRUE(loaded) << loaded.error;
        return loaded.value;
    }
    // poolSize counts one side's units, hence the factor 2: a pool of 100 on each side shares the
    // floor among 200 units.
    static float AreaPerUnit(const nlohmann::json& a) {
        return a["floor"]["width"].get<float>() * a["floor"]["height"].get<float>() /
               (2.0f * a["unit"]["poolSize"].get<float>());
    }
};

// Each stress arena "units-N" is built from its data without a complaint,
// pools N units in all on a floor that gives every unit the shipped area,
// spawns them on the floor, and shows the whole floor.
TEST_F(ArenaCatalogTest, EveryStressArenaIsBuiltWithTheShippedAreaPerUnit) {
    const std::vector<std::string> names = ArenaNames();
    // The order matters as well as the content: the loop below takes index 0 to be the shipped
    // arena and skips it.
    ASSERT_EQ(names, (std::vector<std::string>{"standard", "units-50", "units-200", "units-500", "units-1000"}));
    std::string error;
    ASSERT_TRUE(SelectArena("standard", error)) << error;
    EXPECT_EQ(ArenaResource(), "arena");
    const float shippedArea = AreaPerUnit(Arena());

    for (std::size_t n = 1; n < names.size(); ++n) {
        const std::string& name = names[n];
        ASSERT_TRUE(SelectArena(name, error)) << name << ": " << error;
        EXPECT_EQ(ArenaResource(), "arenas/" + name);
        // Held by value, so it outlives the engine reset below and can still be compared with the
        // running session.
        const nlohmann::json a = Arena();
        // "units-200" gives 200. A name without a number after the dash, or without a dash, such
        // as "standard", would make stoi throw.
        const int units = std::stoi(name.substr(name.find('-') + 1));
        EXPECT_NEAR(AreaPerUnit(a), shippedArea, 0.01f * shippedArea) << name;

        engine.reset();  // the arena is played in a session of its own
        // Declared outside the session's block, so messages logged while the session shuts down
        // are counted too.
        ba_test::LogCapture errors(eng::LogType::Error), warnings(eng::LogType::Warning);
        {
            GameSession session({.seed = 1, .scratchPrefix = "ba-arenas", .assetsDir = kAssets, .arena = name});
            ASSERT_TRUE(session.StartScenes()) << name << ": " << session.error();
            session.engine().Step();
            int pooled = 0;
            const float x0 = a["floor"]["x"], z0 = a["floor"]["z"], w = a["floor"]["width"], h = a["floor"]["height"];
            for (auto& s : LevelManager::INS->spawners) {
                pooled += static_cast<int>(s->characterPool.size());
                // The extents are used as half sizes around the spawner's position; height is not
                // checked.
                const eng::Vec3 p = s->transform().position(), e = s->spawnBounds.extents;
                EXPECT_TRUE(p.x - e.x >= x0 && p.x + e.x <= x0 + w && p.z - e.z >= z0 && p.z + e.z <= z0 + h)
                    << name << ": the spawn box lies on the floor";
            }
            EXPECT_EQ(pooled, units) << name;
            // The camera frames the floor as the shipped camera frames its own.
            const eng::Camera* cam = eng::Camera::main();
            ASSERT_NE(cam, nullptr);
            for (float x : {x0, x0 + w})
                for (float z : {z0, z0 + h}) {
                    // Viewport coordinates run from 0 to 1 across the screen. The z test is needed
                    // because a point behind the camera can also project into that range. With all
                    // four corners in view, the rectangle between them is too.
                    const eng::Vec3 v = cam->WorldToViewportPoint({x, a["floor"]["y"].get<float>(), z});
                    EXPECT_TRUE(v.z > 0 && v.x >= 0 && v.x <= 1 && v.y >= 0 && v.y <= 1)
                        << name << ": floor corner " << x << ", " << z << " is off screen";
                }
        }
        EXPECT_EQ(errors.count(), 0) << name << ": " << (errors.lines.empty() ? "" : errors.lines[0]);
        EXPECT_EQ(warnings.count(), 0) << name << ": " << (warnings.lines.empty() ? "" : warnings.lines[0]);
        // The next round's SelectArena needs an engine again, now that the session and its own
        // engine are gone.
        MakeEngine();
        EXPECT_EQ(ArenaResource(), "arena") << "a fresh engine builds the shipped arena";
    }
}

TEST_F(ArenaCatalogTest, AnUnknownNameIsRefusedWithTheKnownNames) {
    std::string error;
    ASSERT_TRUE(SelectArena("units-200", error));
    // The last entry is the resource path of a known arena: the path form is refused, only the
    // bare name counts.
    for (const char* bad : {"moon", "", "../arena", "arenas/units-200"}) {
        EXPECT_FALSE(SelectArena(bad, error)) << bad;
        EXPECT_NE(error.find(std::string("unknown arena \"") + bad + "\""), std::string::npos) << error;
        EXPECT_NE(error.find("standard units-50 units-200 units-500 units-1000"), std::string::npos) << error;
    }
    EXPECT_EQ(ArenaResource(), "arenas/units-200") << "the arena chosen before stays";
}

}  // namespace
}  // namespace ba::test
