/*
 * Checks how anchors, pivot, anchored position and size delta become a rectangle on screen, and
 * that this rectangle stays right when something above it changes. Expected rectangles are in
 * screen pixels from the lower-left corner; on the 1080 x 1920 test screen the canvas centre is
 * (540, 960). Many checks read WorldRect() straight after a setter with no frame between, so a
 * cached rectangle has to notice the change by itself. A Step is used where the canvas has work of
 * its own, such as following a new screen size. The remaining tests cover canvas scaling, refused
 * values and canvases nested in one another.
 */
#include "engine/ui/rect_transform.h"

#include "tests/engine/ui/ui_fixture.h"

namespace {

using eng::Rect;
using eng::Vec2;
using eng::Vec3;
using ui_test::UiTest;

class RectTransformTest : public UiTest {};

TEST_F(RectTransformTest, AnchorsPivotAndOffsetsGiveTheScreenRectangle) {
    // The size is the parent's span between the anchors plus sizeDelta; the pivot then sits at the
    // anchor point plus the anchored position. For "moved": x = 540 + 10 - 50 = 500 and y = 960 -
    // 20 - 25 = 915. For "stretched inset": the width is 1080 - 40 = 1040, which leaves 20 on each
    // side.
    struct Case {
        const char* name;
        Vec2 anchorMin, anchorMax, pivot, anchored, sizeDelta;
        Rect expected;  // screen pixels
    } cases[] = {
        {"centred", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 50}, {490, 935, 100, 50}},
        {"moved", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {10, -20}, {100, 50}, {500, 915, 100, 50}},
        {"pivot lower-left", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {0, 0}, {100, 50}, {540, 960, 100, 50}},
        {"top-left corner", {0, 1}, {0, 1}, {0, 1}, {20, -30}, {100, 50}, {20, 1840, 100, 50}},
        {"stretched", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}, {0, 0, 1080, 1920}},
        {"stretched inset", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-40, -100}, {20, 50, 1040, 1820}},
        {"bottom bar", {0, 0}, {1, 0}, {0.5f, 0}, {0, 10}, {0, 80}, {0, 10, 1080, 80}},
    };
    for (const Case& c : cases) {
        eng::RectTransform* r = eng::UiBuilder::CreateRect(c.name, root());
        r->SetAnchors(c.anchorMin, c.anchorMax);
        r->SetPivot(c.pivot);
        r->SetSizeDelta(c.sizeDelta);
        r->SetAnchoredPosition(c.anchored);
        Rect w = r->WorldRect();
        EXPECT_NEAR(w.x, c.expected.x, 1e-3) << c.name;
        EXPECT_NEAR(w.y, c.expected.y, 1e-3) << c.name;
        EXPECT_NEAR(w.width, c.expected.width, 1e-3) << c.name;
        EXPECT_NEAR(w.height, c.expected.height, 1e-3) << c.name;
    }
}

TEST_F(RectTransformTest, ChildrenFollowTheirParentsSizeAndPosition) {
    eng::RectTransform* panel = eng::UiBuilder::CreateRect("Panel", root(), {0, 0}, {400, 200});
    eng::RectTransform* corner = eng::UiBuilder::CreateRect("Corner", &panel->transform(), {0, 0}, {10, 10});
    corner->SetAnchors({1, 1}, {1, 1});
    corner->SetPivot({1, 1});
    // The panel's upper-right corner is at (740, 1060). With anchor and pivot both at (1, 1) the
    // child ends there, so it starts 10 lower on each axis.
    EXPECT_EQ(corner->WorldRect(), (Rect{730, 1050, 10, 10}));
    panel->SetSizeDelta({600, 300});  // the corner stays in the corner
    // At 600 x 300 the panel's corner is at (840, 1110); the child moves with it and keeps its
    // size.
    EXPECT_EQ(corner->WorldRect(), (Rect{830, 1100, 10, 10}));
    panel->SetAnchoredPosition({-100, 0});
    EXPECT_EQ(corner->WorldRect(), (Rect{730, 1100, 10, 10}));
}

// A refresh goes down the whole tree: each level is placed in the rectangle
// its parent has after the change, however deep.
TEST_F(RectTransformTest, AResizedPanelMovesTheWholeStretchedTreeBelowIt) {
    eng::RectTransform* outer = eng::UiBuilder::CreateRect("Outer", root());
    outer->SetAnchors({0, 0}, {1, 1});
    outer->SetSizeDelta({-80, -100});
    eng::RectTransform* inner = eng::UiBuilder::CreateRect("Inner", &outer->transform());
    inner->SetAnchors({0, 0}, {1, 1});
    inner->SetSizeDelta({-100, -20});
    eng::RectTransform* corner = eng::UiBuilder::CreateRect("Corner", &inner->transform(), {0, 0}, {10, 10});
    corner->SetAnchors({1, 1}, {1, 1});
    corner->SetPivot({1, 1});
    // Outer is 1000 x 1820 at (40, 50). Inner is 100 narrower and 20 lower than that, centred: 900
    // x 1800 at (90, 60).
    EXPECT_EQ(inner->WorldRect(), (Rect{90, 60, 900, 1800}));
    EXPECT_EQ(corner->WorldRect(), (Rect{980, 1850, 10, 10}));
    outer->SetSizeDelta({-280, -300});
    // Only outer was changed, to 800 x 1620 at (140, 150). Inner must be worked out from that new
    // rectangle before the corner is worked out from inner, or the corner would land at an old
    // position.
    EXPECT_EQ(inner->WorldRect(), (Rect{190, 160, 700, 1600}));
    EXPECT_EQ(corner->WorldRect(), (Rect{880, 1750, 10, 10}));
    engine.Step();  // the canvas's own refresh of its tree agrees
    EXPECT_EQ(corner->WorldRect(), (Rect{880, 1750, 10, 10}));
}

TEST_F(RectTransformTest, ScaleAndRotationComeFromTheTransform) {
    eng::RectTransform* r = eng::UiBuilder::CreateRect("R", root(), {0, 0}, {100, 40});
    r->transform().SetLocalScale({2, 2, 1});
    // Scaling works about the pivot, here the centre: 200 x 80 starting at (540 - 100, 960 - 40).
    EXPECT_EQ(r->WorldRect(), (Rect{440, 920, 200, 80}));
    // 95 is past the unscaled half width of 50 but within the scaled 100, so the hit test has to
    // take the scale into account.
    EXPECT_TRUE(r->ContainsScreenPoint(At(95, 0)));
    r->transform().SetLocalScale({1, 1, 1});
    r->transform().SetEulerAngles({0, 0, 90});  // now 40 wide and 100 tall
    // After the quarter turn the half extents are 20 across and 50 up, so the hit test needs the
    // rotated shape: the original one would give the opposite answer for both points.
    EXPECT_TRUE(r->ContainsScreenPoint(At(0, 45)));
    EXPECT_FALSE(r->ContainsScreenPoint(At(45, 0)));
}

TEST_F(RectTransformTest, ZeroScaleIsNeverHit) {
    eng::RectTransform* r = eng::UiBuilder::CreateRect("R", root(), {0, 0}, {100, 100});
    r->transform().SetLocalScale({0, 0, 0});
    EXPECT_FALSE(r->ContainsScreenPoint(At(0, 0)));
    Vec2 local;
    // A zero scale squeezes the rectangle into a point, and no local position can be worked back
    // from the screen; callers must look at the result before using local.
    EXPECT_FALSE(r->ScreenToLocal(At(0, 0), local));
}

TEST_F(RectTransformTest, WorldPositionAndOffsetsRoundTrip) {
    eng::RectTransform* panel = eng::UiBuilder::CreateRect("Panel", root(), {100, 100}, {400, 400});
    eng::RectTransform* r = eng::UiBuilder::CreateRect("R", &panel->transform(), {0, 0}, {50, 50});
    r->SetAnchors({0, 0}, {0, 0});
    // Places the pivot at a screen position by working backward to the anchored position, which is
    // what the checks below read.
    r->SetPosition({300, 400, 0});
    Vec3 p = r->position();
    EXPECT_NEAR(p.x, 300, 1e-3);
    EXPECT_NEAR(p.y, 400, 1e-3);
    // Panel lower-left is (440, 860) on screen: anchored = (300-440, 400-860).
    EXPECT_NEAR(r->anchoredPosition().x, -140, 1e-3);
    EXPECT_NEAR(r->anchoredPosition().y, -460, 1e-3);

    // The offsets are the rectangle's lower-left and upper-right corners measured from the
    // anchors, so together they fix the size: (110 - 10) x (70 - 20).
    r->SetOffsetMin({10, 20});
    r->SetOffsetMax({110, 70});
    EXPECT_NEAR(r->sizeDelta().x, 100, 1e-3);
    EXPECT_NEAR(r->sizeDelta().y, 50, 1e-3);
    EXPECT_NEAR(r->offsetMin().x, 10, 1e-3);
    EXPECT_NEAR(r->offsetMax().y, 70, 1e-3);
    // The horizontal anchors coincide, so the parent adds nothing to the width; only this axis is
    // set.
    r->SetSizeWithCurrentAnchors(eng::RectTransform::Axis::Horizontal, 30);
    EXPECT_NEAR(r->rect().width, 30, 1e-3);
}

TEST_F(RectTransformTest, ReparentedElementIsPlacedOnTheNextFrame) {
    eng::RectTransform* r = eng::UiBuilder::CreateRect("R", nullptr, {0, 0}, {10, 10});
    // Passing false keeps the local values instead of the place on screen, so the element ends up
    // centred on the canvas: 540 - 5 and 960 - 5.
    r->transform().SetParent(root(), false);
    engine.Step();
    EXPECT_EQ(r->WorldRect(), (Rect{535, 955, 10, 10}));
}

TEST_F(RectTransformTest, CanvasFollowsTheScreenAndItsScaler) {
    eng::Canvas* c = eng::UiBuilder::CreateCanvas("Scaled", {800, 600}, 0);
    using Match = eng::CanvasScaler::ScreenMatchMode;
    // With a match the scale is (w / 800)^(1 - match) x (h / 600)^match. For 1600 x 300 at 0.5
    // that is the square root of 2 x 0.5, which is 1; an ordinary average would give 1.25. Expand
    // on 400 x 600 takes the smaller of 0.5 and 1, which makes the canvas 800 x 1200 units.
    struct Case {
        int w, h;
        float match, scale;
        Match mode = Match::MatchWidthOrHeight;
    } cases[] = {
        {800, 600, 0, 1},
        {1600, 600, 0, 2},
        {1600, 600, 1, 1},
        {1600, 1200, 0.5f, 2},
        {1600, 300, 0.5f, 1},  // a geometric blend of 2 and 0.5
        // Expand: the smaller of the two ratios, whatever the match; the
        // canvas is then at least 800 x 600 units.
        {1600, 600, 0, 1, Match::Expand},
        {800, 1800, 1, 1, Match::Expand},
        {400, 600, 0.5f, 0.5f, Match::Expand},
    };
    for (const Case& k : cases) {
        // One canvas serves the whole table, so match and mode are both set in each round;
        // otherwise a row would inherit them from the one before.
        c->GetComponent<eng::CanvasScaler>()->SetMatchWidthOrHeight(k.match);
        c->GetComponent<eng::CanvasScaler>()->SetScreenMatchMode(k.mode);
        input.SetScreen(k.w, k.h);
        engine.Step();
        EXPECT_NEAR(c->scaleFactor(), k.scale, 1e-4) << k.w << "x" << k.h << " match " << k.match;
        // The world rectangle is in pixels and always covers the screen, while size() is in canvas
        // units, that is, pixels divided by the scale.
        Rect wr = c->rectTransform().WorldRect();
        EXPECT_NEAR(wr.width, k.w, 1e-2);
        EXPECT_NEAR(wr.height, k.h, 1e-2);
        EXPECT_NEAR(c->rectTransform().size().x, k.w / k.scale, 1e-2);
        if (k.mode == Match::Expand) {
            EXPECT_GE(c->rectTransform().size().x, 800 - 1e-2);
            EXPECT_GE(c->rectTransform().size().y, 600 - 1e-2);
        }
    }
    eng::CanvasScaler* s = c->GetComponent<eng::CanvasScaler>();
    s->SetReferenceResolution({0, 600});  // refused with an error
    // The value is refused as a whole: a width of 0 would mean dividing by zero when the scale is
    // worked out, so the previous resolution stays.
    EXPECT_EQ(s->referenceResolution(), (Vec2{800, 600}));
}

}  // namespace

namespace {

TEST_F(RectTransformTest, NonFiniteValuesAreRefused) {
    eng::RectTransform* r = eng::UiBuilder::CreateRect("R", root(), {5, 6}, {10, 10});
    const float nan = std::nanf("");
    r->SetAnchoredPosition({nan, 0});
    r->SetSizeDelta({1, INFINITY});
    r->SetPivot({nan, nan});
    // One bad component rejects the whole vector: the valid 0 and the valid 1 are not stored
    // either, so no NaN or infinity can spread to the rectangles below.
    EXPECT_EQ(r->anchoredPosition(), (Vec2{5, 6}));
    EXPECT_EQ(r->sizeDelta(), (Vec2{10, 10}));
    EXPECT_EQ(r->pivot(), (Vec2{0.5f, 0.5f}));
    eng::RectTransform* child = eng::UiBuilder::CreateRect("C", &r->transform(), {1, 1}, {1, 1});
    r->transform().SetLocalScale({0, 0, 0});
    child->SetPosition({100, 100, 0});  // no inverse through a zero scale
    EXPECT_EQ(child->anchoredPosition(), (Vec2{1, 1}));
}

}  // namespace

namespace {

TEST_F(RectTransformTest, CanvasMovedUnderAnotherIsNoLongerARoot) {
    eng::Canvas* inner = eng::UiBuilder::CreateCanvas("Inner", {1080, 1920});
    EXPECT_EQ(eng::Canvas::ActiveRootCanvases().size(), 2u);
    inner->transform().SetParent(root(), false);
    // The list of root canvases is read after a frame, once the change of parent has been taken
    // in.
    engine.Step();
    // An assertion rather than an expectation, because the next line reads element 0.
    ASSERT_EQ(eng::Canvas::ActiveRootCanvases().size(), 1u);
    EXPECT_EQ(eng::Canvas::ActiveRootCanvases()[0], canvas);
    EXPECT_FALSE(inner->isRootCanvas());
    EXPECT_EQ(inner->rootCanvas(), canvas);
    // Detaching must undo it: the canvas counts as a root again, or it would be missing from the
    // list of roots.
    inner->transform().SetParent(nullptr, false);
    engine.Step();
    EXPECT_EQ(eng::Canvas::ActiveRootCanvases().size(), 2u);
}

}  // namespace

namespace {

// A corner element two levels under a panel in the canvas's upper right: its
// cached rectangle (read before each change) follows every change above it
// at once.
TEST_F(RectTransformTest, CachedRectanglesFollowEveryChangeAboveThem) {
    // Handed to the change functions, which are plain function pointers and so can't capture the
    // rectangles themselves. Corner sits in the lower-left of middle, which fills panel; other is
    // a separate panel to move things under.
    struct Tree {
        eng::RectTransform *panel, *middle, *corner, *other;
    };
    // Panel hangs 20 left of and 30 below the canvas's upper-right corner, so it starts at (1080 -
    // 20 - 400, 1920 - 30 - 200) = (660, 1690), and so does the corner. Under other, whose upper
    // right is (690, 1060), the same sum gives (270, 830). With middle's rectangle gone, the
    // corner sits at the panel's centre, (860, 1790).
    struct Case {
        const char* name;
        void (*change)(Tree&, eng::ScriptedInputSource&, eng::Engine&);
        Rect expected;  // the corner's screen rectangle after it
    } cases[] = {
        {"nothing", [](Tree&, eng::ScriptedInputSource&, eng::Engine&) {}, {660, 1690, 10, 10}},
        {"the panel grows",
         [](Tree& t, eng::ScriptedInputSource&, eng::Engine&) {
             t.panel->SetSizeDelta({600, 300});
         },
         {460, 1590, 10, 10}},
        {"the middle is inset",
         [](Tree& t, eng::ScriptedInputSource&, eng::Engine&) {
             t.middle->SetSizeDelta({-100, -100});
         },
         {710, 1740, 10, 10}},
        {"the middle moves under another panel",
         [](Tree& t, eng::ScriptedInputSource&, eng::Engine&) {
             t.middle->transform().SetParent(&t.other->transform(), false);
         },
         {590, 960, 10, 10}},
        {"the panel moves under the other",
         [](Tree& t, eng::ScriptedInputSource&, eng::Engine&) {
             t.panel->transform().SetParent(&t.other->transform(), false);
         },
         {270, 830, 10, 10}},
        {"the middle loses its rectangle",
         [](Tree& t, eng::ScriptedInputSource&, eng::Engine&) { eng::Object::Destroy(t.middle); },
         {860, 1790, 10, 10}},
        {"the screen gets shorter",
         [](Tree&, eng::ScriptedInputSource& in, eng::Engine& e) {
             in.SetScreen(1080, 1000);
             e.Step();
         },
         {660, 770, 10, 10}},
    };
    for (const Case& k : cases) {
        Tree t;
        t.panel = eng::UiBuilder::CreateRect("Panel", root(), {-20, -30}, {400, 200});
        t.panel->SetAnchors({1, 1}, {1, 1});
        t.panel->SetPivot({1, 1});
        t.other = eng::UiBuilder::CreateRect("Other", root(), {100, 50}, {100, 100});
        t.middle = eng::UiBuilder::CreateRect("Middle", &t.panel->transform());
        t.middle->Stretch();
        t.corner = eng::UiBuilder::CreateRect("Corner", &t.middle->transform(), {0, 0}, {10, 10});
        t.corner->SetAnchors({0, 0}, {0, 0});
        t.corner->SetPivot({0, 0});
        // This read fills the cache that the change must then make out of date, and it also shows
        // that the previous round was cleaned up properly.
        ASSERT_EQ(t.corner->WorldRect(), (Rect{660, 1690, 10, 10}));
        k.change(t, input, engine);
        if (t.corner->parentRect() != t.middle) t.corner->RefreshLayout();  // placed without a parent rectangle
        EXPECT_EQ(t.corner->WorldRect(), k.expected) << k.name;
        // Middle and corner are below one of these two in each case, so they go with them.
        for (auto* r : {t.panel, t.other}) eng::Object::Destroy(&r->gameObject());
        // The last case shortens the screen; the starting rectangle above holds only at 1080 x
        // 1920.
        input.SetScreen(1080, 1920);
        engine.Step();
    }
}

}  // namespace
