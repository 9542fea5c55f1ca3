/*
 * Drives the UI event system with scripted touches and mouse moves and checks which objects
 * receive pointer, drag and selection events, and in what order. A gesture is written as a change
 * to the input source followed by engine.Step(), since the events are sent during the frame.
 * Targets carry a Recorder that appends "name:event" strings to one shared log, which tests
 * compare whole when order matters and count when it does not. The raycast tests ask UiRaycast
 * directly, so they see a changed flag or group without a frame in between. Among siblings, the
 * one created later lies on top.
 */
#include "engine/ui/event_system.h"

#include "tests/engine/ui/ui_fixture.h"

namespace {

using eng::Vec2;
using Log = std::vector<std::string>;
using ui_test::Recorder;
using ui_test::UiTest;

class EventSystemTest : public UiTest {
protected:
    // A 200 x 200 image centred at (x, y) of the canvas, recording its events.
    eng::Image* Target(const char* name, float x, float y, eng::Transform* parent = nullptr) {
        // Without a parent the image goes directly on the fixture's canvas; with one, (x, y) is
        // measured from the parent's centre.
        eng::Image* img = eng::UiBuilder::CreateImage(name, parent ? parent : root(), {x, y}, {200, 200});
        img->gameObject().AddComponent<Recorder>(&log);
        return img;
    }
    // The Recorders share this log, so its order is the order of events across objects. It grows
    // for the whole test; a test with a second part clears it first.
    Log log;
};

TEST_F(EventSystemTest, TapOnAButtonClicksItOnce) {
    // Spans x from -100 to 100 and y from -50 to 50, so (10, 10) is inside and (300, 0) is 200
    // units past its right edge.
    eng::Button* b = eng::UiBuilder::CreateButton("Button", root(), {0, 0}, {200, 100});
    int clicks = 0;
    b->onClick.AddCallback([&] { ++clicks; });
    Tap(At(0, 0));
    EXPECT_EQ(clicks, 1);
    Tap(At(300, 0));  // beside it
    EXPECT_EQ(clicks, 1);
    // A press and release that fall between two frames must still give a full click from a single
    // Step; a system that looked only at the button's current state would miss it.
    input.Click(At(10, 10));  // the mouse, down and up in one frame
    engine.Step();
    EXPECT_EQ(clicks, 2);
}

TEST_F(EventSystemTest, PressSendsEnterDownUpClickThenExitForATouch) {
    Target("A", 0, 0);
    input.BeginTouch(0, At(0, 0));
    engine.Step();
    // Enter comes before down in the same frame: the pointer is first placed over the target, then
    // pressed on it.
    EXPECT_EQ(log, (Log{"A:enter", "A:down"}));
    input.EndTouch(0);
    engine.Step();
    // On release the order is up, click, exit. A lifted finger is no longer over anything, so a
    // touch ends with an exit, where a mouse would go on hovering.
    EXPECT_EQ(log, (Log{"A:enter", "A:down", "A:up", "A:click", "A:exit"}));
}

TEST_F(EventSystemTest, TopmostTargetTakesThePress) {
    Target("Below", 0, 0);
    Target("Above", 50, 0);  // drawn later: on top where they overlap
    // Below covers x from -100 to 100 and Above from -50 to 150, so x = 20 lies in both. Below
    // must get no event, not even an enter.
    Tap(At(20, 0));
    EXPECT_EQ(log, (Log{"Above:enter", "Above:down", "Above:up", "Above:click", "Above:exit"}));
    eng::RaycastResult hits[4];
    // The span overload writes into the caller's fixed array and returns the number of hits,
    // topmost first; a larger depth means drawn later.
    int n = eng::UiRaycast::RaycastAll(At(20, 0), std::span<eng::RaycastResult>(hits));
    ASSERT_EQ(n, 2);
    EXPECT_EQ(hits[0].gameObject->name(), "Above");
    EXPECT_EQ(hits[1].gameObject->name(), "Below");
    EXPECT_GT(hits[0].depth, hits[1].depth);
}

TEST_F(EventSystemTest, HigherSortingOrderCanvasIsOnTop) {
    // The sorting order of 5 puts this canvas over the fixture's, although Base is created after
    // Top. With -1 it drops below, and the next raycast shows it without a Step.
    eng::Canvas* over = eng::UiBuilder::CreateCanvas("Over", {1080, 1920}, 0, 5);
    Target("Top", 0, 0, &over->transform());
    Target("Base", 0, 0);
    eng::RaycastResult top = eng::UiRaycast::RaycastTop(At(0, 0));
    ASSERT_TRUE(top.isValid());
    EXPECT_EQ(top.gameObject->name(), "Top");
    over->SetSortingOrder(-1);
    EXPECT_EQ(eng::UiRaycast::RaycastTop(At(0, 0)).gameObject->name(), "Base");
}

TEST_F(EventSystemTest, RaycastSkipsWhatShouldNotBlock) {
    eng::Image* below = Target("Below", 0, 0);
    // A fresh Above is laid exactly over Below and changed by setUp. Where aboveHit is false the
    // ray must go on to Below, not just miss, so a row also fails if the change blocks the ray
    // without being hit.
    struct Case {
        const char* name;
        void (*setUp)(eng::Image& above);
        bool aboveHit;
    } cases[] = {
        {"plain", [](eng::Image&) {}, true},
        {"not a raycast target", [](eng::Image& a) { a.SetRaycastTarget(false); }, false},
        {"group not blocking",
         [](eng::Image& a) { a.gameObject().AddComponent<eng::CanvasGroup>()->SetBlocksRaycasts(false); }, false},
        {"invisible group still blocks",
         [](eng::Image& a) { a.gameObject().AddComponent<eng::CanvasGroup>()->SetAlpha(0); }, true},
        {"disabled graphic", [](eng::Image& a) { a.SetEnabled(false); }, false},
        {"inactive object", [](eng::Image& a) { a.gameObject().SetActive(false); }, false},
        {"scaled to zero",
         [](eng::Image& a) {
             a.transform().SetLocalScale({0, 0, 0});
         },
         false},
    };
    for (const Case& c : cases) {
        eng::Image* above = Target("Above", 0, 0);
        c.setUp(*above);
        eng::RaycastResult top = eng::UiRaycast::RaycastTop(At(0, 0));
        ASSERT_TRUE(top.isValid()) << c.name;
        EXPECT_EQ(top.gameObject == &above->gameObject(), c.aboveHit) << c.name;
        if (!c.aboveHit) { EXPECT_EQ(top.gameObject, &below->gameObject()) << c.name; }
        // Above has to be gone before the next row. One left from the "plain" row would still
        // block, and a later row that expects Below would hit it instead.
        eng::Object::Destroy(&above->gameObject());
        engine.Step();
    }
}

TEST_F(EventSystemTest, ParentGroupStopsBlockingUnlessAChildGroupIgnoresIt) {
    eng::RectTransform* panel = eng::UiBuilder::CreateRect("Panel", root(), {0, 0}, {400, 400});
    eng::CanvasGroup* group = panel->gameObject().AddComponent<eng::CanvasGroup>();
    group->SetBlocksRaycasts(false);
    // The panel is a bare rectangle with no graphic, so Child is the only thing here a ray could
    // hit, and AnyHit answers for the groups alone.
    eng::Image* child = Target("Child", 0, 0, &panel->transform());
    EXPECT_FALSE(eng::UiRaycast::AnyHit(At(0, 0)));
    // A group of its own that ignores its parents cuts Child off from the panel's setting, and its
    // own blocking, left at the default, applies again.
    child->gameObject().AddComponent<eng::CanvasGroup>()->SetIgnoreParentGroups(true);
    EXPECT_TRUE(eng::UiRaycast::AnyHit(At(0, 0)));
}

// Subtrees where nothing can be hit may be left out of the search, but a
// hit's depth stays its draw position, counting the graphics drawn before it.
TEST_F(EventSystemTest, HitDepthCountsGraphicsUnderAGroupThatBlocksNothing) {
    eng::RectTransform* panel = eng::UiBuilder::CreateRect("Panel", root(), {0, 0}, {400, 400});
    eng::CanvasGroup* group = panel->gameObject().AddComponent<eng::CanvasGroup>();
    Target("Under1", 0, 0, &panel->transform());
    Target("Under2", 0, 0, &panel->transform());
    eng::Image* top = Target("Top", 0, 0);
    // Draw order is Under1 at 0, Under2 at 1 and Top at 2. This first hit, taken while the group
    // still blocks, is the reference for the second.
    const eng::RaycastResult blocking = eng::UiRaycast::RaycastTop(At(0, 0));
    group->SetBlocksRaycasts(false);
    const eng::RaycastResult passing = eng::UiRaycast::RaycastTop(At(0, 0));
    ASSERT_TRUE(passing.isValid());
    EXPECT_EQ(passing.gameObject, &top->gameObject());
    EXPECT_EQ(passing.depth, blocking.depth);
    EXPECT_EQ(passing.depth, 2);
    std::vector<eng::RaycastResult> all;
    eng::UiRaycast::RaycastAll(At(0, 0), all);
    // One hit, yet its depth is 2: depth is a place in the draw order and can't be used as an
    // index into the results.
    EXPECT_EQ(all.size(), 1u);
    EXPECT_FALSE(eng::UiRaycast::AnyHit(At(900, 900)));
}

TEST_F(EventSystemTest, MaskClipsRaycastsToItsRectangle) {
    eng::RectTransform* view = eng::UiBuilder::CreateRect("View", root(), {0, 0}, {100, 100});
    view->gameObject().AddComponent<eng::RectMask2D>();
    Target("Big", 0, 0, &view->transform());  // 200 x 200, half of it outside the mask
    // The mask reaches from -50 to 50 and Big from -100 to 100. (40, 40) is inside both, while
    // (80, 80) is on Big but outside the mask.
    EXPECT_TRUE(eng::UiRaycast::AnyHit(At(40, 40)));
    EXPECT_FALSE(eng::UiRaycast::AnyHit(At(80, 80)));
}

TEST_F(EventSystemTest, NonInteractableButtonAndGroupDoNotClick) {
    eng::Button* b = eng::UiBuilder::CreateButton("Button", root(), {0, 0}, {200, 100});
    int clicks = 0;
    b->onClick.AddCallback([&] { ++clicks; });
    b->SetInteractable(false);
    Tap(At(0, 0));
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(b->currentSelectionState(), eng::Selectable::SelectionState::Disabled);
    // The button's own flag is restored first, so that only the group on the canvas can be what
    // stops the second tap.
    b->SetInteractable(true);
    eng::CanvasGroup* g = canvas->gameObject().AddComponent<eng::CanvasGroup>();
    g->SetInteractable(false);
    Tap(At(0, 0));
    EXPECT_EQ(clicks, 0);
    g->SetInteractable(true);
    Tap(At(0, 0));
    // One click from three taps: the two refused ones are dropped, not kept for when the button
    // becomes interactable again.
    EXPECT_EQ(clicks, 1);
}

TEST_F(EventSystemTest, ReleaseAwayFromThePressedObjectIsNoClick) {
    Target("A", 0, 0);
    Target("B", 400, 0);
    input.BeginTouch(0, At(0, 0));
    engine.Step();
    // A ends at x = 100 and B starts at 300, so the finger is now over B while A is still the
    // pressed object.
    input.MoveTouch(0, At(400, 0));
    engine.Step();
    input.EndTouch(0);
    engine.Step();
    // No drag handler takes it (Recorder handles drags: see the drag test); up goes to the pressed one.
    EXPECT_EQ(std::count(log.begin(), log.end(), "A:click"), 0);
    // A click needs the press and the release on the same object, so neither A nor B gets one.
    EXPECT_EQ(std::count(log.begin(), log.end(), "B:click"), 0);
    EXPECT_EQ(std::count(log.begin(), log.end(), "A:up"), 1);
}

TEST_F(EventSystemTest, DragBeginsPastTheThresholdAndCancelsTheClickOfAnotherPressTarget) {
    eng::Image* area = Target("Area", 0, 0);
    input.BeginTouch(0, At(0, 0));
    engine.Step();
    input.MoveTouch(0, At(5, 0));  // under the 10-pixel threshold
    engine.Step();
    EXPECT_EQ(std::count(log.begin(), log.end(), "Area:begindrag"), 0);
    // Passing the threshold sends begindrag and the first drag in the same frame.
    input.MoveTouch(0, At(30, 0));
    engine.Step();
    EXPECT_EQ(std::count(log.begin(), log.end(), "Area:begindrag"), 1);
    EXPECT_EQ(std::count(log.begin(), log.end(), "Area:drag"), 1);
    // The delta is measured from the previous frame's position, 30 - 5 = 25, not from the press
    // point, which would give 30.
    EXPECT_EQ(area->GetComponent<Recorder>()->lastDelta, (Vec2{25, 0}));
    input.EndTouch(0);
    engine.Step();
    EXPECT_EQ(log.back(), "Area:exit");
    EXPECT_EQ(std::count(log.begin(), log.end(), "Area:enddrag"), 1);
    // Press and drag went to the same object: the click still counts.
    EXPECT_EQ(std::count(log.begin(), log.end(), "Area:click"), 1);

    // A button inside a scroll view: the view takes the drag, the button loses its click.
    log.clear();
    // Spans y from -700 to -300, clear of Area, which ends at -100, so the new gesture can't touch
    // the first target.
    eng::RectTransform* view = eng::UiBuilder::CreateRect("View", root(), {0, -500}, {400, 400});
    view->gameObject().AddComponent<eng::Image>();
    eng::ScrollRect* scroll = view->gameObject().AddComponent<eng::ScrollRect>();
    eng::RectTransform* content = eng::UiBuilder::CreateRect("Content", &view->transform(), {0, 0}, {400, 1000});
    scroll->SetContent(content);
    scroll->horizontal = false;
    // Without inertia the content stays where the drag left it, which lets the final position be
    // compared after the release.
    scroll->inertia = false;
    eng::Button* b = eng::UiBuilder::CreateButton("Item", &content->transform(), {0, 0}, {300, 100});
    int clicks = 0;
    b->onClick.AddCallback([&] { ++clicks; });
    input.BeginTouch(1, At(0, -500));
    engine.Step();
    input.MoveTouch(1, At(0, -450));
    engine.Step();
    input.EndTouch(1);
    engine.Step();
    EXPECT_EQ(clicks, 0);
    // The full 50 pixels of the move arrive; the 10-pixel threshold is not taken off. The content
    // is 600 taller than the view, so no edge interferes.
    EXPECT_NEAR(content->anchoredPosition().y, 50, 1e-3);
}

TEST_F(EventSystemTest, EnterAndExitFollowTheMouse) {
    Target("A", 0, 0);
    input.SetMousePosition(At(0, 0));
    engine.Step();
    EXPECT_EQ(log, (Log{"A:enter"}));
    EXPECT_TRUE(eventSystem->IsPointerOverGameObject());
    input.SetMousePosition(At(500, 500));
    engine.Step();
    EXPECT_EQ(log, (Log{"A:enter", "A:exit"}));
    EXPECT_FALSE(eventSystem->IsPointerOverGameObject());
}

TEST_F(EventSystemTest, ChildEnterReachesTheAncestorsOnceAndHoveredListsThem) {
    eng::Image* parent = Target("Parent", 0, 0);
    Target("Child", 0, 0, &parent->transform());
    input.BeginTouch(2, At(0, 0));
    engine.Step();
    // Enter starts at the object hit and climbs to its ancestors. The press stops at Child, which
    // handles it, although Parent has a Recorder too.
    EXPECT_EQ(log, (Log{"Child:enter", "Parent:enter", "Child:down"}));
    // Pointer data is looked up by finger id: 2 is found here although it is the only touch down.
    const eng::PointerEventData* d = eventSystem->GetPointerData(2);
    ASSERT_NE(d, nullptr);
    EXPECT_TRUE(d->IsHovering(&parent->gameObject()));
    EXPECT_TRUE(eventSystem->IsPointerOverGameObject(2));
    EXPECT_TRUE(eventSystem->IsPointerOverGameObject());  // the first touch stands for the mouse
    input.EndTouch(2);
    engine.Step();
    EXPECT_FALSE(eventSystem->IsPointerOverGameObject(2));
}

TEST_F(EventSystemTest, TwoFingersPressTwoTargetsIndependently) {
    Target("L", -300, 0);
    Target("R", 300, 0);
    input.BeginTouch(0, At(-300, 0));
    input.BeginTouch(1, At(300, 0));
    engine.Step();
    // The fingers go down together and come up in reverse order; lifting the second must not end
    // or redirect the press that the first still holds on L.
    input.EndTouch(1);
    engine.Step();
    input.EndTouch(0);
    engine.Step();
    EXPECT_EQ(std::count(log.begin(), log.end(), "L:click"), 1);
    EXPECT_EQ(std::count(log.begin(), log.end(), "R:click"), 1);
}

TEST_F(EventSystemTest, VanishedTouchIsLiftedWithoutAClick) {
    Target("A", 0, 0);
    input.BeginTouch(0, At(0, 0));
    engine.Step();
    // The touch disappears without an end being reported. The finger was still over A, so an
    // ordinary release would have clicked; here A gets up and exit only, and is not left pressed.
    input.ClearTouches();
    engine.Step();
    EXPECT_EQ(log, (Log{"A:enter", "A:down", "A:up", "A:exit"}));
}

TEST_F(EventSystemTest, PressSelectsAndAnotherPressDeselects) {
    eng::Button* a = eng::UiBuilder::CreateButton("A", root(), {-300, 0}, {200, 200});
    eng::Button* b = eng::UiBuilder::CreateButton("B", root(), {300, 0}, {200, 200});
    // The button and the Recorder sit on one object and both hear its events, so A's deselect can
    // be counted in the log.
    a->gameObject().AddComponent<Recorder>(&log);
    Tap(At(-300, 0));
    EXPECT_EQ(eventSystem->currentSelectedGameObject(), &a->gameObject());
    EXPECT_TRUE(a->hasSelection());
    Tap(At(300, 0));
    EXPECT_EQ(eventSystem->currentSelectedGameObject(), &b->gameObject());
    EXPECT_FALSE(a->hasSelection());
    EXPECT_EQ(std::count(log.begin(), log.end(), "A:deselect"), 1);
    Tap(At(0, 700));  // empty space clears the selection
    EXPECT_EQ(eventSystem->currentSelectedGameObject(), nullptr);
}

// A control that never stays selected: it clears the selection from its OnSelect.
class Unselectable : public eng::Component, public eng::ISelectHandler {
public:
    void OnSelect(eng::BaseEventData&) override {
        ++selects;
        // Called while the outer SetSelectedGameObject is still sending the select event. The
        // nested request is held until that is done, so handlers are not run inside one another.
        eng::EventSystem::current()->SetSelectedGameObject(nullptr);
    }
    int selects = 0;
};

TEST_F(EventSystemTest, SelectionChangedFromASelectHandlerIsCarriedOutAfterwards) {
    eng::GameObject* go = eng::GameObject::Create("U");
    Unselectable* u = go->AddComponent<Unselectable>();
    eventSystem->SetSelectedGameObject(go);
    EXPECT_EQ(u->selects, 1);
    // Already true when the outer call returns, with no Step: the held request is carried out
    // before it ends.
    EXPECT_EQ(eventSystem->currentSelectedGameObject(), nullptr);
}

TEST_F(EventSystemTest, DestroyingThePressedObjectMidGestureIsHarmless) {
    eng::Image* a = Target("A", 0, 0);
    input.BeginTouch(0, At(0, 0));
    engine.Step();
    eng::Object::Destroy(&a->gameObject());
    engine.Step();
    // 50 pixels is past the drag threshold, so this would begin a drag if the pressed object still
    // existed.
    input.MoveTouch(0, At(50, 0));
    engine.Step();
    input.EndTouch(0);
    engine.Step();
    // Nothing is sent once the object is gone: no up, no drag and not even an exit.
    EXPECT_EQ(log, (Log{"A:enter", "A:down"}));
}

TEST_F(EventSystemTest, OnlyTheCurrentEventSystemProcesses) {
    eng::Button* b = eng::UiBuilder::CreateButton("Button", root(), {0, 0}, {200, 100});
    int clicks = 0;
    b->onClick.AddCallback([&] { ++clicks; });
    eng::EventSystem* second = eng::GameObject::Create("Second")->AddComponent<eng::EventSystem>();
    // A newly added event system becomes the current one at once.
    EXPECT_EQ(eng::EventSystem::current(), second);
    Tap(At(0, 0));
    // Two systems exist while this tap runs; if both processed it there would be two clicks.
    EXPECT_EQ(clicks, 1);
    eng::Object::Destroy(&second->gameObject());
    engine.Step();
    // Destroying the current system hands the role back to the earlier one, which must then work
    // again.
    EXPECT_EQ(eng::EventSystem::current(), eventSystem);
    Tap(At(0, 0));
    EXPECT_EQ(clicks, 2);
}

TEST_F(EventSystemTest, RaycastAllReusesTheCallersBuffer) {
    Target("A", 0, 0);
    Target("B", 0, 0);
    std::vector<eng::RaycastResult> results;
    // Two hits fit in the reserved room, so an unchanged data pointer shows that the call filled
    // the buffer without allocating a new one.
    results.reserve(8);
    const auto* data = results.data();
    eng::PointerEventData e(eventSystem);
    e.position = At(0, 0);
    eventSystem->RaycastAll(e, results);
    EXPECT_EQ(results.size(), 2u);
    EXPECT_EQ(results.data(), data);
    e.position = At(900, 900);
    eventSystem->RaycastAll(e, results);
    // The call clears what an earlier one left, so a miss gives an empty list and not the two old
    // hits.
    EXPECT_TRUE(results.empty());
}

}  // namespace

namespace {

// A resting mouse over nothing is not raycast: what appears under it is
// entered when it next moves; while it hovers, it is raycast every frame.
TEST_F(EventSystemTest, ARestingMouseIsRaycastWhileItHoversOrMoves) {
    input.SetMousePosition(At(300, 300));
    engine.Step();
    // Appears right under the mouse, but the mouse neither moves nor hovers over anything, so the
    // next Step does not look for it.
    eng::Image* a = Target("A", 300, 300);
    engine.Step();
    EXPECT_TRUE(log.empty()) << "the mouse rests over nothing";
    input.SetMousePosition(At(301, 300));
    engine.Step();
    EXPECT_EQ(log, (Log{"A:enter"}));
    // Here the target moves and the mouse does not. The exit still arrives, because a hovering
    // mouse is raycast each frame.
    eng::RectTransform::Of(a->gameObject()).SetAnchoredPosition({-300, -300});  // away from the resting mouse
    engine.Step();
    EXPECT_EQ(log, (Log{"A:enter", "A:exit"}));
    EXPECT_FALSE(eventSystem->IsPointerOverGameObject());
}

}  // namespace
