#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/nav/nav_mesh.h"
#include "engine/nav/nav_mesh_agent.h"
#include "tests/common/log_capture.h"

namespace {

using eng::GameObject;
using eng::NavMesh;
using eng::NavMeshAgent;
using eng::Vec3;

// Measures in the ground plane, so a difference in height between an agent and its goal does not
// count.
float Flat(Vec3 a, Vec3 b) { return std::hypot(a.x - b.x, a.z - b.z); }

// A 20 x 30 arena from (-10, -15) to (10, 15) with a wall across its middle.
class Nav : public ::testing::Test {
protected:
    eng::Engine engine;
    const eng::Rect floor{-10, -15, 20, 30};
    // Given as centre and half sizes: -2 ± 6 makes x -8 to 4, and 0 ± 1 makes z -1 to 1. That
    // leaves a gap of 2 on the left and 6 on the right, before the agent's radius is taken off.
    const std::array<eng::NavObstacle, 1> wall{eng::NavObstacle{{-2, 1, 0}, {6, 1, 1}}};

    void SetUp() override { ASSERT_TRUE(NavMesh::Build(floor, 0.0f, wall)); }

    // The position is set before the component is added, because the agent takes its place on the
    // mesh at that moment.
    NavMeshAgent* Agent(Vec3 at, float stopping = 0.0f) {
        GameObject* go = GameObject::Create("Agent");
        go->transform().SetPosition(at);
        auto* a = go->AddComponent<NavMeshAgent>();
        a->stoppingDistance = stopping;
        return a;
    }
    void Run(float seconds) { engine.RunFor(seconds); }
};

TEST_F(Nav, AgentCrossesTheArenaAroundTheWallAndStopsWithinStoppingDistance) {
    NavMeshAgent* a = Agent({-2, 0, -12}, 1.5f);
    ASSERT_TRUE(a->isOnNavMesh());
    const Vec3 goal{-2, 0, 12};
    ASSERT_TRUE(a->SetDestination(goal));
    bool crossedWall = false;
    // The path is watched at each step, since a walk through the wall would not show in the final
    // position.
    for (int frame = 0; frame < 30 * 30; ++frame) {
        engine.Step();
        Vec3 p = a->transform().position();
        // Never through the wall's footprint (x -8..4, z -1..1).
        if (p.x > -8.0f && p.x < 4.0f && std::fabs(p.z) < 1.0f) crossedWall = true;
    }
    EXPECT_FALSE(crossedWall);
    Vec3 end = a->transform().position();
    EXPECT_LE(Flat(end, goal), 1.5f);
    EXPECT_GT(Flat(end, goal), 0.3f);  // it stopped short rather than walking on to the point
    EXPECT_LT(a->velocity().Length(), 0.01f);
    // The agent's own position and the transform must agree exactly, not just nearly.
    EXPECT_EQ(a->nextPosition(), end);
    Run(1.0f);
    EXPECT_EQ(a->transform().position(), end);  // stays stopped
}

TEST_F(Nav, TwoAgentsWalkingAtEachOtherDoNotOverlap) {
    // x 7 is clear of the wall's end at 4, so both walk the same straight line and meet head-on.
    NavMeshAgent* a = Agent({7, 0, -10});
    NavMeshAgent* b = Agent({7, 0, 10});
    ASSERT_TRUE(a->SetDestination({7, 0, 10}));
    ASSERT_TRUE(b->SetDestination({7, 0, -10}));
    float closest = 1e9f;
    for (int frame = 0; frame < 30 * 12; ++frame) {
        engine.Step();
        // The smallest distance of the whole walk is kept, for by the end the two are far apart
        // again.
        closest = std::min(closest, Flat(a->transform().position(), b->transform().position()));
    }
    EXPECT_GT(closest, 0.85f);  // radii 0.5 + 0.5, a little give
    EXPECT_LT(Flat(a->transform().position(), {7, 0, 10}), 0.5f);
    EXPECT_LT(Flat(b->transform().position(), {7, 0, -10}), 0.5f);
}

TEST_F(Nav, AgentsSentToOnePointEndApart) {
    std::vector<NavMeshAgent*> agents;
    // The starts are 2 apart, at x -6, -4, -2 and 0, so nobody overlaps to begin with.
    for (int i = 0; i < 4; ++i) agents.push_back(Agent({-6.0f + 2.0f * i, 0, -10}));
    for (NavMeshAgent* a : agents) ASSERT_TRUE(a->SetDestination({5, 0, 10}));
    Run(12.0f);
    // Compares each pair once. Only one agent fits on the goal; 0.8 allows some give on the two
    // radii of 0.5.
    for (std::size_t i = 0; i < agents.size(); ++i)
        for (std::size_t j = i + 1; j < agents.size(); ++j)
            EXPECT_GT(Flat(agents[i]->transform().position(), agents[j]->transform().position()), 0.8f);
}

TEST_F(Nav, DisabledAgentDoesNotMoveAndRefusesDestinations) {
    NavMeshAgent* a = Agent({5, 0, -10});
    a->SetEnabled(false);
    EXPECT_FALSE(a->isOnNavMesh());
    ba_test::LogCapture errors;
    EXPECT_FALSE(a->SetDestination({5, 0, 10}));
    EXPECT_FALSE(a->SetDestination({5, 0, 10}));
    EXPECT_EQ(errors.count(), 1);  // reported once, not every frame
    Run(2.0f);
    EXPECT_EQ(a->transform().position(), (Vec3{5, 0, -10}));
    // Disabling mid-walk freezes it where it is; enabling again drops the old path.
    a->SetEnabled(true);
    ASSERT_TRUE(a->SetDestination({5, 0, 10}));
    Run(1.0f);
    a->SetEnabled(false);
    Vec3 frozen = a->transform().position();
    // Proves that it was really walking, as the freeze would otherwise show nothing.
    EXPECT_GT(frozen.z, -9.0f);
    Run(1.0f);
    EXPECT_EQ(a->transform().position(), frozen);
    a->SetEnabled(true);
    EXPECT_FALSE(a->hasPath());
    Run(1.0f);
    // The agent is placed on the mesh anew when enabled, so a small shift is allowed, but no
    // walking on.
    EXPECT_LT(Flat(a->transform().position(), frozen), 0.05f);
}

TEST_F(Nav, StoppedAgentHoldsAndResumesWhenCleared) {
    NavMeshAgent* a = Agent({5, 0, -10});
    ASSERT_TRUE(a->SetDestination({5, 0, 10}));
    Run(1.0f);
    a->isStopped = true;
    Run(1.0f);  // brakes
    Vec3 held = a->transform().position();
    Run(1.0f);
    EXPECT_LT(Flat(a->transform().position(), held), 0.01f);
    EXPECT_TRUE(a->isStopped);
    // A stop keeps the destination, unlike disabling, so the walk goes on without another
    // SetDestination.
    a->isStopped = false;
    Run(8.0f);
    EXPECT_LT(Flat(a->transform().position(), {5, 0, 10}), 0.5f);
}

TEST_F(Nav, SpeedAndRotationFollowTheFields) {
    NavMeshAgent* a = Agent({5, 0, -10});
    a->speed = 2.0f;
    // High enough to reach full speed almost at once. Two seconds at speed 2 cover about 4 of the
    // 20 units, which leaves well over 10.
    a->acceleration = 100.0f;
    ASSERT_TRUE(a->SetDestination({5, 0, 10}));
    Run(2.0f);
    EXPECT_NEAR(a->velocity().Length(), 2.0f, 0.1f);
    EXPECT_GT(a->transform().forward().z, 0.9f);  // turned to face +z
    EXPECT_GT(a->remainingDistance(), 10.0f);
}

TEST_F(Nav, NonFiniteInputIsRefused) {
    ba_test::LogCapture errors;
    NavMeshAgent* a = Agent({5, 0, -10});
    EXPECT_FALSE(a->SetDestination({NAN, 0, 0}));
    EXPECT_FALSE(a->SetDestination({500, 0, 500}));  // failing again, retried each frame: logged once
    EXPECT_FALSE(a->Warp({0, INFINITY, 0}));
    a->speed = NAN;  // falls back to standing still
    // A good destination is accepted after refused ones, so a refusal does not spoil the agent.
    ASSERT_TRUE(a->SetDestination({5, 0, 10}));
    Run(1.0f);
    Vec3 p = a->transform().position();
    // A speed that is not a number would spread into the position if it reached the crowd's
    // arithmetic.
    EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.z));
    Vec3 hit;
    EXPECT_FALSE(NavMesh::SamplePosition({NAN, 0, 0}, 1, hit));
    NavMeshAgent* lost = Agent({NAN, 0, 0});
    EXPECT_FALSE(lost->isOnNavMesh());
    // The two refused destinations share one report, so everything else here adds two.
    EXPECT_EQ(errors.count(), 3);
}

TEST_F(Nav, RebuildKeepsEnabledAgentsOnTheMesh) {
    NavMeshAgent* a = Agent({5, 0, -10});
    // Takes the agent off the mesh but leaves it enabled, which is why the next Build picks it up
    // without any call on the agent.
    NavMesh::Clear();
    EXPECT_FALSE(a->isOnNavMesh());
    EXPECT_EQ(NavMesh::activeAgentCount(), 0);
    ASSERT_TRUE(NavMesh::Build(floor, 0.0f));
    EXPECT_TRUE(a->isOnNavMesh());
    EXPECT_EQ(NavMesh::activeAgentCount(), 1);
}

TEST_F(Nav, SamplePositionFindsTheMeshOutsideObstacles) {
    Vec3 hit;
    ASSERT_TRUE(NavMesh::SamplePosition({0, 0, 0.2f}, 3.0f, hit));  // inside the wall
    EXPECT_GE(std::fabs(hit.z), 1.0f);                              // pushed out of the footprint
    EXPECT_FALSE(NavMesh::SamplePosition({50, 0, 50}, 2.0f, hit));
}

TEST(NavBuild, BadInputLeavesNoMesh) {
    eng::Engine engine;
    ba_test::LogCapture errors;
    // A floor of zero width.
    EXPECT_FALSE(NavMesh::Build({0, 0, 0, 10}));
    EXPECT_FALSE(NavMesh::IsBuilt());
    eng::NavMeshSettings s;
    s.maxAgents = 0;
    EXPECT_FALSE(NavMesh::Build({0, 0, 10, 10}, 0.0f, {}, s));
    // A floor covered by an obstacle has nothing left to walk on.
    std::array<eng::NavObstacle, 1> cover{eng::NavObstacle{{5, 0, 5}, {6, 1, 6}}};
    // The obstacle spans -1 to 11 both ways, beyond the floor's 0 to 10.
    EXPECT_FALSE(NavMesh::Build({0, 0, 10, 10}, 0.0f, cover));
    EXPECT_FALSE(NavMesh::Build({0, 0, 1e30f, 1e30f}));  // too many cells, refused before any is made
    std::array<eng::NavObstacle, 1> broken{eng::NavObstacle{{NAN, 0, 5}, {1, 1, 1}}};
    EXPECT_TRUE(NavMesh::Build({0, 0, 10, 10}, 0.0f, broken));  // the bad obstacle is left out
    // The last build succeeded, so its mesh has to go before the sample below can fail.
    NavMesh::Clear();
    // The four refused builds and the obstacle that was left out, which is reported although its
    // build succeeds.
    EXPECT_EQ(errors.count(), 5);
    Vec3 hit;
    EXPECT_FALSE(NavMesh::SamplePosition({5, 0, 5}, 1, hit));
}

TEST(NavBuild, CrowdCapacityIsEnforced) {
    eng::Engine engine;
    eng::NavMeshSettings s;
    s.maxAgents = 2;
    ASSERT_TRUE(NavMesh::Build({0, 0, 10, 10}, 0.0f, {}, s));
    std::vector<NavMeshAgent*> agents;
    ba_test::LogCapture errors;
    for (int i = 0; i < 3; ++i) {
        GameObject* go = GameObject::Create("A");
        go->transform().SetPosition({2.0f + 2.0f * i, 0, 5});
        agents.push_back(go->AddComponent<NavMeshAgent>());
    }
    EXPECT_TRUE(agents[0]->isOnNavMesh());
    EXPECT_TRUE(agents[1]->isOnNavMesh());
    // The agent is created and stays enabled; it just has no place in the crowd of two.
    EXPECT_FALSE(agents[2]->isOnNavMesh());
    EXPECT_EQ(errors.count(), 1);
    agents[0]->SetEnabled(false);  // frees a place
    agents[2]->SetEnabled(false);
    // Enabling is what makes an agent ask for a place, so it is switched off and on once one is
    // free.
    agents[2]->SetEnabled(true);
    EXPECT_TRUE(agents[2]->isOnNavMesh());
}

}  // namespace
