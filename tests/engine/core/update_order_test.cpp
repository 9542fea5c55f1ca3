// The per-frame lists: only enabled components on active objects are walked,
// always in the order the components were added, however they are toggled,
// moved, added or destroyed (also in the middle of a walk).
#include <gtest/gtest.h>

#include <map>
#include <ostream>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/engine_state.h"
#include "engine/core/game_object.h"
#include "engine/core/random.h"

namespace {

// Declared ahead because a recorder's action takes an Arena, while Arena in turn holds recorders.
struct Arena;

// Writes its id into the frame's journal; runs an action once, in its Update.
class Recorder : public eng::Component {
public:
    std::string id;
    std::vector<std::string>* journal = nullptr;
    void (*action)(Arena&) = nullptr;
    Arena* arena = nullptr;
    // Lets the test cases pause and resume a recorder's Update from outside the component.
    void Pause() { PauseUpdate(); }
    void Resume() { ResumeUpdate(); }

protected:
    void Update() override {
        // Written before the action runs, so a recorder that disables or destroys itself still
        // appears in that frame's journal.
        journal->push_back(id);
        // The pointer is copied and cleared before the call. The action may destroy this very
        // recorder, so no member is touched after it returns.
        if (auto* a = action) {
            action = nullptr;
            a(*arena);
        }
    }
};

// Has a late step but no Update, so it belongs in the late list only.
class LateOnly : public eng::Component {
protected:
    void LateUpdate() override {}
};
// Overrides neither step and so belongs in neither list.
class Plain : public eng::Component {};

// Puts single spaces between the ids and gives an empty string for an empty list, which lets a
// frame be compared with a literal such as "a b d".
std::string Join(const std::vector<std::string>& v) {
    std::string s;
    for (const auto& x : v) s += (s.empty() ? "" : " ") + x;
    return s;
}

// Objects a, b, c, d made in that order, each with a recorder of that id, and
// an inactive object to move things under. All have started.
struct Arena {
    eng::Engine engine;
    std::vector<std::string> journal;
    std::map<std::string, Recorder*> rec;
    eng::GameObject* inactive = nullptr;

    Arena() {
        // Carries no recorder, so it never shows in the journal.
        inactive = eng::GameObject::Create("inactive");
        inactive->SetActive(false);
        for (const char* id : {"a", "b", "c", "d"}) Add(*eng::GameObject::Create(id), id);
        // Components run their first Update in a frame after they are added. This frame gets that
        // over with, and its entries are thrown away so that the cases begin from a settled state.
        engine.Step();
        journal.clear();
    }
    // The recorder keeps the addresses of the journal and of this Arena, so an Arena must not be
    // copied or moved once filled. An id used twice would leave only the newer recorder reachable
    // through the map.
    Recorder* Add(eng::GameObject& go, const std::string& id) {
        auto* r = go.AddComponent<Recorder>();
        r->id = id;
        r->journal = &journal;
        r->arena = this;
        rec[id] = r;
        return r;
    }
    // Throws on an unknown id, so a mistyped one in a case fails loudly and adds no null entry to
    // the map.
    Recorder& operator[](const std::string& id) { return *rec.at(id); }
    eng::GameObject& Obj(const std::string& id) { return rec.at(id)->gameObject(); }
    // Clears the journal first, so the result holds the Updates of this one frame.
    std::string Frame() {
        journal.clear();
        engine.Step();
        return Join(journal);
    }
};

struct Case {
    const char* name;
    // Plain function pointers, here and for the action, accept only lambdas without captures;
    // whatever a case needs must come through the Arena.
    void (*setup)(Arena&);  // before the frame (may be null)
    const char* actor;      // whose Update runs the action
    void (*action)(Arena&);
    const char* frame1;  // the Updates of the frame with the action
    const char* frame2;  // and of the next
};

// GoogleTest finds this by argument type and prints the case's name in failure messages in place
// of its raw bytes.
void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

class UpdateOrderTest : public ::testing::TestWithParam<Case> {};

TEST_P(UpdateOrderTest, WalksWhatIsEnabledAndActiveInCreationOrder) {
    const Case& k = GetParam();
    // A fresh Arena for each case, so no toggles carry over. Setup acts outside the walk and the
    // action in the middle of it; the action runs once, so the second frame shows its lasting
    // effect.
    Arena w;
    if (k.setup) k.setup(w);
    w[k.actor].action = k.action;
    EXPECT_EQ(w.Frame(), k.frame1);
    EXPECT_EQ(w.Frame(), k.frame2);
}

// What matters in these cases is where the changed component stands relative to the actor. One
// that comes later is still ahead of the walk, so a change shows in the same frame; one that comes
// earlier has been passed and, if switched on, waits for the next. With a off and c turning it on,
// the frames read "b c d" and then "a b c d".
const Case kCases[] = {
    {"nothing_happens", nullptr, "a", [](Arena&) {}, "a b c d", "a b c d"},
    {"re_enabled_before_the_frame_keeps_its_place",
     [](Arena& w) {
         // Tries both ways of leaving and rejoining the list; neither may send the component to
         // the end.
         w["a"].SetEnabled(false);
         w["a"].SetEnabled(true);
         w.Obj("b").SetActive(false);
         w.Obj("b").SetActive(true);
     },
     "a", [](Arena&) {}, "a b c d", "a b c d"},
    {"disabling_a_later_one_skips_it", nullptr, "a", [](Arena& w) { w["c"].SetEnabled(false); }, "a b d", "a b d"},
    {"enabling_a_later_one_visits_it_this_frame", [](Arena& w) { w["c"].SetEnabled(false); }, "a",
     [](Arena& w) { w["c"].SetEnabled(true); }, "a b c d", "a b c d"},
    {"enabling_an_earlier_one_waits_for_the_next_frame", [](Arena& w) { w["a"].SetEnabled(false); }, "c",
     [](Arena& w) { w["a"].SetEnabled(true); }, "b c d", "a b c d"},
    {"off_and_on_again_later_still_visited", nullptr, "a",
     [](Arena& w) {
         // Leaves and rejoins ahead of the walk, so c keeps its turn in this frame.
         w["c"].SetEnabled(false);
         w["c"].SetEnabled(true);
     },
     "a b c d", "a b c d"},
    {"off_and_on_again_earlier_not_visited_twice", nullptr, "c",
     [](Arena& w) {
         // The walk has already passed a, so rejoining must neither run it again nor shift the
         // walk so that d is missed or c repeated.
         w["a"].SetEnabled(false);
         w["a"].SetEnabled(true);
     },
     "a b c d", "a b c d"},
    {"turning_itself_off", nullptr, "b", [](Arena& w) { w["b"].SetEnabled(false); }, "a b c d", "a c d"},
    {"deactivating_a_later_object", nullptr, "a", [](Arena& w) { w.Obj("d").SetActive(false); }, "a b c", "a b c"},
    {"activating_a_later_pooled_object", [](Arena& w) { w.Obj("d").SetActive(false); }, "b",
     [](Arena& w) { w.Obj("d").SetActive(true); }, "a b c d", "a b c d"},
    {"destroying_a_later_object", nullptr, "a", [](Arena& w) { eng::Object::Destroy(&w.Obj("c")); }, "a b d", "a b d"},
    {"destroying_its_own_object", nullptr, "b", [](Arena& w) { eng::Object::Destroy(&w.Obj("b")); }, "a b c d",
     "a c d"},
    {"destroying_an_earlier_component", nullptr, "c", [](Arena& w) { eng::Object::Destroy(&w["a"]); }, "a b c d",
     "b c d"},
    {"moving_a_later_one_under_an_inactive_parent", nullptr, "a",
     [](Arena& w) { w.Obj("c").transform().SetParent(&w.inactive->transform()); }, "a b d", "a b d"},
    {"moving_a_later_one_out_from_an_inactive_parent",
     [](Arena& w) { w.Obj("c").transform().SetParent(&w.inactive->transform()); }, "a",
     [](Arena& w) { w.Obj("c").transform().SetParent(nullptr); }, "a b c d", "a b c d"},
    {"a_component_added_during_the_walk_starts_next_frame_in_creation_order", nullptr, "c",
     [](Arena& w) { w.Add(w.Obj("a"), "e"); }, "a b c d", "a b c d e"},
    {"an_object_made_during_the_walk", nullptr, "a", [](Arena& w) { w.Add(*eng::GameObject::Create("e"), "e"); },
     "a b c d", "a b c d e"},
    {"pausing_a_later_one_skips_it", nullptr, "a", [](Arena& w) { w["c"].Pause(); }, "a b d", "a b d"},
    {"pausing_itself", nullptr, "b", [](Arena& w) { w["b"].Pause(); }, "a b c d", "a c d"},
    {"resuming_a_later_one_visits_it_this_frame", [](Arena& w) { w["c"].Pause(); }, "a",
     [](Arena& w) { w["c"].Resume(); }, "a b c d", "a b c d"},
    {"resuming_an_earlier_one_waits_for_the_next_frame", [](Arena& w) { w["a"].Pause(); }, "c",
     [](Arena& w) { w["a"].Resume(); }, "b c d", "a b c d"},
    {"resuming_one_that_runs_changes_nothing", nullptr, "a", [](Arena& w) { w["c"].Resume(); }, "a b c d", "a b c d"},
    {"resuming_a_disabled_one_does_not_run_it", [](Arena& w) { w["c"].SetEnabled(false); }, "a",
     [](Arena& w) { w["c"].Resume(); }, "a b d", "a b d"},
    {"enabling_again_resumes", [](Arena& w) { w["c"].Pause(); }, "a",
     [](Arena& w) {
         // Disabling and enabling clears an earlier pause, so c runs again without a call to
         // Resume.
         w["c"].SetEnabled(false);
         w["c"].SetEnabled(true);
     },
     "a b c d", "a b c d"},
};

// The case name becomes part of the test's name, so it must be unique and use only letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(Cases, UpdateOrderTest, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<Case>& i) { return std::string(i.param.name); });

TEST(UpdateListsTest, HoldOnlyEnabledComponentsOnActiveObjectsThatHaveTheStep) {
    eng::Engine engine;
    std::vector<std::string> journal;
    std::vector<eng::GameObject*> objects;
    for (int i = 0; i < 10; ++i) {
        eng::GameObject* go = eng::GameObject::Create("unit");
        // The action stays null, so these recorders never need an Arena; the ids stay empty
        // because only the number of entries is checked.
        go->AddComponent<Recorder>()->journal = &journal;
        go->AddComponent<Plain>();
        objects.push_back(go);
    }
    eng::GameObject::Create("late")->AddComponent<LateOnly>();
    // Held by reference, so the sizes read below follow the lists as they change.
    const eng::EngineState& s = engine.state();
    EXPECT_EQ(s.updates.size(), 10u) << "transforms and components without Update stay off";
    EXPECT_EQ(s.lateUpdates.size(), 1u);
    for (int i = 0; i < 4; ++i) objects[i]->SetActive(false);  // pooled
    objects[4]->GetComponent<Recorder>()->SetEnabled(false);
    // Ten less four inactive and one disabled. The list shrinks at once, without a step in
    // between.
    EXPECT_EQ(s.updates.size(), 5u);
    eng::Object::Destroy(objects[5]);
    eng::Object::Destroy(objects[6]->GetComponent<Recorder>());
    engine.Step();
    EXPECT_EQ(s.updates.size(), 3u);
    // Objects 7, 8 and 9 are left, each with one Update from the single step.
    EXPECT_EQ(journal.size(), 3u);
    objects[0]->SetActive(true);
    // The recorder on the reactivated object was never disabled itself, so it rejoins at once.
    EXPECT_EQ(s.updates.size(), 4u);
}

// Random toggles, moves, additions and destroys between frames: every
// frame walks exactly the recorders a scan of all of them would, in the order
// they were made, and the cached activeInHierarchy agrees with the parents.
TEST(UpdateListsTest, StayEqualToAFullScanUnderRandomChanges) {
    eng::Engine engine;
    // A fixed seed makes the same changes on each run, so a failing frame number can be
    // reproduced.
    eng::Random::Seed(7);
    std::vector<std::string> journal;
    // Entries are never removed: a destroyed recorder leaves an empty Ref. The size therefore only
    // grows, which keeps the ids unique and in order of creation.
    std::vector<eng::Ref<Recorder>> made;  // in creation order
    std::vector<eng::Ref<eng::GameObject>> objects;
    auto make = [&](eng::GameObject& go) {
        auto* r = go.AddComponent<Recorder>();
        r->id = std::to_string(made.size());
        r->journal = &journal;
        made.push_back(r);
    };
    for (int i = 0; i < 12; ++i) {
        objects.push_back(eng::GameObject::Create("o"));
        make(*objects.back());
    }
    auto pick = [&]() -> eng::GameObject* {
        // Drops the Refs of destroyed objects before drawing, so the pick is a live object, or
        // null when none are left.
        std::erase_if(objects, [](const eng::Ref<eng::GameObject>& g) { return !g; });
        if (objects.empty()) return nullptr;
        return objects[static_cast<std::size_t>(eng::Random::Range(0, static_cast<int>(objects.size())))].get();
    };
    // Works out the activity from the object's own flag and those of its parents, without the
    // cached value, so that it can serve as an independent check on it.
    auto scanActive = [](const eng::GameObject& g) {
        for (const eng::Transform* t = &g.transform(); t; t = t->parent())
            if (!t->gameObject().activeSelf()) return false;
        return g.IsAlive();
    };
    for (int frame = 0; frame < 300; ++frame) {
        for (int op = 0; op < 3; ++op) {
            eng::GameObject* g = pick();
            if (!g) break;
            // The upper bound is excluded, so the draw is 0 to 6 and the default branch stands for
            // 6. Moves own two of the seven values and so come up twice as often.
            switch (eng::Random::Range(0, 7)) {
                case 0: g->SetActive(!g->activeSelf()); break;
                case 1: {
                    auto* r = g->GetComponent<Recorder>();
                    if (r) r->SetEnabled(!r->enabled());
                    break;
                }
                case 2:
                case 3: {
                    eng::GameObject* p = pick();
                    // Under another (SetParent refuses a cycle) or back to the root.
                    g->transform().SetParent(p && p != g ? &p->transform() : nullptr);
                    break;
                }
                // Gives an existing object a further recorder. It runs in order of its own
                // creation, after recorders on objects made later than this one.
                case 4: make(*g); break;
                case 5:
                    // Skips the destroy when six or fewer objects are listed, which helps keep
                    // enough of them for the remaining frames.
                    if (objects.size() > 6) eng::Object::Destroy(g);
                    break;
                default: objects.push_back(eng::GameObject::Create("o")); make(*objects.back());
            }
        }
        // The reference result: a scan over the recorders in creation order, taken after the
        // changes and before the step.
        std::vector<std::string> expected;
        for (const auto& r : made)
            if (r && r->enabled() && scanActive(r->gameObject())) expected.push_back(r->id);
        for (const auto& g : objects) {
            if (!g) continue;
            // Checked before stepping, so the cached flag has to be right as soon as a change is
            // made, not just after the next frame.
            ASSERT_EQ(g->activeInHierarchy(), scanActive(*g)) << "frame " << frame;
        }
        journal.clear();
        engine.Step();
        // Asserting stops the run at the first frame that differs, since later frames build on the
        // same state.
        ASSERT_EQ(Join(journal), Join(expected)) << "frame " << frame;
    }
}

}  // namespace
