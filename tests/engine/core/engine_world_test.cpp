/*
 * Checks that what belongs to an engine stays with it: subsystems, per-engine statics, the
 * single-instance place, random draws and log subscribers. Constructing an engine makes it the
 * current one of its thread, and the static calls work on that one, so the order in which engines
 * are built and scopes end decides what a line sees. The lifetime test writes to a journal that
 * outlives the engine, because much of what it checks happens in the engine's destructor. The
 * thread test runs a whole engine per thread and compares results after both have joined.
 */
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/engine_local.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/reflection.h"
#include "engine/core/single_instance.h"
#include "tests/common/log_capture.h"

namespace {

// A subsystem that records when it is made and freed, and what it saw.
struct Journal {
    std::vector<std::string> lines;
};
Journal* g_journal = nullptr;  // outlives the engines of one test

struct Roster {
    // Takes the engine as its argument while Later takes nothing; Subsystem can make both kinds.
    explicit Roster(eng::Engine&) { g_journal->lines.push_back("roster made"); }
    ~Roster() { g_journal->lines.push_back("roster freed"); }
    int members = 0;
};
struct Later {
    Later() { g_journal->lines.push_back("later made"); }
    ~Later() { g_journal->lines.push_back("later freed"); }
};

// Joins its engine's Roster for as long as it lives, as colliders join a world.
class Member : public eng::Component {
public:
    // The first Member makes the Roster by asking for it. The pointer is kept for the destructor,
    // so the Roster must outlive its members.
    Member() : roster_(&eng::Engine::Current().Subsystem<Roster>()) { ++roster_->members; }
    ~Member() override {
        // Reaches into the Roster during teardown, so freeing subsystems before objects would make
        // this a use of freed memory.
        --roster_->members;
        g_journal->lines.push_back("member left with " + std::to_string(roster_->members));
    }

private:
    Roster* roster_;
};

class EngineWorldTest : public ::testing::Test {
protected:
    void SetUp() override { g_journal = &journal; }
    void TearDown() override { g_journal = nullptr; }
    Journal journal;
};

TEST_F(EngineWorldTest, SubsystemsAreMadeOnFirstUseAndFreedAfterTheObjectsInReverse) {
    {
        eng::Engine engine;
        // FindSubsystem looks without creating, so it gives null until the first Member asks for
        // the Roster.
        EXPECT_EQ(engine.FindSubsystem<Roster>(), nullptr);
        eng::GameObject::Create("a")->AddComponent<Member>();
        eng::GameObject::Create("b")->AddComponent<Member>();
        EXPECT_EQ(&engine.Subsystem<Roster>(), engine.FindSubsystem<Roster>());
        EXPECT_EQ(engine.Subsystem<Roster>().members, 2);
        engine.Subsystem<Later>();
    }
    // The engine is gone by now. Its objects went first, taking the count from 2 to 1 and then 0,
    // and the subsystems followed in reverse order of making: Later, then Roster.
    EXPECT_EQ(journal.lines, (std::vector<std::string>{"roster made", "later made", "member left with 1",
                                                       "member left with 0", "later freed", "roster freed"}));
}

TEST_F(EngineWorldTest, EachEngineHasItsOwnSubsystem) {
    eng::Engine first;
    Roster* a = &first.Subsystem<Roster>();
    eng::Engine second;  // becomes this thread's current engine
    Roster* b = &eng::Engine::Current().Subsystem<Roster>();
    EXPECT_NE(a, b);
    EXPECT_EQ(&second.Subsystem<Roster>(), b);
}

// Statics that hold one value per engine. A new engine starts with speed at 2.5, an empty vector
// and a null pointer, whatever an earlier engine stored.
struct Settings {
    static eng::EngineLocal<float> speed;
    static eng::EngineLocal<std::vector<int>> seen;  // made with T()
    static eng::EngineLocal<std::unique_ptr<std::string>> label;
    static void Reflect(eng::TypeBuilder<Settings>& t) { t.Name("test.Settings").Static("speed", &Settings::speed); }
};
eng::EngineLocal<float> Settings::speed{2.5f};
eng::EngineLocal<std::vector<int>> Settings::seen;
eng::EngineLocal<std::unique_ptr<std::string>> Settings::label;

TEST(EngineLocalTest, EachEngineStartsFromTheInitialValueAndKeepsItsOwn) {
    // Fetched once, before an engine exists in this test, and used with two of them: get() has to
    // find the current engine's value at each call, giving "4" first and "2.5" later.
    const eng::StaticFieldInfo& speedField = eng::Registry::Ensure<Settings>().statics.at(0);
    {
        eng::Engine engine;
        EXPECT_EQ(Settings::speed, 2.5f);
        Settings::speed = 4.0f;
        Settings::seen->push_back(1);
        EXPECT_FALSE(Settings::label);
        Settings::label = std::make_unique<std::string>("one");
        EXPECT_EQ(Settings::label->size(), 3u);
        EXPECT_EQ(*Settings::label, "one");
        EXPECT_EQ(speedField.get(), "4") << "reflection reads the current engine's value";
    }
    eng::Engine fresh;
    EXPECT_EQ(Settings::speed, 2.5f);
    EXPECT_TRUE(Settings::seen->empty());
    EXPECT_FALSE(Settings::label);
    EXPECT_EQ(speedField.get(), "2.5");
}

class Front : public eng::Component {
public:
    static eng::SingleInstance<Front> instance;
    bool claimed = false;
    static void Reflect(eng::TypeBuilder<Front>& t) { t.Name("test.Front"); }

protected:
    void Awake() override { claimed = instance.Claim(*this); }
    // Runs for the refused copy as well, which never held the place, so Release must leave the
    // place alone unless its argument is the holder.
    void OnDestroy() override { instance.Release(*this); }
};
eng::SingleInstance<Front> Front::instance;

TEST(SingleInstanceTest, TheFirstKeepsItsPlaceAndASecondDestroysItsOwnObject) {
    eng::Engine engine;
    ba_test::LogCapture warnings(eng::LogType::Warning);
    EXPECT_FALSE(Front::instance);
    Front* first = eng::GameObject::Create("first")->AddComponent<Front>();
    eng::GameObject* copy = eng::GameObject::Create("copy");
    Front* second = copy->AddComponent<Front>();
    EXPECT_TRUE(first->claimed);
    EXPECT_FALSE(second->claimed);
    EXPECT_EQ(Front::instance, first);
    EXPECT_FALSE(copy->IsAlive()) << "the second one's object is destroyed";
    EXPECT_EQ(warnings.lines, (std::vector<std::string>{"Front: a second instance destroys its own object"}));
    // Destroy marks the copy dead at once, but its teardown comes with the frame. Stepping here
    // runs its OnDestroy, so the next check covers the Release of a component that is not the
    // holder.
    engine.Step();
    EXPECT_EQ(Front::instance.get(), first) << "the copy's teardown leaves the place alone";
    eng::Object::Destroy(&first->gameObject());
    EXPECT_FALSE(Front::instance) << "a destroyed instance reads as empty at once";
    engine.Step();
    Front* next = eng::GameObject::Create("next")->AddComponent<Front>();
    EXPECT_TRUE(next->claimed);
    eng::Engine other;  // a second engine has a place of its own
    EXPECT_FALSE(Front::instance);
}

// What one engine on one thread sees while another runs beside it.
struct Seen {
    std::vector<int> draws;
    std::vector<std::string> rows;
    bool ownInstance = false;
};

// Runs 200 frames of one engine on the calling thread and writes what it saw to out. It logs one
// message and draws one number per frame, so the rows and draws of two runs can be compared one by
// one.
void RunEngine(std::uint64_t seed, const std::string& name, Seen& out) {
    eng::Engine engine;
    eng::Random::Seed(seed);
    auto id =
        eng::Log::Subscribe([&out](const std::string& m, const std::string&, eng::LogType) { out.rows.push_back(m); });
    Front* f = eng::GameObject::Create(name)->AddComponent<Front>();
    for (int frame = 0; frame < 200; ++frame) {
        eng::Log::Message(name + " " + std::to_string(frame));
        out.draws.push_back(eng::Random::Range(0, 1000000));
        engine.Step();
        // Gives the other thread a chance to run between frames, so that the two engines
        // interleave.
        std::this_thread::yield();
    }
    // Read while the engine still lives, because the instance is looked up in the current engine.
    out.ownInstance = Front::instance == f;
    eng::Log::Unsubscribe(id);
}

TEST(EngineWorldThreads, TwoEnginesOnTwoThreadsShareNothingButTheLogSink) {
    eng::Log::SetEcho(eng::Log::Echo::None);
    Seen alone;
    // The reference run, with no second engine beside it. Thread a repeats its seed and name, so
    // its draws and rows must match exactly.
    RunEngine(5, "a", alone);

    Seen a, b;
    // Each thread writes to its own Seen, and the results are read after both joins, so the test
    // needs no lock.
    std::thread ta([&] { RunEngine(5, "a", a); });
    std::thread tb([&] { RunEngine(9, "b", b); });
    ta.join();
    tb.join();
    eng::Log::SetEcho(eng::Log::Echo::Errors);

    EXPECT_EQ(a.draws, alone.draws) << "a seed gives the same draws beside another engine";
    EXPECT_NE(a.draws, b.draws);
    EXPECT_TRUE(a.ownInstance);
    EXPECT_TRUE(b.ownInstance);
    EXPECT_EQ(a.rows, alone.rows) << "each engine's subscriber sees its own thread's rows only";
    // One row per frame makes 200; a row that leaked in from the other thread would raise the
    // count.
    ASSERT_EQ(b.rows.size(), 200u);
    EXPECT_EQ(b.rows.front(), "b 0");
}

TEST(EngineWorldThreads, AHelperThreadsMessagesReachTheEnginesThreadAtItsFrame) {
    std::vector<std::string> got;
    eng::Engine engine;
    auto id = eng::Log::Subscribe([&got](const std::string& m, const std::string&, eng::LogType) { got.push_back(m); });
    eng::Log::SetEcho(eng::Log::Echo::None);
    std::thread helper([] { eng::Log::Message("from the helper"); });
    // The message has surely been sent once the helper has joined, so an empty list below means it
    // is waiting for the frame, not that the helper was slow.
    helper.join();
    eng::Log::SetEcho(eng::Log::Echo::Errors);
    EXPECT_TRUE(got.empty()) << "queued for the engine's frame";
    engine.Step();
    EXPECT_EQ(got, (std::vector<std::string>{"from the helper"}));
    eng::Log::Unsubscribe(id);
}

}  // namespace
