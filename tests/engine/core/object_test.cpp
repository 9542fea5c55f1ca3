/*
 * Checks the rules of objects, components and transforms by driving a real engine one frame at a
 * time with Step(). The tests build small object trees, attach components that count updates or
 * write their lifecycle calls to a journal, change something and compare what was recorded or
 * looked up. Timing is the main thread: waking, disabling and a handle reading as empty are
 * expected at once, while Start, Update and the end of a destroyed object wait for a step.
 * GameObject::Create takes no engine, and the tests call it while the fixture's engine is alive.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/object_template.h"

namespace {

// Records every lifecycle call in one shared journal.
struct Journal {
    // Kept in call order, so comparing the whole vector checks both which calls came and in what
    // sequence.
    std::vector<std::string> lines;
    void Add(const std::string& who, const char* what) { lines.push_back(who + "." + what); }
};

// Reports its lifecycle calls to a journal and counts its updates. Calls made while journal is
// null go unrecorded: a probe added to an active object has already woken before a test can set
// the journal, so a test that wants Awake and OnEnable must add it to an inactive object. Update
// is counted and not journaled, so the last journal line stays the last lifecycle call however
// many frames pass.
class Probe : public eng::Component {
public:
    Journal* journal = nullptr;
    std::string id = "p";
    int updates = 0;
    void Awake() override {
        if (journal) journal->Add(id, "Awake");
    }
    void OnEnable() override {
        if (journal) journal->Add(id, "OnEnable");
    }
    void Start() override {
        if (journal) journal->Add(id, "Start");
    }
    void Update() override { ++updates; }
    void OnDisable() override {
        if (journal) journal->Add(id, "OnDisable");
    }
    void OnDestroy() override {
        if (journal) journal->Add(id, "OnDestroy");
    }
};

class Other : public eng::Component {};

class ObjectTest : public ::testing::Test {
protected:
    // Members are destroyed in reverse order of declaration, so this must stay above engine, or
    // probes would write into a dead vector.
    Journal journal;  // outlives the engine, whose teardown still reports
    eng::Engine engine;
    // Makes an active object named id that carries one probe. The name goes to the object only:
    // the probe's own id stays "p" and its journal stays null, so it counts updates but records
    // nothing until the test sets these. Pass out to get the object as well.
    Probe* MakeProbe(const std::string& id, eng::GameObject** out = nullptr) {
        eng::GameObject* go = eng::GameObject::Create(id);
        if (out) *out = go;
        auto* p = go->AddComponent<Probe>();
        return p;
    }
};

TEST_F(ObjectTest, LifecycleRunsInOrderAcrossFrames) {
    eng::GameObject* go = eng::GameObject::Create("a");
    // Switched off before the probe is added, which holds Awake back until the journal is
    // attached.
    go->SetActive(false);
    auto* p = go->AddComponent<Probe>();
    p->journal = &journal;
    EXPECT_TRUE(journal.lines.empty()) << "an inactive object does not wake";
    go->SetActive(true);
    // Activation wakes and enables inside SetActive itself, with no frame in between.
    EXPECT_EQ(journal.lines, (std::vector<std::string>{"p.Awake", "p.OnEnable"}));
    engine.Step();
    engine.Step();
    EXPECT_EQ(journal.lines.back(), "p.Start");
    // Two steps give two updates, so the frame that runs Start already updates as well.
    EXPECT_EQ(p->updates, 2);
    eng::Object::Destroy(go);
    EXPECT_EQ(journal.lines.back(), "p.Start") << "destruction waits for the end of the frame";
    // The step that completes the destruction disables the component before OnDestroy, and the
    // full list also shows that Start ran just once.
    engine.Step();
    EXPECT_EQ(journal.lines,
              (std::vector<std::string>{"p.Awake", "p.OnEnable", "p.Start", "p.OnDisable", "p.OnDestroy"}));
}

// The counter goes 1, 1, 2: a disabled component misses its frame and goes on from the old count,
// with no catching up. SetEnabled acts on the component alone, and the object stays active
// throughout.
TEST_F(ObjectTest, DisablingStopsUpdateAndEnablingResumesIt) {
    Probe* p = MakeProbe("p");
    engine.Step();
    EXPECT_EQ(p->updates, 1);
    p->SetEnabled(false);
    engine.Step();
    EXPECT_EQ(p->updates, 1);
    p->SetEnabled(true);
    engine.Step();
    EXPECT_EQ(p->updates, 2);
}

TEST_F(ObjectTest, DeactivatingAParentStopsItsChildren) {
    eng::GameObject* parent = eng::GameObject::Create("parent");
    eng::GameObject* child = eng::GameObject::Create("child");
    child->transform().SetParent(&parent->transform());
    auto* p = child->AddComponent<Probe>();
    p->journal = &journal;
    engine.Step();
    // Switches the child off through its parent. The child's own flag stays true, only the answer
    // for the hierarchy turns false, and OnDisable arrives before the next step.
    parent->SetActive(false);
    EXPECT_FALSE(child->activeInHierarchy());
    EXPECT_TRUE(child->activeSelf());
    EXPECT_EQ(journal.lines.back(), "p.OnDisable");
    engine.Step();
    // The one update comes from the step before the parent was switched off.
    EXPECT_EQ(p->updates, 1);
}

// Asked after every change, so that a remembered answer would show.
TEST_F(ObjectTest, ActivityInTheHierarchyFollowsEveryChangeOfAnAncestorOrParent) {
    eng::GameObject* grand = eng::GameObject::Create("grand");
    eng::GameObject* parent = eng::GameObject::Create("parent");
    eng::GameObject* child = eng::GameObject::Create("child");
    eng::GameObject* other = eng::GameObject::Create("other");
    parent->transform().SetParent(&grand->transform());
    child->transform().SetParent(&parent->transform());
    // Inactive from the start, so that moving child beneath it must change the child's answer
    // although no object's own flag changes in that move.
    other->SetActive(false);
    engine.Step();
    // One change and the answer expected from child right after it. The steps build on each other,
    // so a row that is inserted or moved alters the state that later rows start from.
    struct Step {
        const char* what;
        std::function<void()> change;
        bool childActive;
    };
    const Step steps[] = {
        {"built", [] {}, true},
        {"grandparent off", [&] { grand->SetActive(false); }, false},
        {"grandparent on", [&] { grand->SetActive(true); }, true},
        {"parent off", [&] { parent->SetActive(false); }, false},
        {"parent on", [&] { parent->SetActive(true); }, true},
        {"moved under an inactive object", [&] { child->transform().SetParent(&other->transform()); }, false},
        {"that object on", [&] { other->SetActive(true); }, true},
        {"that object off", [&] { other->SetActive(false); }, false},
        {"moved to the root", [&] { child->transform().SetParent(nullptr); }, true},
        {"itself off", [&] { child->SetActive(false); }, false},
        {"itself on", [&] { child->SetActive(true); }, true},
        {"destroyed", [&] { eng::Object::Destroy(child); }, false},
    };
    for (const Step& step : steps) {
        step.change();
        // After the last change child has already been passed to Destroy. Reading it is still
        // valid, because the object stays until the end of the frame and no Step follows in this
        // test.
        EXPECT_EQ(child->activeInHierarchy(), step.childActive) << step.what;
        EXPECT_EQ(child->activeInHierarchy(), step.childActive) << step.what << ", asked again";
        // Changes lower down must not reach grand: it may be inactive only after the step that
        // switches it off itself.
        EXPECT_TRUE(grand->activeInHierarchy() || std::string(step.what) == "grandparent off") << step.what;
    }
}

TEST_F(ObjectTest, DestroyedObjectComparesAsGoneAtOnce) {
    eng::GameObject* go = nullptr;
    Probe* p = MakeProbe("p", &go);
    eng::Ref<Probe> ref = p;
    eng::Ref<eng::GameObject> goRef = go;
    ASSERT_TRUE(ref);
    eng::Object::Destroy(go);
    // Destroying the object empties the handle to its component too, and both show it before any
    // step has run.
    EXPECT_FALSE(ref);
    EXPECT_FALSE(goRef);
    EXPECT_EQ(ref.get(), nullptr);
    // Completes the destruction, without which the slot could not pass to another object.
    engine.Step();
    // The slot is reused by a new object: the old handle must stay empty.
    MakeProbe("q");
    EXPECT_FALSE(ref);
}

TEST_F(ObjectTest, DestroyingAComponentLeavesItsObject) {
    eng::GameObject* go = nullptr;
    Probe* p = MakeProbe("p", &go);
    go->AddComponent<Other>();
    eng::Object::Destroy(p);
    // The lookup passes over the component as soon as it is destroyed, not only after the step
    // that finishes the removal.
    EXPECT_EQ(go->GetComponent<Probe>(), nullptr);
    engine.Step();
    EXPECT_NE(go->GetComponent<Other>(), nullptr);
    EXPECT_EQ(go->components().size(), 2u);  // transform and Other
}

TEST_F(ObjectTest, TransformKeepsWorldPoseWhenReparented) {
    eng::GameObject* a = eng::GameObject::Create("a");
    eng::GameObject* b = eng::GameObject::Create("b");
    a->transform().SetPosition({10, 0, 0});
    a->transform().SetLocalRotation(eng::Quat::Euler(0, 90, 0));
    a->transform().SetLocalScale({2, 2, 2});
    b->transform().SetPosition({10, 0, 5});
    // The second argument asks for the world pose to be kept, so the local values have to absorb
    // the parent's. The world offset from a is (0, 0, 5); divided by the parent's scale of 2 it
    // has length 2.5, and the turn by 90 degrees changes its direction only.
    b->transform().SetParent(&a->transform(), true);
    eng::Vec3 w = b->transform().position();
    EXPECT_NEAR(w.x, 10, 1e-4);
    EXPECT_NEAR(w.z, 5, 1e-4);
    eng::Vec3 l = b->transform().localPosition();
    // Only the length is compared, which leaves the check independent of the axis the turn moves
    // the offset onto.
    EXPECT_NEAR(l.Length(), 2.5f, 1e-4) << "5 m away under a parent scaled by 2";
    b->transform().SetParent(nullptr, true);
    EXPECT_NEAR(b->transform().position().z, 5, 1e-4);
    // Under a, keeping a world scale of 1 takes a local scale of 1 / 2 = 0.5. Back at the root it
    // must be 1 again, or the object would have changed size on the round trip.
    EXPECT_NEAR(b->transform().localScale().x, 1, 1e-4);
    EXPECT_TRUE(a->transform().children().empty());
}

// World matrices are kept between reads: every change above a transform,
// made after its world position was read, must reach it.
TEST_F(ObjectTest, AChildsWorldPositionFollowsEveryChangeAboveIt) {
    eng::GameObject* root = eng::GameObject::Create("root");
    eng::GameObject* mid = eng::GameObject::Create("mid");
    eng::GameObject* leaf = eng::GameObject::Create("leaf");
    eng::GameObject* other = eng::GameObject::Create("other");
    other->transform().SetPosition({0, 0, 100});
    mid->transform().SetParent(&root->transform());
    leaf->transform().SetParent(&mid->transform());
    leaf->transform().SetLocalPosition({1, 0, 0});
    // One change somewhere in the tree and where leaf must be in the world after it. The changes
    // add up, so each expected position depends on all rows before it.
    struct Change {
        const char* what;
        std::function<void()> make;
        eng::Vec3 leafWorld;
    };
    // Leaf starts 1 along x from mid. Moving root by 5 gives 6, and scaling mid by 3 gives 5 + 3 =
    // 8. Turning root by 90 degrees swings the offset (3, 0, 0) to (0, 0, -3). Mid then stands at
    // local (0, 0, -5), which under other becomes world (0, 0, 95), and leaf is at (3, 0, 95). Set
    // free, it holds that as its local position, which root's turn and offset carry to (5 + 95, 0,
    // -3).
    const Change changes[] = {
        {"root moved",
         [&] {
             root->transform().SetPosition({5, 0, 0});
         },
         {6, 0, 0}},
        {"mid scaled",
         [&] {
             mid->transform().SetLocalScale({3, 3, 3});
         },
         {8, 0, 0}},
        {"root turned", [&] { root->transform().SetLocalRotation(eng::Quat::Euler(0, 90, 0)); }, {5, 0, -3}},
        {"mid moved to the world's origin",
         [&] {
             mid->transform().SetPosition({0, 0, 0});
         },
         {0, 0, -3}},
        {"mid put under another, its local pose kept",
         [&] { mid->transform().SetParent(&other->transform(), false); },
         {3, 0, 95}},
        {"leaf set free, its world pose kept", [&] { leaf->transform().SetParent(nullptr); }, {3, 0, 95}},
        {"leaf put under root, its local pose kept",
         [&] { leaf->transform().SetParent(&root->transform(), false); },
         {100, 0, -3}},
    };
    for (const Change& c : changes) {
        (void)leaf->transform().position();  // a kept matrix before each change
        (void)leaf->transform().InverseTransformPoint({});
        // The position and the inverse were both read just before, so whatever those reads keep is
        // in place when the change comes.
        c.make();
        const eng::Vec3 w = leaf->transform().position();
        EXPECT_NEAR(w.x, c.leafWorld.x, 1e-3) << c.what;
        EXPECT_NEAR(w.y, c.leafWorld.y, 1e-3) << c.what;
        EXPECT_NEAR(w.z, c.leafWorld.z, 1e-3) << c.what;
        // A transform's own world position, taken into its local space, is the origin whatever the
        // pose. An inverse left from before the change would give some other point.
        const eng::Vec3 back = leaf->transform().InverseTransformPoint(w);
        EXPECT_NEAR(back.Length(), 0, 1e-3) << c.what << ": the inverse kept from before";
    }
}

TEST_F(ObjectTest, ReparentingUnderOwnDescendantIsRefused) {
    eng::GameObject* a = eng::GameObject::Create("a");
    eng::GameObject* b = eng::GameObject::Create("b");
    b->transform().SetParent(&a->transform());
    // This would close a loop, with a under b under a. The call changes nothing, and a stays at
    // the root.
    a->transform().SetParent(&b->transform());
    EXPECT_EQ(a->transform().parent(), nullptr);
}

TEST_F(ObjectTest, FindsComponentsOnSelfAncestorsAndEverywhere) {
    eng::GameObject* a = eng::GameObject::Create("a");
    eng::GameObject* b = eng::GameObject::Create("b");
    b->transform().SetParent(&a->transform());
    auto* other = a->AddComponent<Other>();
    Probe* p = b->AddComponent<Probe>();
    EXPECT_EQ(b->GetComponentInParent<Other>(), other);
    EXPECT_EQ(a->GetComponentInChildren<Probe>(), p);
    // The plain lookup stays on the component's own object: b has no Other, and the one on its
    // parent does not count.
    EXPECT_EQ(p->GetComponent<Other>(), nullptr);
    std::vector<Probe*> all;
    engine.FindObjectsOfType(all);
    EXPECT_EQ(all.size(), 1u);
    // The search over the whole engine leaves out inactive objects, unless its second argument
    // asks for them as it does below.
    b->SetActive(false);
    all.clear();
    engine.FindObjectsOfType(all);
    EXPECT_TRUE(all.empty());
    engine.FindObjectsOfType(all, true);
    EXPECT_EQ(all.size(), 1u);
}

// Lookups by a base type or an interface: the answer for each exact type is
// kept after the first, and must hold for every type on every later lookup.
struct Shape : eng::Component {};
struct Circle : Shape {};
// An interface outside the component hierarchy, so reaching it from a Component takes a cast
// across to a second base.
struct Marker {
    virtual ~Marker() = default;
};
struct MarkedCircle : Circle, Marker {};

TEST_F(ObjectTest, LookupsByBaseTypeAnswerForEachExactType) {
    // One component and which of the four lookups must accept it.
    struct Row {
        eng::Component* c;
        bool shape, circle, marked, other;
    };
    eng::GameObject* go = eng::GameObject::Create("shapes");
    // Braced initializers are evaluated from first to last, so the components are added in row
    // order. The check on the first Circle at the end relies on this.
    const Row rows[] = {
        {go->AddComponent<Shape>(), true, false, false, false},
        {go->AddComponent<Circle>(), true, true, false, false},
        {go->AddComponent<MarkedCircle>(), true, true, true, false},
        {go->AddComponent<Other>(), false, false, false, true},
    };
    // The first pass asks before an answer for these components is kept, the second when it may
    // be. Both must agree with the table.
    for (int pass = 0; pass < 2; ++pass)
        for (const Row& r : rows) {
            const std::string name = r.c->Type()->name + " pass " + std::to_string(pass);
            EXPECT_EQ(eng::detail::ComponentAs<Shape>(r.c) != nullptr, r.shape) << name;
            EXPECT_EQ(eng::detail::ComponentAs<Circle>(r.c) != nullptr, r.circle) << name;
            EXPECT_EQ(eng::detail::ComponentAs<Marker>(r.c) != nullptr, r.marked) << name;
            EXPECT_EQ(eng::detail::ComponentAs<Other>(r.c) != nullptr, r.other) << name;
        }
    // Casts to the exact type first and then to the interface. The Marker part lies at another
    // address than the Component part, so a component pointer merely taken for a Marker pointer
    // would fail here.
    EXPECT_EQ(eng::detail::ComponentAs<Marker>(rows[2].c), static_cast<Marker*>(static_cast<MarkedCircle*>(rows[2].c)));
    std::vector<Circle*> circles;
    go->GetComponents(circles);
    EXPECT_EQ(circles.size(), 2u);
    // Two components qualify, the Circle and the MarkedCircle derived from it; the one added first
    // is returned.
    EXPECT_EQ(go->GetComponent<Circle>(), rows[1].c);
}

TEST_F(ObjectTest, TemplateCopiesWakeOnlyWhenComplete) {
    // A component looking up its sibling in Awake finds it even if added first.
    struct Seeker : eng::Component {
        // Stays false both when Awake runs too early and when it does not run at all.
        bool found = false;
        void Awake() override { found = GetComponent<Other>() != nullptr; }
    };
    eng::ObjectTemplate tpl("unit", [](eng::GameObject& root) {
        root.AddComponent<Seeker>();
        root.AddComponent<Other>();
    });
    eng::GameObject* a = tpl.Instantiate({1, 2, 3}, eng::Quat::Identity());
    eng::GameObject* b = tpl.Instantiate();
    ASSERT_NE(a, b);
    EXPECT_TRUE(a->GetComponent<Seeker>()->found);
    EXPECT_EQ(a->transform().position(), (eng::Vec3{1, 2, 3}));
    EXPECT_EQ(b->name(), "unit");
}

// The bystander is made after the victim. If removing the victim upset the walk over the updating
// components, whatever comes behind it could miss a frame, and the bystander's count would be 1
// instead of 2.
TEST_F(ObjectTest, DestroyInsideUpdateDoesNotSkipOthers) {
    struct Killer : eng::Component {
        eng::Ref<eng::GameObject> victim;
        // Runs on each frame. Once the victim is destroyed the handle is empty, so from the second
        // step on this passes null to Destroy.
        void Update() override { eng::Object::Destroy(victim.get()); }
    };
    eng::GameObject* k = eng::GameObject::Create("k");
    eng::GameObject* v = nullptr;
    Probe* p = MakeProbe("v", &v);
    Probe* bystander = MakeProbe("bystander");
    k->AddComponent<Killer>()->victim = v;
    engine.Step();  // start
    engine.Step();
    EXPECT_EQ(bystander->updates, 2);
    (void)p;
}

TEST_F(ObjectTest, AComponentAddedInAnothersStartStartsInTheSamePass) {
    // On the starter's own object and on an object made during the Start.
    struct Starter : eng::Component {
        Journal* journal = nullptr;
        void Start() override {
            Probe* same = gameObject().AddComponent<Probe>();
            // The probe has already woken inside AddComponent, before its journal is set. Only
            // Start is left to report, so the expected journal holds no Awake or OnEnable.
            same->id = "same";
            same->journal = journal;
            Probe* made = eng::GameObject::Create("made")->AddComponent<Probe>();
            made->id = "made";
            made->journal = journal;
        }
    };
    eng::GameObject::Create("starter")->AddComponent<Starter>()->journal = &journal;
    engine.Step();
    // A single step ran the starter's Start and then those of both new probes, in the order they
    // were added.
    EXPECT_EQ(journal.lines, (std::vector<std::string>{"same.Start", "made.Start"}));
    std::vector<Probe*> probes;
    engine.FindObjectsOfType(probes);
    ASSERT_EQ(probes.size(), 2u);
    for (Probe* p : probes) EXPECT_EQ(p->updates, 1) << p->id << " updates from its first frame";
}

}  // namespace
