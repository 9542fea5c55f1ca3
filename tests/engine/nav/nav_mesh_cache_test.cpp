#include <gtest/gtest.h>

#include <array>
#include <thread>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/nav/nav_mesh.h"
#include "engine/nav/nav_mesh_agent.h"
#include "engine/nav/nav_mesh_cache.h"
#include "engine/nav/nav_system.h"

namespace {

using eng::NavMesh;
using eng::Vec3;

const eng::Rect kFloor{-10, -15, 20, 30};
const std::array<eng::NavObstacle, 1> kWall{eng::NavObstacle{{-2, 1, 0}, {6, 1, 1}}};

// Where an agent stands after walking around the wall, in an engine of its own.
Vec3 WalkAroundTheWall(const eng::NavMeshSettings& settings) {
    eng::Engine engine;
    EXPECT_TRUE(NavMesh::Build(kFloor, 0.0f, kWall, settings));
    eng::GameObject* go = eng::GameObject::Create("Agent");
    go->transform().SetPosition({0, 0, -8});
    auto* agent = go->AddComponent<eng::NavMeshAgent>();
    agent->SetDestination({0, 0, 8});
    engine.RunFor(6.0f);
    return go->transform().position();
}

TEST(NavMeshCache, EnginesOfEveryThreadShareOneMeshForTheSameInputsAndWalkAlike) {
    const eng::NavMeshSettings settings;
    const eng::SharedNavMesh first = eng::SharedNavMeshFor(kFloor, 0.0f, kWall, settings);
    ASSERT_TRUE(first);
    const int hitsBefore = eng::SharedNavMeshHits();
    {
        eng::Engine engine;
        ASSERT_TRUE(NavMesh::Build(kFloor, 0.0f, kWall, settings));
        EXPECT_EQ(eng::NavSystem::Get().mesh, first) << "the same inputs: the mesh already built";
        EXPECT_EQ(eng::SharedNavMeshHits(), hitsBefore + 1);
        eng::Engine other;
        ASSERT_TRUE(NavMesh::Build(kFloor, 0.0f, kWall, settings));
        EXPECT_EQ(eng::NavSystem::Get().mesh, first);
        EXPECT_NE(eng::NavSystem::Get().crowd, nullptr);
    }
    // What the build reads makes another mesh; what only the crowd reads does not.
    eng::NavMeshSettings wider = settings;
    wider.agentRadius = 0.8f;
    EXPECT_NE(eng::SharedNavMeshFor(kFloor, 0.0f, kWall, wider), first);
    EXPECT_NE(eng::SharedNavMeshFor({-10, -15, 20, 31}, 0.0f, kWall, settings), first);
    const std::array<eng::NavObstacle, 1> turned{eng::NavObstacle{{-2, 1, 0}, {6, 1, 1}, 30.0f}};
    EXPECT_NE(eng::SharedNavMeshFor(kFloor, 0.0f, turned, settings), first);
    eng::NavMeshSettings crowd = settings;
    crowd.maxAgents = 200;
    crowd.avoidanceQuality = 0;
    EXPECT_EQ(eng::SharedNavMeshFor(kFloor, 0.0f, kWall, crowd), first);

    // Agents on eight threads at once, each engine with its own query and
    // crowd on the shared mesh, walk exactly as one alone does.
    const Vec3 alone = WalkAroundTheWall(settings);
    EXPECT_GT(alone.z, 6.0f) << "the agent got around the wall";
    std::vector<Vec3> ends(8);
    std::vector<std::thread> threads;
    for (std::size_t i = 0; i < ends.size(); ++i)
        threads.emplace_back([&ends, i, &settings] { ends[i] = WalkAroundTheWall(settings); });
    for (std::thread& t : threads) t.join();
    for (const Vec3& end : ends) {
        EXPECT_EQ(end.x, alone.x);
        EXPECT_EQ(end.z, alone.z);
    }
}

}  // namespace
