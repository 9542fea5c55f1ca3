/*
 * Checks axis-aligned bounds, then the naming of physics layers. Bounds are built from a centre
 * and half extents, or from a centre and full size, and must grow to take in points and other
 * bounds. The layer tests run on a fresh engine each and cover the starting names, adding,
 * combining masks and refusals.
 */
#include <gtest/gtest.h>

#include <cstdio>

#include "engine/core/engine.h"
#include "engine/physics/bounds.h"
#include "engine/physics/layers.h"

namespace {

using eng::Bounds;
using eng::Vec3;

TEST(Bounds, ContainsIncludesFacesAndExcludesOutside) {
    // The second vector is half the size, so the box spans x 0 to 2, y 1 to 3 and z 2 to 4.
    Bounds b{{1, 2, 3}, {1, 1, 1}};
    struct Case { Vec3 p; bool inside; };
    // The inside rows are the centre and the two extreme corners; each outside row leaves the box
    // along a single axis.
    const Case cases[] = {
        {{1, 2, 3}, true}, {{2, 3, 4}, true}, {{0, 1, 2}, true},
        {{2.01f, 2, 3}, false}, {{1, 0.99f, 3}, false}, {{1, 2, 4.5f}, false},
    };
    for (const Case& c : cases) EXPECT_EQ(b.Contains(c.p), c.inside) << c.p.x << "," << c.p.y << "," << c.p.z;
}

TEST(Bounds, EncapsulateGrowsAndMovesTheCentre) {
    Bounds b = Bounds::FromCenterSize({0, 0, 0}, {2, 2, 2});
    // x grows from -1..1 to -1..3, giving width 4 and centre 1. These values are exact in float,
    // so plain equality works.
    b.Encapsulate(Vec3{3, 0, 0});
    EXPECT_EQ(b.size(), (Vec3{4, 2, 2}));
    EXPECT_EQ(b.center, (Vec3{1, 0, 0}));
    b.Encapsulate(Vec3{0, 0, 0});  // already inside: unchanged
    EXPECT_EQ(b.size(), (Vec3{4, 2, 2}));
    // This one spans y 4 to 6; joined with -1..1 the result runs from -1 to 6, including the gap
    // between them.
    b.Encapsulate(Bounds{{0, 5, 0}, {1, 1, 1}});
    EXPECT_EQ(b.max().y, 6.0f);
    EXPECT_EQ(b.min().y, -1.0f);
}

class Layers : public ::testing::Test {
protected:
    eng::Engine engine;  // each engine has its own layer names
};

TEST_F(Layers, DefaultAndCharacterAreNamedFromTheStart) {
    EXPECT_EQ(eng::PhysicsLayers::NameToLayer("Default"), 0);
    EXPECT_EQ(eng::PhysicsLayers::NameToLayer("Character"), eng::kCharacterLayer);
    EXPECT_EQ(eng::PhysicsLayers::GetMask("Character"), eng::MaskOfLayer(eng::kCharacterLayer));
}

TEST_F(Layers, AddNamesFreeLayersAndMasksCombine) {
    int floor = eng::PhysicsLayers::Add("Floor");
    // Layers 0 and 1 already have names, so the first free number is 2.
    EXPECT_EQ(floor, 2);
    EXPECT_EQ(eng::PhysicsLayers::Add("Floor"), floor);  // idempotent
    EXPECT_EQ(eng::PhysicsLayers::LayerToName(floor), "Floor");
    EXPECT_EQ(eng::PhysicsLayers::GetMask({"Floor", "Character"}), (1u << 2) | (1u << 1));
}

TEST_F(Layers, BadInputIsRejected) {
    EXPECT_FALSE(eng::PhysicsLayers::SetLayerName(32, "X"));
    EXPECT_FALSE(eng::PhysicsLayers::SetLayerName(-1, "X"));
    EXPECT_FALSE(eng::PhysicsLayers::SetLayerName(3, ""));
    EXPECT_FALSE(eng::PhysicsLayers::SetLayerName(3, "Character"));  // taken by layer 1
    EXPECT_EQ(eng::PhysicsLayers::GetMask("Nope"), 0u);
    EXPECT_EQ(eng::PhysicsLayers::NameToLayer(""), -1);
    EXPECT_EQ(eng::PhysicsLayers::LayerToName(40), "");
    EXPECT_EQ(eng::MaskOfLayer(32), 0u);
    // Uses up the free layers from 2 on, so that the next Add has nowhere to go and must return
    // -1.
    for (int i = 2; i < eng::kLayerCount; ++i) {
        char name[8];  // not "L" + std::to_string(i): GCC 12 warns falsely on that at -O3
        std::snprintf(name, sizeof name, "L%d", i);
        eng::PhysicsLayers::Add(name);
    }
    EXPECT_EQ(eng::PhysicsLayers::Add("OneTooMany"), -1);
}

}  // namespace
