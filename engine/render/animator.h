#pragma once
// Animation controllers: named states, boolean parameters and triggers, and
// transitions between states on those parameters.
//
// An AnimatorController is the shared definition (built in code or read from
// JSON); an Animator component plays one. Each Update advances the state's
// clock and takes at most one transition: any-state transitions first, then
// those of the current state, in the order they were added. A transition fires
// when all its conditions hold; a trigger it uses is consumed. Triggers that
// no transition uses stay set, as do booleans.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/core/component.h"

namespace eng {

struct AnimatorState {
    std::string name;
    float length = 1.0f;  // seconds of one cycle (for normalized time and exit times)
    bool loop = true;
};

enum class ParameterKind { Bool, Trigger };

struct AnimatorParameter {
    std::string name;
    ParameterKind kind = ParameterKind::Bool;
    bool defaultValue = false;
};

struct AnimatorCondition {
    std::string parameter;
    bool value = true;  // for booleans: the value required; triggers: must be set
};

struct AnimatorTransition {
    std::string from;  // empty: from any state (never into the state it is in)
    std::string to;
    std::vector<AnimatorCondition> conditions;
    float exitTime = -1.0f;  // >= 0: also needs this normalized time in the state (1 = one cycle)
};

class AnimatorController {
public:
    std::string name;
    std::vector<AnimatorState> states;  // the first is the default state
    std::vector<AnimatorParameter> parameters;
    std::vector<AnimatorTransition> transitions;

    AnimatorController& AddState(std::string stateName, float length = 1.0f, bool loop = true);
    AnimatorController& AddBool(std::string paramName, bool defaultValue = false);
    AnimatorController& AddTrigger(std::string paramName);
    AnimatorController& AddTransition(AnimatorTransition t);

    int FindState(std::string_view stateName) const;  // -1 when absent
    int FindParameter(std::string_view paramName) const;

    // Checks that every transition names known states and parameters;
    // false with the first problem in error.
    bool Validate(std::string& error) const;
    // {"name":..., "states":[{"name","length","loop"}], "bools":[...] or
    //  [{"name","default"}], "triggers":[...], "transitions":[{"from","to",
    //  "conditions":[{"param","value"}], "exitTime"}]}; validated.
    static bool FromJson(const nlohmann::json& j, AnimatorController& out, std::string& error);
};

class Animator : public Component {
public:
    // The controller is shared by every animator that plays it. Resets the
    // parameters to their defaults and enters the default state.
    void SetController(std::shared_ptr<const AnimatorController> controller);
    const AnimatorController* controller() const { return controller_.get(); }

    // Enters a state at once (from its start). Unknown names log an error.
    void Play(std::string_view state);
    void SetBool(std::string_view parameter, bool value);
    bool GetBool(std::string_view parameter) const;
    void SetTrigger(std::string_view parameter);
    void ResetTrigger(std::string_view parameter);
    bool IsTriggerSet(std::string_view parameter) const;

    // "" without a controller.
    const std::string& currentState() const;
    bool IsInState(std::string_view state) const { return currentState() == state; }
    float stateTime() const { return stateTime_; }         // seconds in the current state
    float normalizedTime() const;                          // stateTime / length
    int transitionsTaken() const { return transitions_; }  // since the controller was set

    float speed = 1.0f;

    // Advances the state clock by dt and takes at most one transition (Update
    // calls it with the frame's time).
    void Step(float dt);

protected:
    void Update() override;

private:
    int ParamIndex(std::string_view name, ParameterKind kind, const char* what) const;
    bool ConditionsHold(const AnimatorTransition& t) const;
    void Enter(int state);

    std::shared_ptr<const AnimatorController> controller_;
    std::vector<char> values_;  // one per parameter
    int state_ = -1;
    float stateTime_ = 0;
    int transitions_ = 0;
    mutable std::vector<std::string> reported_;  // names already reported as unknown
};

}  // namespace eng
