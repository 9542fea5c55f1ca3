/*
 * Checks PhysicsWorld::Raycast: which collider it reports, at what distance and point, and when it
 * reports a miss. The first tests use small scenes whose answers can be worked out by hand,
 * including very distant colliders and rays that start inside a shape. The last test fires random
 * rays into two worlds with the same contents, one with the grid and one without, and requires the
 * same answers from both.
 */
#include <gtest/gtest.h>

#include <random>

#include "engine/physics/physics_world.h"

namespace {

using eng::Collider;
using eng::PhysicsWorld;
using eng::RaycastHit;
using eng::Vec3;

// The farther box is added first, so taking the first collider created would fail. The sphere's
// front is at 10 - 1 = 9 and the box's at 20 - 1 = 19.
TEST(Raycast, HitsTheNearestColliderWithPointAndNormal) {
    PhysicsWorld world;
    Collider* far = world.AddBox({0, 0, 20}, {1, 1, 1});
    Collider* near = world.AddSphere({0, 0, 10}, 1);
    RaycastHit hit;
    ASSERT_TRUE(world.Raycast({0, 0, 0}, {0, 0, 1}, hit));
    EXPECT_EQ(hit.collider, near);
    EXPECT_NEAR(hit.distance, 9.0f, 1e-4f);
    EXPECT_NEAR(hit.point.z, 9.0f, 1e-4f);
    EXPECT_NEAR(hit.normal.z, -1.0f, 1e-4f);
    near->SetEnabled(false);
    // With a direction of length 5, the hit point must still be in world units, at z = 19.
    ASSERT_TRUE(world.Raycast({0, 0, 0}, {0, 0, 5}, hit));  // direction need not be unit
    EXPECT_EQ(hit.collider, far);
    EXPECT_NEAR(hit.point.z, 19.0f, 1e-4f);
}

TEST(Raycast, UnlimitedLengthFromACameraDownOntoAFloor) {
    PhysicsWorld world;
    int floorLayer = 3;
    Collider* floor = world.AddBox({0, -0.5f, 0}, {20, 0.5f, 30}, floorLayer);
    world.AddSphere({0, 1, 0}, 0.5f, 1);  // a unit in the way, on another layer
    world.AddSphere({5000, 0, 8000}, 1, floorLayer);
    RaycastHit hit;
    // The ray falls at 45 degrees from (0, 30, -30) and meets the floor's top, y = -0.5 + 0.5 = 0,
    // at the origin.
    ASSERT_TRUE(world.Raycast({0, 30, -30}, Vec3{0, -30, 30}, hit, INFINITY, eng::MaskOfLayer(floorLayer)));
    EXPECT_EQ(hit.collider, floor);
    EXPECT_NEAR(hit.point.x, 0, 1e-3f);
    EXPECT_NEAR(hit.point.y, 0, 1e-3f);
    EXPECT_NEAR(hit.point.z, 0, 1e-3f);
    // This ray drops just 1 m over about 9434 m, so it is still near y = 1 when it clears the
    // floor's edge and goes on to the distant sphere.
    ASSERT_TRUE(world.Raycast({0, 1, 0}, Vec3{5000, -1, 8000}, hit, INFINITY, eng::MaskOfLayer(floorLayer)));
    EXPECT_GT(hit.distance, 9000.0f);
}

TEST(Raycast, FarAwayCollidersAndLongWalksStayExact) {
    PhysicsWorld world;  // cells of 4 m: a walk from one end to the other would cross millions
    Collider* nearOne = world.AddSphere({0, 0, 0}, 1);
    Collider* farOne = world.AddSphere({1e7f, 0, 1e7f}, 10);  // in the grid, beyond its clamped cells
    RaycastHit hit;
    ASSERT_TRUE(world.Raycast({-10, 0, -10}, {1, 0, 1}, hit));
    EXPECT_EQ(hit.collider, nearOne);
    // Takes the near sphere out of the way, so the same ray has to carry on to the one about
    // 14,000 km off.
    nearOne->SetEnabled(false);
    ASSERT_TRUE(world.Raycast({-10, 0, -10}, {1, 0, 1}, hit));
    EXPECT_EQ(hit.collider, farOne);
    EXPECT_FALSE(world.Raycast({-10, 0, -10}, {-1, 0, 1}, hit));
    // Across a grid stretched to 1e12 m: answered at once, not cell by cell.
    world.AddSphere({1e12f, 0, 1e12f}, 10);
    // At x = 1e7 this ray is only near z = 5e6, so it passes wide of both enabled spheres and must
    // end as a miss.
    EXPECT_FALSE(world.Raycast({-10, 0, -10}, {1, 0, 0.5f}, hit));
}

TEST(Raycast, MissesAreReported) {
    PhysicsWorld world;
    world.AddSphere({0, 0, 10}, 1);
    world.AddCapsule({3, 0, 0}, 0.5f, 2);
    RaycastHit hit;
    struct Case {
        const char* name;
        Vec3 o, d;
        float max;
        eng::LayerMask mask;
    };
    // The sphere's front is at z = 9, just past the 8.5 limit of "too short". The diagonal ray
    // passes the capsule's axis at 5 / 1.414 = 3.5 m, well outside its 0.5 radius.
    const Case cases[] = {
        {"pointing away", {0, 0, 0}, {0, 0, -1}, INFINITY, eng::kAllLayers},
        {"too short", {0, 0, 0}, {0, 0, 1}, 8.5f, eng::kAllLayers},
        {"other layer", {0, 0, 0}, {0, 0, 1}, INFINITY, eng::MaskOfLayer(4)},
        {"zero direction", {0, 0, 0}, {0, 0, 0}, INFINITY, eng::kAllLayers},
        {"starting inside", {0, 0, 10}, {0, 0, 1}, INFINITY, eng::kAllLayers},
        {"passing by the capsule", {3, 0, -5}, {1, 0, 1}, INFINITY, eng::kAllLayers},
    };
    for (const Case& c : cases) EXPECT_FALSE(world.Raycast(c.o, c.d, hit, c.max, c.mask)) << c.name;
}

// As in the engines players know: the collider a ray starts in is not
// reported, so a ray cast from inside a unit finds what lies beyond it.
TEST(Raycast, ARayStartingInsideAColliderPassesItAndHitsWhatIsBeyond) {
    PhysicsWorld world;
    Collider* capsule = world.AddCapsule({0, 0, 0}, 0.5f, 3);  // core from y -1 to 1
    Collider* sphere = world.AddSphere({5, 0, 0}, 1);
    Collider* box = world.AddBox({-5, 0, 0}, {1, 1, 1});
    // Wide enough to stand behind each origin below, so a ray along +z that ignores its own
    // collider must end here.
    Collider* wall = world.AddBox({0, 0, 20}, {30, 30, 1});
    struct Case {
        const char* name;
        Vec3 origin;
    };
    // The top cap origin lies above the core's end at y = 1, about 0.32 from it and so within the
    // 0.5 radius. The surface origin is exactly 0.5 away and counts as inside.
    const Case cases[] = {
        {"capsule, middle of its core", {0, 0, 0}},
        {"capsule, inside its top cap", {0, 1.3f, 0.1f}},
        {"capsule, on its surface", {0, 0, -0.5f}},
        {"sphere", {5.5f, 0, 0}},
        {"box", {-5, 0.5f, 0.5f}},
    };
    for (const Case& c : cases) {
        RaycastHit hit;
        ASSERT_TRUE(world.Raycast(c.origin, {0, 0, 1}, hit)) << c.name;
        EXPECT_EQ(hit.collider, wall) << c.name;
    }
    RaycastHit hit;
    ASSERT_TRUE(world.Raycast({0, 0, -3}, {0, 0, 1}, hit)) << "from outside, the capsule is hit";
    EXPECT_EQ(hit.collider, capsule);
    EXPECT_NEAR(hit.distance, 2.5f, 1e-4f);
    (void)sphere;
    (void)box;
}

// Small cells make colliders span many cells and rays cross hundreds of them.
class RaycastGrid : public ::testing::TestWithParam<float> {};
// Runs the comparison once per cell size. A sphere of radius 2 is 4 m wide, so it spans about
// eight cells each way at 0.5 but at most a few at 4.
INSTANTIATE_TEST_SUITE_P(CellSizes, RaycastGrid, ::testing::Values(0.5f, 4.0f));

TEST_P(RaycastGrid, WalkMatchesBruteForce) {
    PhysicsWorld::Settings gs;
    gs.cellSize = GetParam();
    PhysicsWorld grid(gs);
    PhysicsWorld::Settings s;
    s.useGrid = false;
    PhysicsWorld brute(s);
    // The fixed seed repeats the same scene on each run, so a reported ray number can be looked up
    // again.
    std::mt19937 rng(11);
    std::uniform_real_distribution<float> pos(-50, 50), size(0.2f, 2.0f), unit(-1, 1);
    for (int i = 0; i < 400; ++i) {
        Vec3 p{pos(rng), unit(rng) * 2, pos(rng)};
        float r = size(rng);
        // Both worlds get the same shapes in the same order, which is what lets ids be compared
        // between them later.
        if (i % 3 == 0) {
            grid.AddSphere(p, r);
            brute.AddSphere(p, r);
        } else if (i % 3 == 1) {
            grid.AddCapsule(p, r * 0.5f, r * 3);
            brute.AddCapsule(p, r * 0.5f, r * 3);
        } else {
            grid.AddBox(p, {r, r, r});
            brute.AddBox(p, {r, r, r});
        }
    }
    int hits = 0;
    for (int i = 0; i < 300; ++i) {
        // Origins reach 75 m out while collider centres stop at 50, so some rays start outside the
        // populated area and have to enter it.
        Vec3 o{pos(rng) * 1.5f, unit(rng) * 3, pos(rng) * 1.5f};
        Vec3 d{unit(rng), unit(rng) * 0.1f, unit(rng)};
        if (i % 50 == 0) d = {0, -1, 0};  // straight down: a single column of cells
        RaycastHit a, b;
        bool ha = grid.Raycast(o, d, a), hb = brute.Raycast(o, d, b);
        ASSERT_EQ(ha, hb) << "ray " << i;
        // After a miss there is no collider to read, so the comparison below is left out.
        if (!ha) continue;
        ++hits;
        EXPECT_EQ(a.collider->id(), b.collider->id()) << "ray " << i;
        EXPECT_FLOAT_EQ(a.distance, b.distance);
    }
    // Two worlds that missed with each ray would also agree, so a fair share of real hits is
    // required.
    EXPECT_GT(hits, 50);
}

}  // namespace
