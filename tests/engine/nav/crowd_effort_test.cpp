// The crowd's steering effort by crowd size, and agent parameters sent to the
// crowd only when they change.
#include <gtest/gtest.h>
#include <recastnavigation/DetourCrowd.h>

#include <vector>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/nav/crowd_effort.h"
#include "engine/nav/nav_mesh.h"
#include "engine/nav/nav_mesh_agent.h"
#include "engine/nav/nav_system.h"

namespace {

using eng::CrowdTierFor;

TEST(CrowdEffortTest, TiersFollowTheCrowdWithAMarginOnTheWayBack) {
    struct Case {
        int agents, current, expected;
    } cases[] = {
        {0, 0, 0},    {149, 0, 0},  {150, 0, 1}, {399, 0, 1}, {400, 0, 2}, {799, 0, 2}, {800, 0, 3},
        {1000, 0, 3}, {400, 1, 2},  {140, 1, 1}, {135, 1, 1}, {134, 1, 0}, {370, 2, 2}, {359, 2, 1},
        {100, 2, 0},  {1000, 1, 3}, {720, 3, 3}, {719, 3, 2}, {300, 3, 1},
    };
    for (const Case& k : cases)
        EXPECT_EQ(CrowdTierFor(k.agents, k.current), k.expected) << k.agents << " agents at tier " << k.current;
}

// The quality is the smaller of what the arena asks and the tier's cap. Tier 1 caps it at 2, so 3
// becomes 2 while 1 stays 1; tier 2 caps it at 1, and tier 3 brings it to 0. A tier beyond the
// last, such as 9, counts as the last.
TEST(CrowdEffortTest, ATierNeverSpendsMoreThanTheArenaAsks) {
    struct Case {
        int tier, configured, quality;
        float range;
        bool shortcut;
    } cases[] = {
        {0, 2, 2, 12, true}, {0, 3, 3, 12, true}, {1, 3, 2, 8, true},  {1, 1, 1, 8, true},
        {2, 3, 1, 4, false}, {2, 0, 0, 4, false}, {3, 3, 0, 3, false}, {9, 2, 0, 3, false},
    };
    for (const Case& k : cases) {
        const eng::CrowdEffort e = eng::CrowdEffortOf(k.tier, k.configured);
        EXPECT_EQ(e.avoidanceQuality, k.quality) << "tier " << k.tier << " asked " << k.configured;
        EXPECT_EQ(e.queryRangeRadii, k.range) << "tier " << k.tier;
        EXPECT_EQ(e.visibilityShortcut, k.shortcut) << "tier " << k.tier;
    }
}

// A 100 x 100 floor for crowds of up to 600 agents of radius 0.5.
class CrowdTest : public ::testing::Test {
protected:
    eng::Engine engine;
    std::vector<eng::NavMeshAgent*> agents;

    void SetUp() override {
        eng::NavMeshSettings s;
        s.maxAgents = 600;
        ASSERT_TRUE(eng::NavMesh::Build({0, 0, 100, 100}, 0.0f, {}, s));
    }
    void Grow(int n) {
        while (static_cast<int>(agents.size()) < n) {
            const int i = static_cast<int>(agents.size());
            eng::GameObject* go = eng::GameObject::Create("A");
            go->transform().SetPosition(
                {2.0f + 4.0f * static_cast<float>(i % 24), 0, 2.0f + 4.0f * static_cast<float>(i / 24)});
            agents.push_back(go->AddComponent<eng::NavMeshAgent>());
        }
    }
    static const dtCrowdAgentParams& Sent(const eng::NavMeshAgent* a) {
        return eng::NavSystem::Get().CrowdAgent(a)->params;
    }
};

TEST_F(CrowdTest, EveryAgentGetsTheEffortOfTheCrowdsSize) {
    Grow(10);
    eng::NavMesh::UpdateCrowd(1.0f / 30.0f);
    EXPECT_EQ(Sent(agents[0]).obstacleAvoidanceType, 2) << "the arena's own quality";
    // 12 radii of 0.5 each.
    EXPECT_FLOAT_EQ(Sent(agents[0]).collisionQueryRange, 6.0f);
    Grow(450);
    eng::NavMesh::UpdateCrowd(1.0f / 30.0f);
    // The first agent joined while the crowd was small and the last when it was large; both must
    // end with tier 2, which is quality 1 and 4 radii, or 2.0.
    for (const eng::NavMeshAgent* a : {agents.front(), agents.back()}) {
        EXPECT_EQ(Sent(a).obstacleAvoidanceType, 1);
        EXPECT_TRUE(Sent(a).updateFlags & DT_CROWD_OBSTACLE_AVOIDANCE);
        EXPECT_FALSE(Sent(a).updateFlags & DT_CROWD_OPTIMIZE_VIS);
        EXPECT_FLOAT_EQ(Sent(a).collisionQueryRange, 2.0f);
    }
    // Disabled agents no longer count. The 100 that remain are below 135, so the crowd drops from
    // tier 2 to tier 0 in one update.
    for (int i = 100; i < 450; ++i) agents[static_cast<std::size_t>(i)]->SetEnabled(false);
    eng::NavMesh::UpdateCrowd(1.0f / 30.0f);
    EXPECT_EQ(Sent(agents[0]).obstacleAvoidanceType, 2) << "back to the arena's quality for 100 agents";
    EXPECT_FLOAT_EQ(Sent(agents[0]).collisionQueryRange, 6.0f);
    EXPECT_TRUE(Sent(agents[0]).updateFlags & DT_CROWD_OPTIMIZE_VIS);
}

TEST_F(CrowdTest, ParametersAreSentOnlyWhenAFieldChanges) {
    Grow(2);
    eng::NavMeshAgent* a = agents[0];
    // The first update sends the parameters once, so the mark below is set on a settled agent.
    eng::NavMesh::UpdateCrowd(1.0f / 30.0f);
    // Marked behind the agent's back: a frame that sent the parameters again would overwrite it.
    const_cast<dtCrowdAgentParams&>(Sent(a)).separationWeight = 7.0f;
    eng::NavMesh::UpdateCrowd(1.0f / 30.0f);
    EXPECT_EQ(Sent(a).separationWeight, 7.0f) << "nothing changed: nothing sent";
    a->speed = 1.25f;
    eng::NavMesh::UpdateCrowd(1.0f / 30.0f);
    // The new speed arrives with the next update and needs no other call.
    EXPECT_EQ(Sent(a).maxSpeed, 1.25f);
    EXPECT_EQ(Sent(a).separationWeight, 2.0f) << "a change sends them all";
    // The other agent keeps its own speed.
    EXPECT_EQ(Sent(agents[1]).maxSpeed, 3.5f);
}

}  // namespace
