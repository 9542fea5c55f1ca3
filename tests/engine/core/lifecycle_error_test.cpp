/*
 * Checks that an exception from a component's lifecycle step or from a routine is caught and
 * logged, and that the engine carries on. Thrower fails in one chosen step and counts the calls it
 * gets, Counter stands beside it to show that other components keep their frames, and LogCapture
 * collects the messages. A failed lifecycle step switches the component off for good, while a
 * failed routine leaves its component running. The steps of a normal frame share one parameterised
 * test; the two release steps have their own, because they run when the object is disabled or
 * destroyed.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/routine.h"
#include "tests/common/log_capture.h"

namespace {

using eng::Lifecycle;

// Throws from the one lifecycle step it is told, and counts the others.
class Thrower : public eng::Component {
public:
    Lifecycle throwIn = Lifecycle::Update;
    bool throwAnything = false;  // not a std::exception
    // Each counter goes up before Maybe can throw, so the failing call is counted too.
    int enables = 0, starts = 0, updates = 0, lateUpdates = 0, disables = 0, destroys = 0;
    static void Reflect(eng::TypeBuilder<Thrower>& t) { t.Name("test.Thrower"); }

protected:
    void Awake() override { Maybe(Lifecycle::Awake); }
    void OnEnable() override {
        ++enables;
        Maybe(Lifecycle::OnEnable);
    }
    void Start() override {
        ++starts;
        Maybe(Lifecycle::Start);
    }
    void Update() override {
        ++updates;
        Maybe(Lifecycle::Update);
    }
    void LateUpdate() override {
        ++lateUpdates;
        Maybe(Lifecycle::LateUpdate);
    }
    void OnDisable() override {
        ++disables;
        Maybe(Lifecycle::OnDisable);
    }
    void OnDestroy() override {
        ++destroys;
        Maybe(Lifecycle::OnDestroy);
    }

private:
    void Maybe(Lifecycle step) {
        if (step != throwIn) return;
        // An int is not derived from std::exception, so a handler for that type alone would let it
        // through.
        if (throwAnything) throw 7;
        throw std::runtime_error("boom");
    }
};

class Counter : public eng::Component {
public:
    int updates = 0;

protected:
    void Update() override { ++updates; }
};

// The step is set before the component wakes: the object is built inactive.
Thrower* MakeThrower(Lifecycle step, eng::GameObject** out = nullptr) {
    eng::GameObject* go = eng::GameObject::Create("Victim");
    go->SetActive(false);
    auto* t = go->AddComponent<Thrower>();
    t->throwIn = step;
    // Activating the object is what wakes the component, so a failure in Awake or OnEnable happens
    // inside this call, before a frame has run.
    go->SetActive(true);
    if (out) *out = go;
    return t;
}

class LifecycleErrorTest : public ::testing::TestWithParam<Lifecycle> {
protected:
    eng::Engine engine;
    ba_test::LogCapture errors;
};

// Runs the test once per listed step and names each run after its step.
INSTANTIATE_TEST_SUITE_P(FrameSteps, LifecycleErrorTest,
                         ::testing::Values(Lifecycle::Awake, Lifecycle::OnEnable, Lifecycle::Start, Lifecycle::Update,
                                           Lifecycle::LateUpdate),
                         [](const auto& p) { return std::string(eng::LifecycleName(p.param)); });

TEST_P(LifecycleErrorTest, TheFailingComponentIsLoggedAndDisabledAndTheFrameGoesOn) {
    Counter* neighbour = eng::GameObject::Create("Neighbour")->AddComponent<Counter>();
    Thrower* t = MakeThrower(GetParam());
    // Three frames, though the failure needs one at most: the later frames show that it is neither
    // repeated nor logged again.
    for (int i = 0; i < 3; ++i) engine.Step();

    ASSERT_EQ(errors.count(), 1) << "one failure, one line";
    const std::string expected = std::string(eng::LifecycleName(GetParam())) +
                                 " of test.Thrower on 'Victim' failed and the component is disabled: boom";
    EXPECT_EQ(errors.lines[0], expected);
    EXPECT_TRUE(t->faulted());
    EXPECT_FALSE(t->enabled());
    EXPECT_EQ(neighbour->updates, 3) << "the other components kept their frames";
    // No frame call after the failing one (a LateUpdate fails after its frame's Update).
    const bool inFrame = GetParam() == Lifecycle::Update || GetParam() == Lifecycle::LateUpdate;
    // With Update failing, the counts are updates 1 and lateUpdates 0, as the component is off
    // before LateUpdate comes. With LateUpdate failing both are 1. With the three earlier steps
    // both stay 0.
    EXPECT_EQ(t->updates, inFrame ? 1 : 0);
    EXPECT_EQ(t->lateUpdates, GetParam() == Lifecycle::LateUpdate ? 1 : 0);
    // A component that failed in Awake or OnEnable never gets Start; for the others it ran once,
    // counting the call that threw.
    EXPECT_EQ(t->starts, GetParam() == Lifecycle::Awake || GetParam() == Lifecycle::OnEnable ? 0 : 1);
    // It had OnEnable: it gets OnDisable to let go of what it holds, once.
    EXPECT_EQ(t->disables, t->enables);

    // Trying to switch the component back on is reported as a warning, which needs a capture of
    // its own type.
    ba_test::LogCapture warnings(eng::LogType::Warning);
    t->SetEnabled(true);
    engine.Step();
    EXPECT_FALSE(t->enabled()) << "a failed component stays off";
    EXPECT_EQ(warnings.count(), 1);
    EXPECT_EQ(neighbour->updates, 4);
}

TEST(LifecycleError, FailingReleasesAreLoggedAndTheObjectStillGoes) {
    eng::Engine engine;
    ba_test::LogCapture errors;
    for (Lifecycle step : {Lifecycle::OnDisable, Lifecycle::OnDestroy}) {
        eng::GameObject* go = nullptr;
        Thrower* t = MakeThrower(step, &go);
        // The Ref turns empty when its component is gone, whereas the raw pointer t could not be
        // tested after the step.
        eng::Ref<Thrower> ref = t;
        eng::Object::Destroy(go);
        engine.Step();
        EXPECT_FALSE(ref);
    }
    // The capture spans both rounds, so two lines mean one failure each, in the order of the loop.
    ASSERT_EQ(errors.count(), 2);
    EXPECT_EQ(errors.lines[0], "OnDisable of test.Thrower on 'Victim' failed and the component is disabled: boom");
    EXPECT_EQ(errors.lines[1], "OnDestroy of test.Thrower on 'Victim' failed and the component is disabled: boom");
}

TEST(LifecycleError, AnythingThrownIsCaughtToo) {
    eng::Engine engine;
    ba_test::LogCapture errors;
    eng::GameObject* go = eng::GameObject::Create("Victim");
    auto* t = go->AddComponent<Thrower>();
    // Can be set after the component has woken, because the default step to fail is Update, which
    // waits for the frame.
    t->throwAnything = true;
    engine.Step();
    ASSERT_EQ(errors.count(), 1);
    EXPECT_EQ(errors.lines[0],
              "Update of test.Thrower on 'Victim' failed and the component is disabled with an unknown exception");
}

class Looper : public eng::Component {
public:
    int steps = 0, updates = 0;
    // Runs up to co_await when started and resumes a frame later, where it throws; steps tells how
    // far it got.
    eng::Routine FailOnSecondStep() {
        ++steps;
        co_await eng::NextFrame();
        ++steps;
        throw std::runtime_error("routine boom");
    }

protected:
    void Update() override { ++updates; }
};

TEST(LifecycleError, AFailingRoutineIsLoggedAndItsComponentKeepsRunning) {
    eng::Engine engine;
    // A failed routine is logged as an Exception, unlike the lifecycle failures above, so the
    // capture asks for that type.
    ba_test::LogCapture exceptions(eng::LogType::Exception);
    auto* c = eng::GameObject::Create("Looper")->AddComponent<Looper>();
    c->StartRoutine(c->FailOnSecondStep());
    for (int i = 0; i < 3; ++i) engine.Step();
    EXPECT_EQ(c->steps, 2);
    ASSERT_EQ(exceptions.count(), 1);
    EXPECT_EQ(exceptions.lines[0], "Routine failed: routine boom");
    EXPECT_TRUE(c->enabled());
    // One update per frame for all three, so the throw in the routine cost the component no frame.
    EXPECT_EQ(c->updates, 3);
}

}  // namespace
