#pragma once
// The real arena scene on a fresh engine, with an empty user-interface scene
// unless a test asks for more, a fresh data folder and a scripted input.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "engine/core/data_folder.h"
#include "engine/core/engine.h"
#include "engine/core/random.h"
#include "engine/core/resources.h"
#include "engine/core/scene.h"
#include "engine/input/input.h"
#include "engine/input/scripted_input_source.h"
#include "engine/physics/physics.h"
#include "src/match/buff_area.h"
#include "src/match/character.h"
#include "src/match/character_spawner.h"
#include "src/match/level_manager.h"
#include "src/match/nuke_launcher.h"
#include "src/match/opp_input_manager.h"
#include "src/match/team_base.h"
#include "src/saver/save_manager.h"
#include "src/scenes/arena_scene.h"

namespace ba::test {

class ArenaTest : public ::testing::Test {
protected:
    std::filesystem::path dir;
    std::unique_ptr<eng::Engine> engine;
    eng::ScriptedInputSource input;

    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        dir = std::filesystem::temp_directory_path() /
              (std::string("ba-match-") + info->test_suite_name() + "-" + info->name());
        std::filesystem::remove_all(dir);
        eng::DataFolder::Set(dir);
        eng::Resources::SetRoot(std::filesystem::path(BA_SOURCE_DIR) / "assets");
        SetArenaResource("arena");
        engine = std::make_unique<eng::Engine>();
        eng::Random::Seed(11);
        eng::Input::Attach(*engine, &input);
        SaveManager::Init();
        eng::SceneManager::Register(0, "Arena", BuildArenaScene);
        eng::SceneManager::Register(1, "UI", [](eng::Scene&) {});
    }
    void TearDown() override {
        eng::Input::Detach();
        engine.reset();
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }

    void LoadArena() {
        eng::SceneManager::LoadSceneNow(0);
        engine->Step();
        ASSERT_TRUE(LevelManager::INS) << "the arena has no match controller";
    }
    LevelManager& Level() { return *LevelManager::INS; }
    CharacterSpawner& Spawner(Team t) { return *Level().spawners[static_cast<std::size_t>(ToInt(t))]; }
    void RunFor(float seconds) { engine->RunFor(seconds); }

    int UnitsInPlay(Team t) {
        int n = 0;
        for (auto& u : Spawner(t).characterPool)
            if (u && u->gameObject().activeSelf() && !u->IsDead() && !u->OnBase()) ++n;
        return n;
    }
};

}  // namespace ba::test
