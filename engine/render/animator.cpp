/*
 * Builds and checks state machine definitions, then runs one for each component. A definition
 * comes from the Add calls or from FromJson and must pass Validate; SetController validates again
 * before it sizes the parameter values and enters state 0. After that, Step advances the clock,
 * tests transitions against those values, clears the triggers it used and enters the target.
 * States and parameters are addressed by their index in the controller's vectors, so the vectors
 * must not change while an animator plays them.
 */
#include "engine/render/animator.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/render/renderer.h"

namespace eng {

// Returns the controller so that calls can be chained. Order matters for states, as the first one
// added is the one SetController enters.
AnimatorController& AnimatorController::AddState(std::string stateName, float length, bool loop) {
    states.push_back({std::move(stateName), length, loop});
    return *this;
}

AnimatorController& AnimatorController::AddBool(std::string paramName, bool defaultValue) {
    parameters.push_back({std::move(paramName), ParameterKind::Bool, defaultValue});
    return *this;
}

AnimatorController& AnimatorController::AddTrigger(std::string paramName) {
    parameters.push_back({std::move(paramName), ParameterKind::Trigger, false});
    return *this;
}

// Names are not looked up here, so a transition may be added before the states and parameters it
// mentions; Validate resolves them later.
AnimatorController& AnimatorController::AddTransition(AnimatorTransition t) {
    transitions.push_back(std::move(t));
    return *this;
}

int AnimatorController::FindState(std::string_view stateName) const {
    for (std::size_t i = 0; i < states.size(); ++i)
        if (states[i].name == stateName) return static_cast<int>(i);
    return -1;
}

int AnimatorController::FindParameter(std::string_view paramName) const {
    for (std::size_t i = 0; i < parameters.size(); ++i)
        if (parameters[i].name == paramName) return static_cast<int>(i);
    return -1;
}

// Writes error only on failure. The lookups during play rely on these checks: ConditionsHold and
// Step use the result of FindParameter as an index without testing for -1.
bool AnimatorController::Validate(std::string& error) const {
    auto fail = [&](const std::string& why) {
        error = "animator controller \"" + name + "\": " + why;
        return false;
    };
    if (states.empty()) return fail("no states");
    for (std::size_t i = 0; i < states.size(); ++i) {
        if (states[i].name.empty()) return fail("a state has no name");
        // FindState returns the first match, so a repeated name shows up as a smaller index: with
        // "run" at 0 and 2, the check at i = 2 gets 0 and fails.
        if (FindState(states[i].name) != static_cast<int>(i)) return fail("state \"" + states[i].name + "\" twice");
    }
    for (std::size_t i = 0; i < parameters.size(); ++i) {
        if (parameters[i].name.empty()) return fail("a parameter has no name");
        if (FindParameter(parameters[i].name) != static_cast<int>(i))
            return fail("parameter \"" + parameters[i].name + "\" twice");
    }
    for (const AnimatorTransition& t : transitions) {
        // An empty from is legal and means any state. An empty target always fails, because no
        // state may have an empty name.
        if (!t.from.empty() && FindState(t.from) < 0) return fail("transition from unknown state \"" + t.from + "\"");
        if (FindState(t.to) < 0) return fail("transition to unknown state \"" + t.to + "\"");
        // Such a transition would hold on every step, so its source state would be left at once.
        if (t.conditions.empty() && t.exitTime < 0)
            return fail("transition " + (t.from.empty() ? std::string("any") : t.from) + " -> " + t.to +
                        " has neither conditions nor an exit time");
        for (const AnimatorCondition& c : t.conditions)
            if (FindParameter(c.parameter) < 0)
                return fail("transition uses unknown parameter \"" + c.parameter + "\"");
    }
    return true;
}

// Fills a local controller and moves it to out only after validation, so out keeps its old
// contents on every failure.
bool AnimatorController::FromJson(const nlohmann::json& j, AnimatorController& out, std::string& error) {
    auto fail = [&](const std::string& why) {
        error = "animator controller: " + why;
        return false;
    };
    if (!j.is_object()) return fail("expected an object");
    AnimatorController c;
    try {
        c.name = j.value("name", std::string());
        // The contains test must come first: operator[] on a const json object requires the key to
        // exist.
        if (!j.contains("states") || !j["states"].is_array()) return fail("\"states\" must be an array");
        for (const auto& s : j["states"]) {
            if (s.is_string()) c.AddState(s.get<std::string>());
            else if (s.is_object())
                c.AddState(s.at("name").get<std::string>(), s.value("length", 1.0f), s.value("loop", true));
            else return fail("a state must be a name or an object");
        }
        if (j.contains("bools")) {
            for (const auto& b : j["bools"]) {
                if (b.is_string()) c.AddBool(b.get<std::string>());
                else c.AddBool(b.at("name").get<std::string>(), b.value("default", false));
            }
        }
        if (j.contains("triggers"))
            for (const auto& t : j["triggers"]) c.AddTrigger(t.get<std::string>());
        if (j.contains("transitions")) {
            for (const auto& t : j["transitions"]) {
                AnimatorTransition tr;
                tr.from = t.value("from", std::string());
                // "any" and a missing "from" both become the empty string, so "any" in this field
                // cannot refer to a state of that name.
                if (tr.from == "any") tr.from.clear();
                tr.to = t.at("to").get<std::string>();
                tr.exitTime = t.value("exitTime", -1.0f);
                if (t.contains("conditions"))
                    for (const auto& cond : t["conditions"])
                        tr.conditions.push_back({cond.at("param").get<std::string>(), cond.value("value", true)});
                c.AddTransition(std::move(tr));
            }
        }
    } catch (const nlohmann::json::exception& e) { return fail(e.what()); }
    if (!c.Validate(error)) return false;
    out = std::move(c);
    return true;
}

// Old values and state are dropped before the new controller is checked, so a null or invalid one
// leaves the animator idle with state_ at -1.
void Animator::SetController(std::shared_ptr<const AnimatorController> controller) {
    controller_ = std::move(controller);
    values_.clear();
    state_ = -1;
    transitions_ = 0;
    if (!controller_) return;
    std::string why;
    if (!controller_->Validate(why)) {
        Log::Error(why);
        controller_.reset();
        return;
    }
    values_.reserve(controller_->parameters.size());
    // Keeps values_ parallel to the controller's parameters, so one index serves both. Triggers
    // start at 0 because AddTrigger stores a false default.
    for (const AnimatorParameter& p : controller_->parameters) values_.push_back(p.defaultValue ? 1 : 0);
    Enter(0);
}

void Animator::Enter(int state) {
    state_ = state;
    stateTime_ = 0;
}

const std::string& Animator::currentState() const {
    // The result is a reference, so the empty name needs storage that outlives the call.
    static const std::string none;
    if (!controller_ || state_ < 0) return none;
    return controller_->states[static_cast<std::size_t>(state_)].name;
}

// Not wrapped at the end of a cycle: 0.75 s in a state of length 0.5 gives 1.5, so an exit time
// above 1 waits for several cycles. A length of zero or less reads as 0.
float Animator::normalizedTime() const {
    if (!controller_ || state_ < 0) return 0;
    float len = controller_->states[static_cast<std::size_t>(state_)].length;
    return len > 0 ? stateTime_ / len : 0;
}

// Returns -1 for an unknown name and also for a parameter of the other kind, so SetBool cannot set
// a trigger.
int Animator::ParamIndex(std::string_view name, ParameterKind kind, const char* what) const {
    int i = controller_ ? controller_->FindParameter(name) : -1;
    if (i >= 0 && controller_->parameters[static_cast<std::size_t>(i)].kind == kind) return i;
    // Once per name: a per-frame call must not flood the log.
    if (std::find(reported_.begin(), reported_.end(), name) == reported_.end()) {
        reported_.emplace_back(name);
        std::string owner = gameObject().name();
        Log::Error("Animator on \"" + owner + "\": " + (controller_ ? "no " : "no controller for ") + what + " \"" +
                   std::string(name) + "\"");
    }
    return -1;
}

void Animator::Play(std::string_view state) {
    int i = controller_ ? controller_->FindState(state) : -1;
    if (i < 0) {
        Log::Error("Animator on \"" + gameObject().name() + "\": no state \"" + std::string(state) + "\"");
        return;
    }
    // Restarts the clock even if the state is already playing. Conditions are not consulted,
    // triggers stay set and transitions_ does not count it.
    Enter(i);
}

void Animator::SetBool(std::string_view parameter, bool value) {
    int i = ParamIndex(parameter, ParameterKind::Bool, "bool parameter");
    if (i >= 0) values_[static_cast<std::size_t>(i)] = value ? 1 : 0;
}

bool Animator::GetBool(std::string_view parameter) const {
    int i = ParamIndex(parameter, ParameterKind::Bool, "bool parameter");
    return i >= 0 && values_[static_cast<std::size_t>(i)] != 0;
}

void Animator::SetTrigger(std::string_view parameter) {
    int i = ParamIndex(parameter, ParameterKind::Trigger, "trigger");
    if (i >= 0) values_[static_cast<std::size_t>(i)] = 1;
}

void Animator::ResetTrigger(std::string_view parameter) {
    int i = ParamIndex(parameter, ParameterKind::Trigger, "trigger");
    if (i >= 0) values_[static_cast<std::size_t>(i)] = 0;
}

bool Animator::IsTriggerSet(std::string_view parameter) const {
    int i = ParamIndex(parameter, ParameterKind::Trigger, "trigger");
    return i >= 0 && values_[static_cast<std::size_t>(i)] != 0;
}

// Needs a validated controller. With no conditions, the exit time alone decides.
bool Animator::ConditionsHold(const AnimatorTransition& t) const {
    if (t.exitTime >= 0 && normalizedTime() < t.exitTime) return false;
    for (const AnimatorCondition& c : t.conditions) {
        int i = controller_->FindParameter(c.parameter);
        bool v = values_[static_cast<std::size_t>(i)] != 0;
        // A trigger only has to be set; the condition's value is ignored for it.
        if (controller_->parameters[static_cast<std::size_t>(i)].kind == ParameterKind::Trigger) {
            if (!v) return false;
        } else if (v != c.value) {
            return false;
        }
    }
    return true;
}

void Animator::Step(float dt) {
    if (!controller_ || state_ < 0) return;
    // Time is added before the tests, so an exit time can be met in this very step. At length 1
    // and exit time 1, a clock of 0.95 plus 0.1 gives 1.05 and fires; the new state starts at 0,
    // without the surplus.
    stateTime_ += dt * speed;
    const AnimatorTransition* chosen = nullptr;
    // Refers to the name inside the controller, so it must be read before Enter changes the state.
    const std::string& current = currentState();
    // Any-state transitions take precedence, as in the usual controllers.
    for (const AnimatorTransition& t : controller_->transitions)
        if (t.from.empty() && t.to != current && ConditionsHold(t)) {
            chosen = &t;
            break;
        }
    if (!chosen)
        for (const AnimatorTransition& t : controller_->transitions)
            if (t.from == current && ConditionsHold(t)) {
                chosen = &t;
                break;
            }
    if (!chosen) return;
    // Only the triggers of the chosen transition are cleared; those of transitions that were not
    // taken stay set for later steps.
    for (const AnimatorCondition& c : chosen->conditions) {
        auto i = static_cast<std::size_t>(controller_->FindParameter(c.parameter));
        if (controller_->parameters[i].kind == ParameterKind::Trigger) values_[i] = 0;
    }
    Enter(controller_->FindState(chosen->to));
    ++transitions_;
}

void Animator::Update() {
    // While unseen, the state clock stands still and set triggers wait for the next Step.
    if (RenderWorld::Unseen()) return;  // its states only choose what is shown
    Step(Time::deltaTime());
}

}  // namespace eng
