// Layout groups, content fitting, scroll views and UI tweens.
#include "engine/ui/layout.h"

#include "tests/engine/ui/ui_fixture.h"

namespace {

using eng::Rect;
using eng::Vec2;
using ui_test::UiTest;

// Builds panels and items centred on their parents and reads results back in the top-down
// coordinates in which layouts are described. ForceRebuildLayoutImmediate makes positions readable
// at once; the fitter test relies on the frame's own rebuild instead.
class LayoutTest : public UiTest {
protected:
    eng::RectTransform* Panel(Vec2 size) { return eng::UiBuilder::CreateRect("Panel", root(), {0, 0}, size); }
    eng::RectTransform* Item(eng::RectTransform* parent, Vec2 size) {
        return eng::UiBuilder::CreateRect("Item", &parent->transform(), {0, 0}, size);
    }
    // The child's rectangle relative to the panel's upper-left corner, y downward.
    static Rect InPanel(const eng::RectTransform& panel, const eng::RectTransform& child) {
        // World rectangles start at the lower-left with y upward, so the distance from the top is
        // the difference of the upper edges. A 300 x 500 panel centred on the screen has its top
        // at 1210; a child with its top at 1190 gets y = 20.
        Rect p = panel.WorldRect(), c = child.WorldRect();
        return {c.x - p.x, (p.y + p.height) - (c.y + c.height), c.width, c.height};
    }
};

TEST_F(LayoutTest, VerticalGroupStacksChildrenWithPaddingAndSpacing) {
    eng::RectTransform* panel = Panel({300, 500});
    auto* g = panel->gameObject().AddComponent<eng::VerticalLayoutGroup>();
    // Left, right, top, bottom: the children start at x = 10, y = 20.
    g->padding = {10, 10, 20, 0};
    g->spacing = 5;
    // With expansion off the children keep their own sizes and sit exactly one spacing apart,
    // whatever room the panel has left.
    g->childForceExpandHeight = false;
    g->childForceExpandWidth = false;
    eng::RectTransform* a = Item(panel, {100, 40});
    eng::RectTransform* b = Item(panel, {50, 60});
    eng::RectTransform* skipped = Item(panel, {10, 10});
    skipped->gameObject().AddComponent<eng::LayoutElement>()->ignoreLayout = true;
    eng::RectTransform* c = Item(panel, {100, 40});
    c->gameObject().SetActive(false);  // inactive children take no room
    eng::LayoutRebuilder::ForceRebuildLayoutImmediate(*panel);
    EXPECT_EQ(InPanel(*panel, *a), (Rect{10, 20, 100, 40}));
    // 20 of padding, 40 for the first child and 5 of spacing put the second at 65. Neither the
    // ignored nor the inactive child adds height or a gap.
    EXPECT_EQ(InPanel(*panel, *b), (Rect{10, 65, 50, 60}));
    // Index 1 is the vertical axis. Counting the ignored child would add its 10 and another
    // spacing of 5.
    EXPECT_FLOAT_EQ(g->totals().preferred[1], 20 + 40 + 5 + 60);

    g->childAlignment = eng::TextAnchor::UpperCenter;
    g->childControlWidth = true;
    g->childForceExpandWidth = true;
    eng::LayoutRebuilder::ForceRebuildLayoutImmediate(*panel);
    // 300 less 10 of padding on each side leaves 280. A child that fills the inner width has no
    // slack, so centring doesn't move it off x = 10.
    EXPECT_EQ(InPanel(*panel, *a), (Rect{10, 20, 280, 40}));  // stretched across the inner width
}

TEST_F(LayoutTest, HorizontalGroupSharesSurplusByFlexibleWeight) {
    eng::RectTransform* panel = Panel({400, 100});
    auto* g = panel->gameObject().AddComponent<eng::HorizontalLayoutGroup>();
    // With controlled sizes the group sets the width and height itself, so the items can start at
    // 0 x 0 and take their widths from their LayoutElements.
    g->childControlWidth = true;
    g->childControlHeight = true;
    g->childForceExpandWidth = false;
    eng::RectTransform* a = Item(panel, {0, 0});
    eng::RectTransform* b = Item(panel, {0, 0});
    auto* ea = a->gameObject().AddComponent<eng::LayoutElement>();
    ea->preferredWidth = 100;
    ea->flexibleWidth = 1;
    auto* eb = b->gameObject().AddComponent<eng::LayoutElement>();
    eb->preferredWidth = 100;
    eb->flexibleWidth = 3;
    eng::LayoutRebuilder::ForceRebuildLayoutImmediate(*panel);
    // 200 of surplus split 1:3.
    EXPECT_EQ(InPanel(*panel, *a), (Rect{0, 0, 150, 100}));
    // The preferred widths use 200 of 400. The weights 1 and 3 split the rest into 50 and 150,
    // giving widths of 150 and 250, the second starting where the first ends. Neither asks for a
    // height; both are stretched to the panel's 100.
    EXPECT_EQ(InPanel(*panel, *b), (Rect{150, 0, 250, 100}));
}

TEST_F(LayoutTest, GridFillsRowsOfAFixedColumnCount) {
    eng::RectTransform* panel = Panel({400, 400});
    auto* g = panel->gameObject().AddComponent<eng::GridLayoutGroup>();
    g->cellSize = {100, 50};
    g->spacing = {10, 20};
    g->constraint = eng::GridLayoutGroup::Constraint::FixedColumnCount;
    g->constraintCount = 3;
    std::vector<eng::RectTransform*> items;
    // Five items in three columns make two rows, the second only partly filled. Their own 1 x 1
    // size is replaced by the cell size.
    for (int i = 0; i < 5; ++i) items.push_back(Item(panel, {1, 1}));
    eng::LayoutRebuilder::ForceRebuildLayoutImmediate(*panel);
    EXPECT_EQ(InPanel(*panel, *items[0]), (Rect{0, 0, 100, 50}));
    // The third column starts after two cells and two gaps: 2 x (100 + 10) = 220. The fourth item
    // wraps to a row at 50 + 20 = 70.
    EXPECT_EQ(InPanel(*panel, *items[2]), (Rect{220, 0, 100, 50}));
    EXPECT_EQ(InPanel(*panel, *items[3]), (Rect{0, 70, 100, 50}));
    EXPECT_FLOAT_EQ(g->totals().preferred[1], 50 + 20 + 50);
}

TEST_F(LayoutTest, FitterSizesAListToItsRowsAndRebuildsEachFrame) {
    eng::RectTransform* list = Panel({300, 10});
    // The pivot on the top edge keeps that edge in place as the fitter changes the height, so the
    // list grows downward.
    list->SetPivot({0.5f, 1});
    auto* g = list->gameObject().AddComponent<eng::VerticalLayoutGroup>();
    g->childForceExpandHeight = false;
    auto* fit = list->gameObject().AddComponent<eng::ContentSizeFitter>();
    fit->verticalFit = eng::ContentSizeFitter::FitMode::PreferredSize;
    Item(list, {300, 30});
    Item(list, {300, 30});
    engine.Step();
    // The group adds up its rows, 2 x 30, and the fitter turns that preferred height into the
    // list's own, replacing the 10 it was created with.
    EXPECT_FLOAT_EQ(list->rect().height, 60);
    Item(list, {300, 30});
    engine.Step();  // no explicit rebuild: the layout root rebuilds every frame
    EXPECT_FLOAT_EQ(list->rect().height, 90);
}

TEST_F(LayoutTest, TextReportsItsPreferredSizeToTheLayout) {
    eng::RectTransform* row = Panel({500, 10});
    auto* g = row->gameObject().AddComponent<eng::HorizontalLayoutGroup>();
    g->childControlWidth = true;
    // Expansion would hand the text the row's unused width and hide its preferred size.
    g->childForceExpandWidth = false;
    eng::Text* t = eng::UiBuilder::CreateText("T", &row->transform(), {0, 0}, {1, 1}, "<b>abcd</b>", 20);
    eng::LayoutRebuilder::ForceRebuildLayoutImmediate(*row);
    // Four visible characters at 0.55 x 20 make 44. Counting the tags would make it eleven
    // characters, or 121.
    EXPECT_NEAR(t->rectTransform().rect().width, 4 * 0.55f * 20, 1e-3);  // the tags take no room
}

// With the estimate of 0.55 em per character: 10 characters at 20 are 110 wide.
TEST_F(LayoutTest, BestFitShrinksALineTooWideForItsRectangleDownToItsMinimum) {
    // A minimum of 0 turns best fit off. Otherwise the size given is the upper limit and the
    // minimum the lower one: 55 of room against a line of 110 asks for size 10, which a minimum of
    // 14 overrides.
    struct Case {
        float width;
        int minimum;
        int shown;
    } cases[] = {
        {200, 8, 20},  // fits: the size it was given
        {55, 8, 10},   // half the room: half the size
        {55, 14, 14},  // never below the minimum (it runs over then)
        {55, 0, 20},   // best fit off
    };
    for (const Case& c : cases) {
        eng::Text* t = eng::UiBuilder::CreateText("T", root(), {0, 0}, {c.width, 30}, "WWWWWWWWWW", 20);
        t->SetBestFit(c.minimum);
        EXPECT_EQ(t->shownFontSize(), c.shown) << c.width << " wide, minimum " << c.minimum;
        EXPECT_EQ(t->baseStyle().size, c.shown) << "the drawn runs take the shown size";
        // The text may be wider than its rectangle only when the minimum, or best fit being off,
        // forces it: at size 14 the line is 77 wide in 55. The small margin is for float rounding.
        EXPECT_LE(t->preferredSize().x, std::max(c.width, 0.55f * 10 * static_cast<float>(c.shown)) + 1e-3f);
    }
    eng::Text* name = eng::UiBuilder::CreateText("Name", root(), {0, 0}, {110, 30}, "WWWWWWWWWW", 20);
    name->SetBestFit(4);
    EXPECT_EQ(name->shownFontSize(), 20);
    name->SetText("WWWWWWWWWWWWWWWWWWWW");  // twice as long: worked out again
    // Twenty characters at size 20 need 220 and have 110, so the size halves.
    EXPECT_EQ(name->shownFontSize(), 10);
    name->SetBestFit(14);  // a new minimum: worked out again
    EXPECT_EQ(name->shownFontSize(), 14);
    // The minimum has to come down again, or the last check below would stop at 14 instead of
    // reaching 11.
    name->SetBestFit(4);
    name->SetText("<b>WWWWWWWWWW</b>");  // the tags take no room...
    EXPECT_EQ(name->shownFontSize(), 20);
    name->SetSupportRichText(false);  // ...until they are shown as text: 17 characters in 110
    // Sizes are whole and rounded down: 17 characters at 12 need 112.2, too much for 110, while at
    // 11 they need 102.85.
    EXPECT_EQ(name->shownFontSize(), 11);
}

// A 400-high view over content 1400 high, which leaves 1000 to scroll. The content hangs from the
// view's top edge, so its anchored y is the distance scrolled: 0 at the top, 1000 at the bottom.
class ScrollTest : public UiTest {
protected:
    void SetUp() override {
        // root() belongs to the base fixture, so its setup has to run before anything is built on
        // the canvas.
        UiTest::SetUp();
        view = eng::UiBuilder::CreateImage("View", root(), {0, 0}, {400, 400});
        scroll = view->gameObject().AddComponent<eng::ScrollRect>();
        content = eng::UiBuilder::CreateRect("Content", &view->transform(), {0, 0}, {400, 1400});
        content->SetAnchors({0, 1}, {1, 1});
        content->SetPivot({0.5f, 1});
        // The anchors now stretch across the view, so x is an amount added to the view's width and
        // 0 gives 400. The vertical anchors coincide, so y is still the full height.
        content->SetSizeDelta({0, 1400});
        scroll->SetContent(content);
        scroll->horizontal = false;
        // Off, so that content stands still once a drag ends; the flick test turns it on for
        // itself.
        scroll->inertia = false;
    }
    eng::Image* view = nullptr;
    eng::ScrollRect* scroll = nullptr;
    eng::RectTransform* content = nullptr;
};

TEST_F(ScrollTest, NormalizedPositionMapsTopToOneAndBottomToZero) {
    EXPECT_NEAR(scroll->verticalNormalizedPosition(), 1, 1e-4);  // content hangs from the top
    scroll->SetVerticalNormalizedPosition(0);
    // The anchored y is (1 - position) x 1000: 0 gives 1000 and 0.5 gives 500.
    EXPECT_NEAR(content->anchoredPosition().y, 1000, 1e-3);
    EXPECT_NEAR(scroll->verticalNormalizedPosition(), 0, 1e-4);
    scroll->SetVerticalNormalizedPosition(0.5f);
    EXPECT_NEAR(content->anchoredPosition().y, 500, 1e-3);
    scroll->SetVerticalNormalizedPosition(7);  // clamped
    EXPECT_NEAR(scroll->verticalNormalizedPosition(), 1, 1e-4);
    EXPECT_EQ(scroll->horizontalNormalizedPosition(), 0);  // no hidden width
}

TEST_F(ScrollTest, ClampedDragStopsAtTheEdges) {
    scroll->movementType = eng::ScrollRect::MovementType::Clamped;
    input.BeginTouch(0, At(0, 0));
    engine.Step();
    input.MoveTouch(0, At(0, -300));  // pulling the top further down: already at the edge
    engine.Step();
    EXPECT_NEAR(content->anchoredPosition().y, 0, 1e-3);
    // Far more than the 1000 there is to scroll, and beyond the screen's upper edge: the drag goes
    // on following the finger there, and the content stops at its bottom.
    input.MoveTouch(0, At(0, 2000));
    engine.Step();
    EXPECT_NEAR(content->anchoredPosition().y, 1000, 1e-3);
    input.EndTouch(0);
    engine.Step();
}

TEST_F(ScrollTest, ElasticContentSpringsBackAfterRelease) {
    input.BeginTouch(0, At(0, 0));
    engine.Step();
    input.MoveTouch(0, At(0, -200));
    engine.Step();
    // Dragging downward gives a negative y, a place a clamped view would refuse.
    EXPECT_LT(content->anchoredPosition().y, -1);  // pulled past the edge, with resistance
    input.EndTouch(0);
    // Inertia is off here, so the way back comes from the elastic edge alone and not from leftover
    // speed.
    for (int i = 0; i < 30; ++i) engine.Step();
    EXPECT_NEAR(content->anchoredPosition().y, 0, 1);
}

TEST_F(ScrollTest, AFlickKeepsGlidingAfterReleaseAndSlowsDown) {
    scroll->inertia = true;
    input.BeginTouch(0, At(0, 0));
    engine.Step();
    // Four frames of 40 pixels each, so that the release finds a steady upward speed to carry on
    // with.
    for (int i = 1; i <= 4; ++i) {
        input.MoveTouch(0, At(0, 40.0f * i));
        engine.Step();
    }
    input.EndTouch(0);
    // The release gets its own frame before measuring, so that v1 is pure gliding and holds
    // nothing of the drag.
    engine.Step();
    float atRelease = content->anchoredPosition().y;
    engine.Step();
    float v1 = content->anchoredPosition().y - atRelease;
    for (int i = 0; i < 10; ++i) engine.Step();
    float before = content->anchoredPosition().y;
    engine.Step();
    // Travel in one frame, ten frames after v1. It may already be 0 but must not turn negative,
    // since a glide doesn't run backward.
    float v2 = content->anchoredPosition().y - before;
    EXPECT_GT(v1, 0);
    EXPECT_GT(v1, v2);
    EXPECT_GE(v2, 0);
    for (int i = 0; i < 300; ++i) engine.Step();
    // Exactly zero, not merely small: the slowing speed is cut off at some point, or the content
    // would creep on forever.
    EXPECT_EQ(scroll->velocity(), (Vec2{0, 0}));
    EXPECT_LE(content->anchoredPosition().y, 1000 + 1);  // never glides past the bottom for long
}

TEST_F(ScrollTest, WheelScrollsAndReportsTheChange) {
    std::vector<Vec2> changes;
    scroll->onValueChanged.AddCallback([&](Vec2 p) { changes.push_back(p); });
    scroll->scrollSensitivity = 100;
    // The wheel goes to what lies under the pointer, so the mouse has to be over the view first.
    input.SetMousePosition(At(0, 0));
    input.Scroll({0, -2});  // wheel down: further down the content
    engine.Step();
    EXPECT_NEAR(content->anchoredPosition().y, 200, 1e-3);
    ASSERT_FALSE(changes.empty());
    // Two notches at a sensitivity of 100 move 200 of 1000, so the reported position falls from 1
    // to 0.8.
    EXPECT_NEAR(changes.back().y, 0.8f, 1e-4);
    // The callback holds a reference to the local vector, while the scroll view outlives this
    // function; a later change would otherwise write to a vector that is gone.
    scroll->onValueChanged.Clear();
}

class UiTweensTest : public UiTest {};

TEST_F(UiTweensTest, PropertiesReachTheirTargetsAndOneAxisTweensLeaveTheOther) {
    eng::Image* img = eng::UiBuilder::CreateImage("I", root(), {10, 20}, {100, 100}, {1, 1, 1, 1});
    auto* group = img->gameObject().AddComponent<eng::CanvasGroup>();
    eng::RectTransform& r = img->rectTransform();
    bool done = false;
    eng::UiTweens::Alpha(group, 0, 0.25f).SetEase(eng::Ease::OutCubic).SetOnComplete([&] { done = true; });
    eng::UiTweens::Fill(img, 0.3f, 0.2f);
    eng::UiTweens::Color(img, {0, 0, 1, 0.5f}, 0.2f);
    eng::UiTweens::AnchoredPositionY(&r, -515, 0.3f);
    // Runs beside the Y tween on the same property and ends first. Each must write only its own
    // axis: a tween that stored the whole vector would pull the other coordinate back.
    eng::UiTweens::AnchoredPositionX(&r, 100, 0.1f);
    eng::UiTweens::Size(&r, {755, 525}, 0.3f);
    // Longer than the longest tween, 0.3 seconds, so the values below are end values; they must be
    // the exact targets, not the last eased step.
    engine.RunFor(0.5f);
    EXPECT_TRUE(done);
    EXPECT_FLOAT_EQ(group->alpha(), 0);
    EXPECT_FLOAT_EQ(img->fillAmount(), 0.3f);
    EXPECT_EQ(img->color(), (eng::Color{0, 0, 1, 0.5f}));
    EXPECT_EQ(r.anchoredPosition(), (Vec2{100, -515}));
    EXPECT_EQ(r.sizeDelta(), (Vec2{755, 525}));
}

TEST_F(UiTweensTest, DestroyedTargetEndsQuietlyAndNullTargetGivesAnEmptyTween) {
    eng::Image* img = eng::UiBuilder::CreateImage("I", root(), {0, 0}, {100, 100});
    eng::UiTweens::Fill(img, 0, 1);
    eng::Object::Destroy(&img->gameObject());
    // Runs past the tween's one-second length with its target already gone, so both the remaining
    // updates and its end have to cope with that.
    engine.RunFor(1.2f);
    EXPECT_EQ(eng::UiTweens::Alpha(nullptr, 1, 1).id(), 0u);
    // An empty tween has id 0 and still accepts chained settings, so callers need no null check
    // before SetEase.
    EXPECT_EQ(eng::UiTweens::AnchoredPosition(nullptr, {}, 1).SetEase(eng::Ease::InSine).id(), 0u);
}

}  // namespace
