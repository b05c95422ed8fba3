// The description of an animation state machine, shared by every animator that plays it: named
// parameters (float, int, bool, trigger), states that play a clip or a 1-D blend of clips chosen
// by a float parameter, sub-machines nested in the root machine, and transitions.
//
// A transition leaves a state (or any state) when all its conditions hold and, if it has an exit
// time, when the state's normalised time passes that time (once per loop for looping motions,
// from then on for clips that hold their end). It goes to a state, into a machine through that
// machine's entry (its entry transitions, tested in order, else its default), or out through the
// exit of the machine it starts in (into the parent machine's entry). Triggers used by the
// transition taken are reset. Any-state transitions are tested before the current state's own.
//
// Behaviours hang on states and machines; each animator makes its own instances from the
// factories here, so a behaviour's counters belong to one animator. Decisions:
// - one layer; transitions are not interrupted once started, so a cross-fade always finishes;
// - an any-state transition does not restart the state it leads to unless it may go to itself;
// - a machine's enter notice is sent before its entry is resolved, while the animator still
//   reports the state it comes from, so a behaviour can read that state and set the parameters
//   the entry transitions test.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/AnimationClip.h"

namespace ew::anim {

class Animator;
struct AnimatorStateInfo;

// The 32-bit hash that names parameters, states and tags (FNV-1a of the UTF-8 bytes).
int StringToHash(std::string_view name);

enum class ParameterType { Float, Int, Bool, Trigger };
const char* ParameterTypeName(ParameterType type);

struct Parameter {
    std::string name;
    int hash = 0;
    ParameterType type = ParameterType::Float;
    float defaultFloat = 0;
    int defaultInt = 0;
    bool defaultBool = false;
};

enum class ConditionMode { If, IfNot, Greater, Less, Equals, NotEqual };
const char* ConditionModeName(ConditionMode mode);

struct Condition {
    int parameter = -1;  // index into the controller's parameters
    ConditionMode mode = ConditionMode::If;
    float threshold = 0;
};

struct Target {
    enum class Kind { State, Machine, Exit };
    Kind kind = Kind::State;
    int index = -1;
    static Target ToState(int i) { return {Kind::State, i}; }
    static Target ToMachine(int i) { return {Kind::Machine, i}; }
    static Target ToExit() { return {Kind::Exit, -1}; }
};

struct Transition {
    Target target;
    std::vector<Condition> conditions;
    bool hasExitTime = false;
    float exitTime = 1;                // normalised time of the source state
    float duration = 0.2f;             // seconds of cross-fade
    float offset = 0;                  // normalised time the target starts at
    bool canTransitionToSelf = false;  // any-state transitions only
};

class StateMachineBehaviour {
public:
    virtual ~StateMachineBehaviour() = default;
    // Sent when a transition enters the machine that holds this behaviour through its entry.
    virtual void OnStateMachineEnter(Animator& /*animator*/, int /*machinePathHash*/) {}
    // Sent when a state of the machine leaves through its exit.
    virtual void OnStateMachineExit(Animator& /*animator*/, int /*machinePathHash*/) {}
    // Sent when a transition into (or out of) the state that holds this behaviour starts (ends).
    virtual void OnStateEnter(Animator& /*animator*/, const AnimatorStateInfo& /*state*/) {}
    virtual void OnStateExit(Animator& /*animator*/, const AnimatorStateInfo& /*state*/) {}
};
using BehaviourFactory = std::function<std::unique_ptr<StateMachineBehaviour>()>;

struct Motion {
    int clip = -1;  // a single clip, or
    struct Child {
        float threshold = 0;
        int clip = -1;
    };
    int blendParameter = -1;      // a blend of these by a float parameter
    std::vector<Child> children;  // thresholds rising
};

struct AnimatorState {
    std::string name;
    std::string path;  // "Machine.Sub.Name" from the root machine's name
    int nameHash = 0;
    int pathHash = 0;
    int machine = 0;
    Motion motion;
    float speed = 1;
    int speedParameter = -1;  // a float parameter multiplying the speed
    std::vector<std::string> tags;
    std::vector<int> tagHashes;
    std::vector<Transition> transitions;
    std::vector<BehaviourFactory> behaviours;
};

struct StateMachine {
    std::string name;
    std::string path;
    int pathHash = 0;
    int parent = -1;
    Target defaultTarget{Target::Kind::State, -1};
    std::vector<Transition> entryTransitions;  // conditions only
    std::vector<BehaviourFactory> behaviours;
};

class AnimatorController;

// Fills in a transition just added: conditions by parameter name, exit time, fade and offset.
class TransitionBuilder {
public:
    TransitionBuilder(AnimatorController& controller, std::vector<Transition>& list, std::size_t index)
        : controller_(controller), list_(list), index_(index) {}
    // Unknown parameter names are a programming error: they throw std::invalid_argument.
    TransitionBuilder& When(std::string_view parameter, ConditionMode mode, float threshold = 0);
    TransitionBuilder& If(std::string_view parameter) { return When(parameter, ConditionMode::If); }
    TransitionBuilder& IfNot(std::string_view parameter) { return When(parameter, ConditionMode::IfNot); }
    TransitionBuilder& Equals(std::string_view parameter, int value) {
        return When(parameter, ConditionMode::Equals, static_cast<float>(value));
    }
    TransitionBuilder& ExitTime(float normalizedTime);
    TransitionBuilder& Duration(float seconds);
    TransitionBuilder& Offset(float normalizedTime);
    TransitionBuilder& CanTransitionToSelf(bool allowed = true);
    Transition& get() { return list_[index_]; }

private:
    AnimatorController& controller_;
    std::vector<Transition>& list_;
    std::size_t index_;
};

class AnimatorController {
public:
    // The root machine is made with the controller and is machine 0.
    explicit AnimatorController(std::string name = "Base Layer");

    std::string name;
    std::vector<Parameter> parameters;
    std::vector<std::shared_ptr<const AnimationClip>> clips;
    std::vector<AnimatorState> states;
    std::vector<StateMachine> machines;
    std::vector<Transition> anyStateTransitions;

    static constexpr int kRoot = 0;

    int AddFloat(std::string_view name, float value = 0);
    int AddInt(std::string_view name, int value = 0);
    int AddBool(std::string_view name, bool value = false);
    int AddTrigger(std::string_view name);
    int AddClip(std::shared_ptr<const AnimationClip> clip);

    int AddMachine(int parent, std::string_view name);
    // The first state (or machine) added to a machine becomes its default.
    int AddState(int machine, std::string_view name, int clip);
    int AddBlendState(int machine, std::string_view name, std::string_view parameter,
                      std::vector<Motion::Child> children);
    void SetDefault(int machine, Target target) { machines[static_cast<std::size_t>(machine)].defaultTarget = target; }
    void AddTag(int state, std::string_view tag);
    void SetSpeedParameter(int state, std::string_view parameter);
    void AddStateBehaviour(int state, BehaviourFactory factory);
    void AddMachineBehaviour(int machine, BehaviourFactory factory);

    TransitionBuilder AddTransition(int fromState, Target to);
    TransitionBuilder AddTransition(int fromState, int toState) {
        return AddTransition(fromState, Target::ToState(toState));
    }
    TransitionBuilder AddAnyStateTransition(Target to);
    TransitionBuilder AddEntryTransition(int machine, Target to);

    int FindParameter(std::string_view name) const;
    int FindParameterByHash(int hash) const;
    // By name, or by path ("Base Layer.Idle Actions.Roar").
    int FindState(std::string_view nameOrPath) const;
    int FindMachine(std::string_view nameOrPath) const;

    // Seconds of one cycle of a state's motion with the blend parameter at `blendValue`.
    float MotionLength(const Motion& motion, float blendValue) const;

private:
    int AddParameter(std::string_view name, ParameterType type);
    void AdoptAsDefault(int machine, Target target);
};

}  // namespace ew::anim
