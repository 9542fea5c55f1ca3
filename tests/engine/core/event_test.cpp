/*
 * Checks the order in which an event calls its handlers and what happens when handlers are added
 * or removed, also in the middle of a raise. Handlers come in two kinds: an object with a method,
 * removed by naming the same pair, and a callback, removed by the token it was given. The handlers
 * write to a log or a counter, which the tests read after each raise.
 */
#include "engine/core/event.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct Listener {
    std::vector<std::string>* log;
    std::string name;
    void On(int v) { log->push_back(name + std::to_string(v)); }
};

TEST(EventTest, HandlerAddedTwiceRunsTwiceAndRemoveTakesOne) {
    std::vector<std::string> log;
    Listener a{&log, "a"}, b{&log, "b"};
    eng::Event<int> e;
    e.Add(&a, &Listener::On);
    e.Add(&b, &Listener::On);
    e.Add(&a, &Listener::On);
    e.Raise(1);
    EXPECT_EQ(log, (std::vector<std::string>{"a1", "b1", "a1"}));
    // Removing takes out the most recently added match: the order stays a, b.
    e.Remove(&a, &Listener::On);
    log.clear();
    e.Raise(2);
    EXPECT_EQ(log, (std::vector<std::string>{"a2", "b2"}));
    e.Remove(&a, &Listener::On);
    // The call before took out the last a, so only b remains and this one finds no match.
    e.Remove(&a, &Listener::On);  // nothing left to remove: no effect
    log.clear();
    e.Raise(3);
    EXPECT_EQ(log, (std::vector<std::string>{"b3"}));
}

TEST(EventTest, RaisingAnEmptyEventDoesNothing) {
    eng::Event<int> e;
    e.Raise(1);
    EXPECT_TRUE(e.Empty());
}

TEST(EventTest, SameMethodOfAnotherObjectIsADifferentHandler) {
    std::vector<std::string> log;
    Listener a{&log, "a"}, b{&log, "b"};
    eng::Event<int> e;
    e.Add(&a, &Listener::On);
    // A handler matches on object and method together, so removing b's On leaves a's in place.
    e.Remove(&b, &Listener::On);
    e.Raise(0);
    EXPECT_EQ(log, (std::vector<std::string>{"a0"}));
}

TEST(EventTest, ChangesDuringARaiseFollowTheDocumentedRule) {
    eng::Event<> e;
    std::vector<std::string> log;
    // Declared ahead of the first callback, which captures it by reference; the real token is
    // filled in before the first raise.
    eng::Event<>::Token second = 0;
    e.AddCallback([&] {
        log.push_back("first");
        e.RemoveCallback(second);                       // not yet run: skipped now
        e.AddCallback([&] { log.push_back("late"); });  // runs from the next raise
    });
    second = e.AddCallback([&] { log.push_back("second"); });
    e.Raise();
    EXPECT_EQ(log, (std::vector<std::string>{"first"}));
    log.clear();
    e.Raise();
    // "second" was removed during the first raise. This raise adds another "late" too, but that
    // one has to wait for the next, so the word appears once.
    EXPECT_EQ(log, (std::vector<std::string>{"first", "late"}));
}

TEST(EventTest, HandlerRemovingItselfDuringRaiseIsSafe) {
    eng::Event<> e;
    int runs = 0;
    eng::Event<>::Token self = 0;
    // The token is known only when AddCallback returns, so the callback captures the variable by
    // reference and reads it when it runs.
    self = e.AddCallback([&] {
        ++runs;
        e.RemoveCallback(self);
    });
    e.Raise();
    e.Raise();
    EXPECT_EQ(runs, 1);
    EXPECT_TRUE(e.Empty());
}

}  // namespace
