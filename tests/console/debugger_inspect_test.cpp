/*
 * Checks that marked members of live components turn into overlay rows: actions rows that call
 * methods and edit fields, and watch rows that show field values. Two local component types supply
 * the members, and the fixture creates them before a test selects a window or asks for a scan.
 * Rows and tests share the same component objects, so a test acts on one side and looks at the
 * other. Rows are picked by index, which ties the expectations to the order of discovery. The
 * switch widget is also tested by itself on a bare engine.
 */
#include <gtest/gtest.h>

#include "src/console/actions.h"
#include "src/console/actions_function.h"
#include "src/console/actions_variable.h"
#include "src/console/boolean_ui.h"
#include "src/console/debugging_variable.h"
#include "src/console/debugging_variables.h"
#include "tests/console/overlay_fixture.h"

namespace {

using ba_test::OverlayTest;
using eng::Marker::ConsoleField;
using eng::Marker::ConsoleFunction;
using eng::Marker::DebugField;

// The starting values come back as literals in the tests, such as "count: 3" and "speed: 1.5", so
// a change here has to be made there too.
struct Tuned : eng::Component {
    int count = 3;
    float speed = 1.5f;
    std::string title = "bob";
    bool on = true;
    eng::Vec3 where{1, 2, 3};
    // Left out of Reflect, so these give no rows of their own.
    int fired = 0, reset = 0;
    void Fire() { ++fired; }
    void Reset() { ++reset; }
    static void Reflect(eng::TypeBuilder<Tuned>& t) {
        // This order fixes the row indexes used below: Fire 0, Reset 1, count 2 and on 3 in the
        // actions window, and count 0 to where 4 in the watch list. Fields with DebugField alone
        // are watched but get no editor.
        t.Name("test.Tuned")
            .Method("Fire", &Tuned::Fire, ConsoleFunction)
            .Method("Reset", &Tuned::Reset, ConsoleFunction)
            .Field("count", &Tuned::count, ConsoleField | DebugField)
            .Field("on", &Tuned::on, ConsoleField | DebugField)
            .Field("speed", &Tuned::speed, DebugField)
            .Field("title", &Tuned::title, DebugField)
            .Field("where", &Tuned::where, DebugField);
    }
};

struct Other : eng::Component {
    int pings = 0;
    void Ping() { ++pings; }
    static void Reflect(eng::TypeBuilder<Other>& t) {
        t.Name("test.Other").Method("Ping", &Other::Ping, ConsoleFunction);
    }
};

class InspectTest : public OverlayTest {
protected:
    // The base part comes first because it makes the overlay. The components are added after that,
    // so the tests start the scan themselves, by selecting a window or calling
    // RefreshDebuggableVariables.
    void SetUp() override {
        OverlayTest::SetUp();
        tuned = eng::GameObject::Create("Tuned")->AddComponent<Tuned>();
        other = eng::GameObject::Create("Other")->AddComponent<Other>();
        eng::GameObject* off = eng::GameObject::Create("Inactive");
        // Carries the same marked method as the active one: if it were listed, the actions window
        // would hold six rows instead of five.
        off->AddComponent<Other>();
        off->SetActive(false);  // not live: never listed
    }
    // The prefix tells which component the row object carries. A child with neither gives "-", so
    // a stray object among the rows fails the order comparison.
    std::string RowName(eng::Transform* row) {
        if (auto* f = row->gameObject().GetComponent<ba::ActionsFunction>()) return "F:" + f->text->text();
        if (auto* v = row->gameObject().GetComponent<ba::ActionsVariable>()) return "V:" + v->text->text();
        return "-";
    }
    Tuned* tuned = nullptr;
    Other* other = nullptr;
};

TEST_F(InspectTest, ActionsRowsFollowDiscoveryWithAlternatingDarkRows) {
    debugger->SetActiveWindow(ba::overlay_windows::kActions);
    ba::Actions& actions = *debugger->action;
    // Fatal on a mismatch, because elements 0 to 4 are read below.
    ASSERT_EQ(actions.instantedPanels.size(), 5u);
    // Discovery: Fire, Reset, count, on (Tuned), then Ping (Other). Functions
    // go in after the first child, so they stand in reverse; fields at the end.
    std::vector<std::string> order;
    eng::Transform* pivot = actions.generalPivot.get();
    // Starts at 1 to skip the fixed first child. Fire, Reset and Ping each go in right behind it,
    // so the last one inserted stands first.
    for (int i = 1; i < pivot->childCount(); ++i) order.push_back(RowName(pivot->GetChild(i)));
    EXPECT_EQ(order, (std::vector<std::string>{"F:Ping", "F:Reset", "F:Fire", "V:count", "V:on"}));
    // Dark flag in discovery order: Fire plain, Reset dark, count plain, on dark, Ping plain.
    auto colorOf = [](eng::GameObject* go) { return go->GetComponent<eng::Image>()->color(); };
    // instantedPanels keeps discovery order, unlike the pivot's children: Fire is index 0 here
    // although it is the third row on screen.
    auto* fire = actions.instantedPanels[0]->GetComponent<ba::ActionsFunction>();
    auto* reset = actions.instantedPanels[1]->GetComponent<ba::ActionsFunction>();
    auto* count = actions.instantedPanels[2]->GetComponent<ba::ActionsVariable>();
    auto* on = actions.instantedPanels[3]->GetComponent<ba::ActionsVariable>();
    auto* ping = actions.instantedPanels[4]->GetComponent<ba::ActionsFunction>();
    // Dark falls on the odd indexes 1 and 3. On screen the order Ping, Reset, Fire, count, on
    // therefore reads plain, dark, plain, plain, dark.
    EXPECT_NE(colorOf(actions.instantedPanels[0].get()), fire->darkColor);
    EXPECT_EQ(colorOf(actions.instantedPanels[1].get()), reset->darkColor);
    EXPECT_NE(colorOf(actions.instantedPanels[2].get()), count->darkColor);
    EXPECT_EQ(colorOf(actions.instantedPanels[3].get()), on->darkColor);
    EXPECT_NE(colorOf(actions.instantedPanels[4].get()), ping->darkColor);

    fire->ExecuteCommand();
    ping->ExecuteCommand();
    EXPECT_EQ(tuned->fired, 1);
    EXPECT_EQ(other->pings, 1);
}

TEST_F(InspectTest, FieldEditorsWriteThroughAndRefuseBadNumbers) {
    debugger->SetActiveWindow(ba::overlay_windows::kActions);
    ba::Actions& actions = *debugger->action;
    auto* count = actions.instantedPanels[2]->GetComponent<ba::ActionsVariable>();
    auto* on = actions.instantedPanels[3]->GetComponent<ba::ActionsVariable>();
    // An int has type 0 and is edited in the text field with the switch inactive; the bool below
    // has type 3 and the opposite arrangement.
    EXPECT_EQ(count->type, 0);
    EXPECT_EQ(count->inputField->text(), "3");
    EXPECT_EQ(count->inputField->contentType(), eng::InputField::ContentType::IntegerNumber);
    EXPECT_FALSE(count->booleanUI->gameObject().activeSelf());
    // Setting the text is enough to write the value: no submit and no engine step lies in between.
    count->inputField->SetText("42");
    EXPECT_EQ(tuned->count, 42);

    // A number the field cannot hold is an error row; the value stays.
    count->inputField->SetText("99999999999");
    EXPECT_EQ(tuned->count, 42);
    EXPECT_EQ(console().elements.back().logType, eng::LogType::Exception);
    // The row has to name the field, so that the refused edit can be told from others.
    EXPECT_NE(console().elements.back().text.find("count"), std::string::npos);

    EXPECT_EQ(on->type, 3);
    EXPECT_FALSE(on->inputField->gameObject().activeSelf());
    EXPECT_TRUE(on->booleanUI->boolState);
    // Flipped twice, to show that the switch writes both false and true.
    on->booleanUI->SwitchBool();
    EXPECT_FALSE(tuned->on);
    on->booleanUI->SwitchBool();
    EXPECT_TRUE(tuned->on);
}

TEST_F(InspectTest, LeavingTheActionsWindowRemovesItsRows) {
    debugger->SetActiveWindow(ba::overlay_windows::kActions);
    // Copied before the window changes, since leaving it empties the list itself. The copies then
    // show that the row objects are gone and were not merely dropped from the list.
    std::vector<eng::Ref<eng::GameObject>> rows = debugger->action->instantedPanels;
    ASSERT_FALSE(rows.empty());
    debugger->SetActiveWindow(ba::overlay_windows::kWatch);
    EXPECT_TRUE(debugger->action->instantedPanels.empty());
    for (auto& r : rows) EXPECT_FALSE(r);
    // A component destroyed while listed leaves a row that reports it.
    debugger->SetActiveWindow(ba::overlay_windows::kActions);
    auto* fire = debugger->action->instantedPanels[0]->GetComponent<ba::ActionsFunction>();
    // The row at index 0 belongs to this component. The step lets the destruction go through
    // before the row is used.
    eng::Object::Destroy(&tuned->gameObject());
    engine.Step();
    fire->ExecuteCommand();
    EXPECT_EQ(console().elements.back().logType, eng::LogType::Error);
}

TEST(BooleanUITest, KnobFollowsTheState) {
    eng::Engine engine;
    eng::GameObject* go = eng::GameObject::Create("Switch");
    auto* ui = go->AddComponent<ba::BooleanUI>();
    eng::Image* dot = eng::UiBuilder::CreateImage("Dot", &go->transform(), {}, {40, 40});
    ui->dotColor = dot;
    // One image serves as both the part that changes colour and the part that moves.
    ui->dotPosition = &dot->rectTransform();
    int raised = 0;
    ui->onSwitch.AddCallback([&](ba::BooleanUI*) { ++raised; });
    // Init places the knob without an engine step. As raised is 1 after the flip below, Init does
    // not call onSwitch itself.
    ui->Init(true);
    EXPECT_EQ(dot->rectTransform().anchoredPosition(), (eng::Vec2{25, 0}));
    EXPECT_EQ(dot->color(), (eng::Color{1, 0.75f, 0.35f, 1}));
    ui->SwitchBool();
    EXPECT_FALSE(ui->boolState);
    EXPECT_EQ(raised, 1);
    EXPECT_EQ(dot->color(), (eng::Color{0.5f, 0.5f, 0.5f, 1}));
    // The colour is checked right after the flip, but the knob is given 0.2 seconds to travel from
    // 25 to -25.
    engine.RunFor(0.2f);
    EXPECT_EQ(dot->rectTransform().anchoredPosition(), (eng::Vec2{-25, 0}));
}

// Gives the texts in list order, so one comparison covers the number, order and content of the
// rows.
std::vector<std::string> WatchLabels(ba::DebuggingVariables& w) {
    std::vector<std::string> labels;
    for (auto& r : w.instancedObjs) labels.push_back(r->GetComponent<ba::DebuggingVariable>()->text->text());
    return labels;
}

TEST_F(InspectTest, TheWatchListShowsMarkedFieldsAndRewritesOnlyOnChange) {
    debugger->RefreshDebuggableVariables();
    ba::DebuggingVariables& watch = *debugger->debuggingVariables;
    EXPECT_EQ(WatchLabels(watch),
              (std::vector<std::string>{"count: 3", "on: True", "speed: 1.5", "title: bob", "where: "}));
    // Stacked top down without overlap, inside the list's height.
    float lastBottom = 0;
    for (auto& r : watch.instancedObjs) {
        auto* rect = r->GetComponent<eng::RectTransform>();
        // Positions go negative downwards, so the sign is turned: a row at y -40 with height 40
        // has its top at 40 and its bottom at 80, and the next may start at 80 or lower.
        const float top = -rect->anchoredPosition().y;
        EXPECT_GE(top, lastBottom);
        lastBottom = top + rect->size().y;
    }
    EXPECT_GE(watch.spawnPivot->size().y, lastBottom);
    auto* count = watch.instancedObjs[0]->GetComponent<ba::DebuggingVariable>();
    auto* where = watch.instancedObjs[4]->GetComponent<ba::DebuggingVariable>();
    // A Vec3 is listed but has no value text: type -1 goes with the bare label "where: ".
    EXPECT_EQ(where->type, -1);

    // Unchanged: the label is left alone (a mark put into it survives).
    count->text->SetText("mark");
    engine.Step();
    EXPECT_EQ(count->text->text(), "mark");
    tuned->count = 8;
    tuned->on = false;
    // An emptied string must clear the old "bob" and leave "title: ".
    tuned->title = "";
    tuned->where = {4, 5, 6};
    debugger->SetActiveWindow(ba::overlay_windows::kWatch);  // rows update in any window; shown here
    engine.Step();
    EXPECT_EQ(WatchLabels(watch),
              (std::vector<std::string>{"count: 8", "on: False", "speed: 1.5", "title: ", "where: "}));
    // The row's own copy of the value has moved along with the label.
    EXPECT_EQ(count->intValue, 8);
}

TEST_F(InspectTest, ARescanReplacesTheWatchRows) {
    debugger->RefreshDebuggableVariables();
    std::vector<eng::Ref<eng::GameObject>> first = debugger->debuggingVariables->instancedObjs;
    debugger->RefreshDebuggableVariables();
    // The same size and not twice that: the scan replaces rows and does not append.
    EXPECT_EQ(debugger->debuggingVariables->instancedObjs.size(), first.size());
    for (auto& r : first) EXPECT_FALSE(r);
    // A watched component that goes keeps its row, unchanged, until the next scan.
    eng::Object::Destroy(&tuned->gameObject());
    engine.Step();
    EXPECT_EQ(WatchLabels(*debugger->debuggingVariables)[0], "count: 3");
    debugger->RefreshDebuggableVariables();
    // All watched fields were in the destroyed component; Other has only a method, so nothing is
    // left to list.
    EXPECT_TRUE(debugger->debuggingVariables->instancedObjs.empty());
}

}  // namespace
