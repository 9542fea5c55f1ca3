/*
 * Checks an axis-aligned box: which points it contains, and how it grows to take in a point or
 * another box.
 */
#include <gtest/gtest.h>

#include "engine/core/bounds.h"

namespace {

using eng::Bounds;
using eng::Vec3;

TEST(Bounds, ContainsIncludesFacesAndExcludesOutside) {
    // The second triple is half the size, so the box spans 0..2, 1..3 and 2..4.
    Bounds b{{1, 2, 3}, {1, 1, 1}};
    struct Case {
        Vec3 p;
        bool inside;
    };
    const Case cases[] = {
        {{1, 2, 3}, true},      {{2, 3, 4}, true},      {{0, 1, 2}, true},
        {{2.01f, 2, 3}, false}, {{1, 0.99f, 3}, false}, {{1, 2, 4.5f}, false},
    };
    for (const Case& c : cases) EXPECT_EQ(b.Contains(c.p), c.inside) << c.p.x << "," << c.p.y << "," << c.p.z;
}

TEST(Bounds, EncapsulateGrowsAndMovesTheCentre) {
    Bounds b = Bounds::FromCenterSize({0, 0, 0}, {2, 2, 2});
    // On x the span -1..1 becomes -1..3, hence size 4 and centre 1.
    b.Encapsulate(Vec3{3, 0, 0});
    EXPECT_EQ(b.size(), (Vec3{4, 2, 2}));
    EXPECT_EQ(b.center, (Vec3{1, 0, 0}));
    b.Encapsulate(Vec3{0, 0, 0});  // already inside: unchanged
    EXPECT_EQ(b.size(), (Vec3{4, 2, 2}));
    b.Encapsulate(Bounds{{0, 5, 0}, {1, 1, 1}});
    EXPECT_EQ(b.max().y, 6.0f);
    EXPECT_EQ(b.min().y, -1.0f);
}

}  // namespace
