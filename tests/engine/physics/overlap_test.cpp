#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <random>
#include <vector>

#include "engine/physics/physics_world.h"

namespace {

using eng::Collider;
using eng::PhysicsWorld;
using eng::Quat;
using eng::Vec3;

class Overlap : public ::testing::Test {
protected:
    PhysicsWorld world;
    std::array<Collider*, 8> buf{};
    int Sphere(Vec3 c, float r, eng::LayerMask mask = eng::kAllLayers) { return world.OverlapSphere(c, r, buf, mask); }
    int Box(Vec3 c, Vec3 h, Quat q = {}, eng::LayerMask mask = eng::kAllLayers) {
        return world.OverlapBox(c, h, buf, mask, q);
    }
};

// A sphere query at the origin of radius 1 against each shape placed at a
// distance that just touches, or just misses.
TEST_F(Overlap, SphereQueryAgainstEachShape) {
    struct Case {
        const char* name;
        Collider* c;
        bool hit;
    };
    const Case cases[] = {
        {"sphere touching", world.AddSphere({1.5f, 0, 0}, 0.5f), true},
        {"sphere apart", world.AddSphere({-1.6f, 0, 0}, 0.5f), false},
        // Capsule of radius 0.5 standing at z = 1.45: its core passes within 1.45 of the centre.
        {"capsule side", world.AddCapsule({0, 0, 1.45f}, 0.5f, 4.0f), true},
        {"capsule above", world.AddCapsule({0, 3.6f, -0.1f}, 0.5f, 2.0f), false},
        {"box face", world.AddBox({0, 0, -1.9f}, {1, 1, 1}), true},
        // Box corner at (0.8, 0.8) from the centre: distance 1.13 > 1.
        {"box corner apart", world.AddBox({1.8f, 0, 1.8f}, {1, 1, 1}), false},
    };
    for (const Case& c : cases) {
        for (const Case& other : cases) other.c->SetEnabled(&other == &c);
        EXPECT_EQ(Sphere({0, 0, 0}, 1.0f), c.hit ? 1 : 0) << c.name;
    }
}

TEST_F(Overlap, BoxQueryAgainstEachShapeWithRotation) {
    Quat turned = Quat::Euler(0, 45, 0);
    struct Case {
        const char* name;
        Collider* c;
        Quat q;
        bool hit;
    };
    const Case cases[] = {
        // A unit box turned 45 degrees reaches 1.414 along x.
        {"sphere near turned corner", world.AddSphere({1.8f, 0, 0}, 0.45f), turned, true},
        {"sphere near flat face", world.AddSphere({1.8f, 0, 0}, 0.45f), {}, false},
        {"capsule lying across", world.AddCapsule({0, 1.4f, 0}, 0.5f, 3.0f, 0), {}, true},
        {"box touching faces", world.AddBox({2, 0, 0}, {1, 1, 1}), {}, true},
        {"box beyond turned corner", world.AddBox({2.5f, 0, 0}, {1, 1, 1}), turned, false},
    };
    for (const Case& c : cases) {
        for (const Case& other : cases) other.c->SetEnabled(&other == &c);
        EXPECT_EQ(Box({0, 0, 0}, {1, 1, 1}, c.q), c.hit ? 1 : 0) << c.name;
    }
}

TEST_F(Overlap, MaskAndEnabledFilterResults) {
    Collider* a = world.AddSphere({0, 0, 0}, 1, 1);
    Collider* b = world.AddSphere({0, 0, 0}, 1, 2);
    EXPECT_EQ(Sphere({}, 1, eng::MaskOfLayer(1)), 1);
    EXPECT_EQ(buf[0], a);
    EXPECT_EQ(Sphere({}, 1, eng::MaskOfLayer(2)), 1);
    EXPECT_EQ(buf[0], b);
    EXPECT_EQ(Sphere({}, 1, 0), 0);
    b->SetEnabled(false);
    EXPECT_EQ(Sphere({}, 1), 1);
    a->SetLayer(5);
    EXPECT_EQ(Sphere({}, 1, eng::MaskOfLayer(1)), 0);
}

TEST_F(Overlap, FullBufferReturnsItsSizeAndTheRestComesAfter) {
    std::vector<Collider*> all;
    for (int i = 0; i < 20; ++i) all.push_back(world.AddSphere({0.01f * i, 0, 0}, 0.5f));
    std::array<Collider*, 8> small{};
    std::array<Collider*, 9> guard{};  // the 9th slot must never be written
    std::span<Collider*> eight(guard.data(), 8);
    EXPECT_EQ(world.OverlapSphere({}, 1, eight), 8);
    EXPECT_EQ(guard[8], nullptr);
    std::vector<Collider*> seen;
    eng::ColliderId after = 0;
    for (int round = 0; round < 5; ++round) {
        int n = world.OverlapSphere({}, 1, small, eng::kAllLayers, after);
        if (n == 0) break;
        seen.insert(seen.end(), small.begin(), small.begin() + n);
        after = small[static_cast<std::size_t>(n - 1)]->id();
    }
    EXPECT_EQ(seen, all);  // creation order, each once
    EXPECT_EQ(world.OverlapSphere({}, 1, std::span<Collider*>{}), 0);
}

TEST_F(Overlap, OrderIsCreationOrderEvenWhenSlotsAreReused) {
    Collider* a = world.AddSphere({}, 1);
    Collider* b = world.AddSphere({}, 1);
    world.Remove(a);
    Collider* c = world.AddSphere({}, 1);  // takes a's slot, but is newer than b
    ASSERT_EQ(Sphere({}, 1), 2);
    EXPECT_EQ(buf[0], b);
    EXPECT_EQ(buf[1], c);
    EXPECT_EQ(world.colliderCount(), 2);
}

// A small world is scanned whole; far-away bystanders grow it until the
// grid answers, which must find the same.
TEST(OverlapWorld, MovingAcrossCellsAndHugeCollidersAreFound) {
    for (int bystanders : {0, 60}) {
        PhysicsWorld world;
        for (int i = 0; i < bystanders; ++i) world.AddSphere({2000.0f + 3.0f * static_cast<float>(i), 0, 2000}, 0.5f);
        std::array<Collider*, 8> buf{};
        Collider* mover = world.AddSphere({0, 0, 0}, 0.5f);
        Collider* floor = world.AddBox({0, -2, 0}, {500, 0.5f, 500});  // far more cells than the grid keeps
        mover->SetPosition({37, 0, -81});
        EXPECT_EQ(world.OverlapSphere({0, 0, 0}, 0.6f, buf), 0) << bystanders;
        ASSERT_EQ(world.OverlapSphere({37, 0, -81}, 0.6f, buf), 1) << bystanders;
        EXPECT_EQ(buf[0], mover);
        ASSERT_EQ(world.OverlapSphere({300, -2, 300}, 0.6f, buf), 1) << bystanders;
        EXPECT_EQ(buf[0], floor);
    }
}

TEST_F(Overlap, BadQueriesFindNothing) {
    world.AddSphere({}, 1);
    EXPECT_EQ(Sphere({}, -1), 0);
    EXPECT_EQ(Box({}, {1, -1, 1}), 0);
    EXPECT_EQ(Sphere({std::nanf(""), 0, 0}, 1), 0);
}

// The grid must give exactly what a scan of every collider gives.
TEST(OverlapGrid, MatchesBruteForceOnARandomWorld) {
    PhysicsWorld grid;
    PhysicsWorld::Settings s;
    s.useGrid = false;
    PhysicsWorld brute(s);
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> pos(-60, 60), size(0.1f, 3.0f), ang(0, 360);
    std::vector<std::pair<Collider*, Collider*>> pairs;
    for (int i = 0; i < 600; ++i) {
        Vec3 p{pos(rng), pos(rng) * 0.05f, pos(rng)};
        Quat q = Quat::Euler(ang(rng), ang(rng), ang(rng));
        float r = size(rng);
        int layer = i % 3;
        switch (i % 3) {
            case 0: pairs.push_back({grid.AddSphere(p, r, layer), brute.AddSphere(p, r, layer)}); break;
            case 1:
                pairs.push_back(
                    {grid.AddCapsule(p, r * 0.5f, r * 3, layer), brute.AddCapsule(p, r * 0.5f, r * 3, layer)});
                pairs.back().first->SetRotation(q);
                pairs.back().second->SetRotation(q);
                break;
            default:
                pairs.push_back(
                    {grid.AddBox(p, {r, r * 0.5f, r * 2}, layer, q), brute.AddBox(p, {r, r * 0.5f, r * 2}, layer, q)});
        }
    }
    std::array<Collider*, 64> a{}, b{};
    for (int i = 0; i < 300; ++i) {
        if (i % 10 == 0) {  // move some colliders between queries
            auto& [g, f] = pairs[static_cast<std::size_t>(i)];
            Vec3 p{pos(rng), 0, pos(rng)};
            g->SetPosition(p);
            f->SetPosition(p);
        }
        Vec3 c{pos(rng), 0, pos(rng)};
        float r = size(rng) * 3;
        Quat q = Quat::Euler(0, ang(rng), 0);
        eng::LayerMask mask = (i % 4 == 0) ? 0b101u : eng::kAllLayers;
        int n = i % 2 ? grid.OverlapSphere(c, r, a, mask) : grid.OverlapBox(c, {r, r, r * 0.5f}, a, mask, q);
        int m = i % 2 ? brute.OverlapSphere(c, r, b, mask) : brute.OverlapBox(c, {r, r, r * 0.5f}, b, mask, q);
        ASSERT_EQ(n, m) << "query " << i;
        for (int k = 0; k < n; ++k)
            EXPECT_EQ(a[static_cast<std::size_t>(k)]->id(), b[static_cast<std::size_t>(k)]->id());
    }
}

// Crowded cells and a tiny hash table: buckets overflow their inline room
// and cells share buckets; colliders shuffle about, leave and come back.
TEST(OverlapGrid, CrowdedSharedBucketsStayExactThroughChanges) {
    PhysicsWorld::Settings gs;
    gs.cellSize = 1.0f;
    gs.bucketCount = 64;  // the sphere walks its 36 cells, the wide box every bucket
    PhysicsWorld grid(gs);
    PhysicsWorld::Settings bs;
    bs.useGrid = false;
    PhysicsWorld brute(bs);
    std::mt19937 rng(5);
    std::uniform_real_distribution<float> pos(-6, 6), jiggle(-0.05f, 0.05f);
    std::vector<std::pair<Collider*, Collider*>> pairs;
    for (int i = 0; i < 300; ++i) {
        Vec3 p{pos(rng), 0, pos(rng)};
        pairs.push_back({grid.AddSphere(p, 0.3f), brute.AddSphere(p, 0.3f)});
    }
    std::array<Collider*, 400> a{}, b{};
    for (int step = 0; step < 60; ++step) {
        for (std::size_t i = 0; i < pairs.size(); ++i) {
            auto& [g, f] = pairs[i];
            if (!g) continue;
            Vec3 p = g->position() + Vec3{jiggle(rng), 0, jiggle(rng)};
            g->SetPosition(p);
            f->SetPosition(p);
            if ((i + static_cast<std::size_t>(step)) % 37 == 0) {
                g->SetEnabled(!g->enabled());
                f->SetEnabled(g->enabled());
            }
        }
        if (step % 10 == 9) {  // some leave for good, new ones arrive
            auto& [g, f] = pairs[static_cast<std::size_t>(step) * 3];
            grid.Remove(g);
            brute.Remove(f);
            Vec3 p{pos(rng), 0, pos(rng)};
            g = grid.AddSphere(p, 0.3f);
            f = brute.AddSphere(p, 0.3f);
        }
        Vec3 c{pos(rng), 0, pos(rng)};
        int n = grid.OverlapSphere(c, 2.5f, a);
        ASSERT_EQ(n, brute.OverlapSphere(c, 2.5f, b)) << "step " << step;
        for (int k = 0; k < n; ++k)
            ASSERT_EQ(a[static_cast<std::size_t>(k)]->id(), b[static_cast<std::size_t>(k)]->id());
        int m = grid.OverlapBox(c, {8, 1, 8}, a);  // nearly everything
        ASSERT_EQ(m, brute.OverlapBox(c, {8, 1, 8}, b)) << "step " << step;
    }
}

// A hundred colliders piled in one cell fill its bucket's inline room and
// several spill chunks; as they leave one by one, out of order, and come
// back, every query still finds exactly the pile.
TEST(OverlapGrid, APileInOneCellSpillsOverChunksAndGivesThemBack) {
    PhysicsWorld world;
    std::mt19937 rng(11);
    std::uniform_real_distribution<float> near(1.2f, 2.8f);  // inside the cell [0, 4) both ways
    std::vector<Collider*> pile;
    for (int i = 0; i < 100; ++i) pile.push_back(world.AddSphere({near(rng), 0, near(rng)}, 0.1f));
    std::array<Collider*, 128> buf{};
    auto found = [&] { return world.OverlapBox({2, 0, 2}, {2, 1, 2}, buf); };
    ASSERT_EQ(found(), 100);
    std::shuffle(pile.begin(), pile.end(), rng);
    for (int i = 0; i < 100; ++i) {
        if (i % 3 == 0) pile[static_cast<std::size_t>(i)]->SetEnabled(false);
        else world.Remove(pile[static_cast<std::size_t>(i)]);
        ASSERT_EQ(found(), 99 - i) << "after " << i + 1 << " left";
    }
    for (int i = 0; i < 100; i += 3) pile[static_cast<std::size_t>(i)]->SetEnabled(true);
    for (int i = 0; i < 60; ++i) world.AddSphere({near(rng), 0, near(rng)}, 0.1f);
    EXPECT_EQ(found(), 34 + 60);
}

}  // namespace
