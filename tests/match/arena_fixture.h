#pragma once
// The real arena scene on a fresh engine, with an empty user-interface scene
// unless a test asks for more, a fresh data folder and a scripted input.
#include <gtest/gtest.h>

#include <algorithm>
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
#include "engine/nav/nav_mesh_agent.h"
#include "engine/physics/physics.h"
#include "src/match/buff_area.h"
#include "src/match/character.h"
#include "src/match/character_spawner.h"
#include "src/match/level_manager.h"
#include "src/match/nuke_launcher.h"
#include "src/match/opp_input_manager.h"
#include "src/match/target_finder.h"
#include "src/match/team_base.h"
#include "src/profile/player_stats.h"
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
        // A parameterised test's names hold '/': one folder, not a tree of them
        // whose upper levels TearDown would leave behind.
        std::string name = std::string("ba-match-") + info->test_suite_name() + "-" + info->name();
        std::replace(name.begin(), name.end(), '/', '-');
        dir = std::filesystem::temp_directory_path() / name;
        std::filesystem::remove_all(dir);
        engine = std::make_unique<eng::Engine>();
        eng::DataFolder::Set(dir);
        eng::Resources::SetRoot(std::filesystem::path(BA_SOURCE_DIR) / "assets");
        eng::Random::Seed(11);
        eng::Input::Attach(*engine, &input);
        SaveManager::Init();
        eng::SceneManager::Register(0, "Arena", BuildArenaScene);
        eng::SceneManager::Register(1, "UI", [](eng::Scene&) {});
    }
    void TearDown() override {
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

    // Puts pool unit `index` of a team at pos, lets it grow in and pins it
    // there (its agent off), as if it had walked there.
    Character* Place(Team t, int index, eng::Vec3 pos) {
        CharacterSpawner& sp = Spawner(t);
        Character* u = sp.characterPool[static_cast<std::size_t>(index)].get();
        u->gameObject().SetActive(true);
        u->countedBack = false;
        u->Init(pos, {}, sp.enemyBase.get(), t, &sp.charData[0]);
        return u;
    }
    // Lets placed units grow in (0.25 s), then pins every placed unit.
    void GrowAndPin() {
        RunFor(0.3f);
        for (int t = 0; t < 2; ++t)
            for (auto& u : Spawner(static_cast<Team>(t)).characterPool)
                if (u && u->gameObject().activeSelf() && u->Agent()) u->Agent()->SetEnabled(false);
    }
    void Pin(Character* u, eng::Vec3 pos) {
        if (u->Agent()) u->Agent()->SetEnabled(false);
        u->MyTransform().SetPosition(pos);
    }

    int UnitsInPlay(Team t) {
        int n = 0;
        for (auto& u : Spawner(t).characterPool)
            if (u && u->gameObject().activeSelf() && !u->IsDead() && !u->OnBase()) ++n;
        return n;
    }
};

}  // namespace ba::test
