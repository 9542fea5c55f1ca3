/*
 * Checks how an Animator moves through the states of its controller as parameters are set and
 * frames pass. Setting a bool or trigger just stores it; the tests see the state change after the
 * next engine.Step(), whereas Play() switches at once. The fixture gives each test a fresh engine
 * and one animator with the unit's controller. The last test reads controllers from JSON and makes
 * sure that bad definitions are refused with a reason.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/render/animator.h"
#include "engine/render/renderer.h"

namespace {

// The unit's controller as the game configures it.
std::shared_ptr<eng::AnimatorController> UnitController() {
    auto c = std::make_shared<eng::AnimatorController>();
    c->name = "Unit";
    c->AddState("idle").AddState("run").AddState("attack").AddState("shoot", 0.3f, false).AddState("death", 1, false);
    c->AddBool("IsMoving").AddBool("IsAttacking").AddTrigger("Shoot").AddTrigger("Dead");
    // An empty source name makes this an any-state transition, so death can be reached from
    // wherever the unit is.
    c->AddTransition({"", "death", {{"Dead"}}});
    c->AddTransition({"idle", "run", {{"IsMoving", true}}});
    c->AddTransition({"run", "idle", {{"IsMoving", false}}});
    c->AddTransition({"idle", "attack", {{"IsAttacking", true}}});
    c->AddTransition({"run", "attack", {{"IsAttacking", true}}});
    c->AddTransition({"attack", "idle", {{"IsAttacking", false}}});
    c->AddTransition({"attack", "shoot", {{"Shoot"}}});
    // With no conditions, the exit time alone ends the shot: 1.0 means one full cycle, here 0.3 s.
    c->AddTransition({"shoot", "attack", {}, 1.0f});
    return c;
}

class AnimatorTest : public ::testing::Test {
protected:
    // Steps of 0.1 s let the tests count time in frames: three steps cover the 0.3 s shoot state.
    // The engine is declared before the animator because members are built in that order and the
    // object is created within the engine.
    eng::Engine engine{eng::EngineConfig{.fixedDeltaTime = 0.1f}};
    eng::Animator* anim = eng::GameObject::Create("unit")->AddComponent<eng::Animator>();
    void SetUp() override { anim->SetController(UnitController()); }
};

TEST_F(AnimatorTest, FollowsBoolsTriggersAndExitTimes) {
    EXPECT_EQ(anim->currentState(), "idle");
    anim->SetBool("IsMoving", true);
    engine.Step();
    EXPECT_EQ(anim->currentState(), "run");
    anim->SetBool("IsAttacking", true);
    engine.Step();
    EXPECT_EQ(anim->currentState(), "attack");
    anim->SetTrigger("Shoot");
    engine.Step();
    EXPECT_EQ(anim->currentState(), "shoot");
    EXPECT_FALSE(anim->IsTriggerSet("Shoot")) << "a trigger is consumed by its transition";
    // IsAttacking is still true here, so once back in attack the unit stays there instead of going
    // on to idle.
    for (int i = 0; i < 3; ++i) engine.Step();
    EXPECT_EQ(anim->currentState(), "attack") << "0.3 s state leaves after one cycle";
    anim->SetTrigger("Dead");
    engine.Step();
    EXPECT_EQ(anim->currentState(), "death");
    for (int i = 0; i < 5; ++i) engine.Step();
    EXPECT_EQ(anim->currentState(), "death") << "any-state transitions never re-enter their target";
}

// An unseen engine's animators hold their state: it only chooses what is shown.
TEST_F(AnimatorTest, HoldsItsStateInAnUnseenEngine) {
    eng::RenderWorld::SetUnseen(true);
    anim->SetBool("IsMoving", true);
    engine.Step();
    EXPECT_EQ(anim->currentState(), "idle");
    EXPECT_EQ(anim->stateTime(), 0.0f);
    EXPECT_TRUE(anim->GetBool("IsMoving")) << "its parameters are still set";
    eng::RenderWorld::SetUnseen(false);
    // The bool set while unseen was kept, so the first seen frame acts on it without its being set
    // again.
    engine.Step();
    EXPECT_EQ(anim->currentState(), "run");
}

TEST_F(AnimatorTest, PlayJumpsAndUnusedTriggersStaySet) {
    // Jumps straight from idle to death without the Dead trigger or any transition.
    anim->Play("death");
    anim->SetTrigger("Shoot");  // no transition from death uses it
    engine.Step();
    EXPECT_TRUE(anim->IsTriggerSet("Shoot"));
    anim->Play("idle");
    EXPECT_EQ(anim->currentState(), "idle");
    EXPECT_EQ(anim->stateTime(), 0.0f);
    anim->ResetTrigger("Shoot");
    EXPECT_FALSE(anim->IsTriggerSet("Shoot"));
}

TEST_F(AnimatorTest, UnknownNamesAreReportedOnceAndChangeNothing) {
    int errors = 0;
    auto id = eng::Log::Subscribe(
        [&](const std::string&, const std::string&, eng::LogType t) { errors += t == eng::LogType::Error; });
    // Five uses of the same unknown name count as one error. The misused trigger and the unknown
    // state add one each, which makes the 3 expected below.
    for (int i = 0; i < 5; ++i) anim->SetBool("IsFlying", true);
    anim->SetTrigger("IsMoving");  // a bool used as a trigger
    anim->Play("fly");
    // The callback holds a reference to the local errors counter, so it must be removed before
    // this test returns.
    eng::Log::Unsubscribe(id);
    EXPECT_EQ(errors, 3);
    EXPECT_FALSE(anim->GetBool("IsMoving"));
    EXPECT_EQ(anim->currentState(), "idle");
}

TEST_F(AnimatorTest, WithoutControllerEverythingIsSafe) {
    // This animator gets no controller, so it has no states or parameters: setters are ignored,
    // the bool reads false and the state name is empty.
    auto* bare = eng::GameObject::Create("bare")->AddComponent<eng::Animator>();
    bare->SetBool("IsMoving", true);
    bare->SetTrigger("Dead");
    engine.Step();
    EXPECT_EQ(bare->currentState(), "");
    EXPECT_FALSE(bare->GetBool("IsMoving"));
}

TEST(AnimatorController, ReadsJsonAndRejectsBadDefinitions) {
    auto j = nlohmann::json::parse(R"({
        "name": "Unit",
        "states": ["idle", {"name": "shoot", "length": 0.3, "loop": false}],
        "bools": ["IsMoving", {"name": "IsAttacking", "default": false}],
        "triggers": ["Shoot"],
        "transitions": [{"from": "idle", "to": "shoot", "conditions": [{"param": "Shoot"}]},
                        {"from": "shoot", "to": "idle", "exitTime": 1}]})");
    eng::AnimatorController c;
    std::string err;
    ASSERT_TRUE(eng::AnimatorController::FromJson(j, c, err)) << err;
    EXPECT_EQ(c.states.size(), 2u);
    EXPECT_EQ(c.states[1].length, 0.3f);
    // Parameters are numbered with the bools first: IsMoving is 0, IsAttacking 1 and Shoot 2.
    EXPECT_EQ(c.FindParameter("Shoot"), 2);

    // In order: no states, a duplicate state, an unknown target, an unknown parameter, a
    // transition with neither condition nor exit time, a state of the wrong type, and a transition
    // without a target.
    const char* bad[] = {
        R"({"states": []})",
        R"({"states": ["a", "a"]})",
        R"({"states": ["a"], "transitions": [{"to": "b", "exitTime": 1}]})",
        R"({"states": ["a"], "transitions": [{"to": "a", "conditions": [{"param": "X"}]}]})",
        R"({"states": ["a", "b"], "transitions": [{"from": "a", "to": "b"}]})",
        R"({"states": [3]})",
        R"({"states": ["a"], "transitions": [{"from": "a"}]})",
    };
    for (const char* b : bad) {
        std::string why;
        // Each text is valid JSON, so parsing succeeds and the refusal has to come from FromJson
        // itself.
        EXPECT_FALSE(eng::AnimatorController::FromJson(nlohmann::json::parse(b), c, why)) << b;
        EXPECT_FALSE(why.empty()) << b;
    }
}

}  // namespace
