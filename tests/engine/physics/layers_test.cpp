/*
 * Checks the table that ties layer numbers to names and turns names into bit masks. Layers 0 and 1
 * are named from the start, Add takes the lowest free number after them, and lookups that fail
 * answer with -1, an empty name or an empty mask.
 */
#include <gtest/gtest.h>

#include <cstdio>

#include "engine/core/engine.h"
#include "engine/physics/layers.h"

namespace {

// GoogleTest builds a new fixture for each test, so the test that fills the table cannot starve
// another of free layers.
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
    // An unknown name gives no bits, so a query with this mask matches nothing rather than
    // everything.
    EXPECT_EQ(eng::PhysicsLayers::GetMask("Nope"), 0u);
    EXPECT_EQ(eng::PhysicsLayers::NameToLayer(""), -1);
    EXPECT_EQ(eng::PhysicsLayers::LayerToName(40), "");
    EXPECT_EQ(eng::MaskOfLayer(32), 0u);
    for (int i = 2; i < eng::kLayerCount; ++i) {
        char name[8];  // not "L" + std::to_string(i): GCC 12 warns falsely on that at -O3
        std::snprintf(name, sizeof name, "L%d", i);
        eng::PhysicsLayers::Add(name);
    }
    EXPECT_EQ(eng::PhysicsLayers::Add("OneTooMany"), -1);
}

}  // namespace
