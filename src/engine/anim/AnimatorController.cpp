/*
 * Builds and searches the tables that describe an animation state machine. The add methods append
 * to the controller's vectors and return the new element's index, and those indexes are how
 * states, machines, clips, parameters and transitions refer to one another. Names given for
 * conditions, blends and speeds are turned into parameter indexes at once, so a parameter must be
 * added before anything that uses it. Reordering or erasing elements would break the stored
 * indexes. Transitions are appended with default settings and then adjusted through the builder
 * that is handed back.
 */
#include "engine/anim/AnimatorController.h"

#include <algorithm>
#include <cstdint>
#include <stdexcept>

namespace ew::anim {

// Multiplication wraps modulo 2^32 by design, and the result is reinterpreted as signed, so a
// valid hash can be negative and must not be tested as if below zero meant missing.
int StringToHash(std::string_view name) {
    std::uint32_t h = 2166136261u;
    for (char c : name) {
        // The cast keeps bytes above 127 from being sign-extended where char is signed: 0xC3 must
        // enter as 195, not as 0xFFFFFFC3, or hashes of non-ASCII names would differ between
        // platforms.
        h ^= static_cast<std::uint8_t>(c);
        h *= 16777619u;
    }
    return static_cast<int>(h);
}

const char* ParameterTypeName(ParameterType type) {
    switch (type) {
        case ParameterType::Float:
            return "Float";
        case ParameterType::Int:
            return "Int";
        case ParameterType::Bool:
            return "Bool";
        case ParameterType::Trigger:
            return "Trigger";
    }
    // Reached only by a value outside the enumerators; the switch has no default label, so
    // compilers can warn when a new type is not handled.
    return "Float";
}

const char* ConditionModeName(ConditionMode mode) {
    switch (mode) {
        case ConditionMode::If:
            return "If";
        case ConditionMode::IfNot:
            return "IfNot";
        case ConditionMode::Greater:
            return "Greater";
        case ConditionMode::Less:
            return "Less";
        case ConditionMode::Equals:
            return "Equals";
        case ConditionMode::NotEqual:
            return "NotEqual";
    }
    return "If";
}

// Resolves the name now and stores only the index. Calls add up: each appends one more condition,
// and all of them must hold.
TransitionBuilder& TransitionBuilder::When(std::string_view parameter, ConditionMode mode, float threshold) {
    int index = controller_.FindParameter(parameter);
    if (index < 0)
        throw std::invalid_argument("animator controller has no parameter '" + std::string(parameter) + "'");
    get().conditions.push_back({index, mode, threshold});
    return *this;
}

TransitionBuilder& TransitionBuilder::ExitTime(float normalizedTime) {
    get().hasExitTime = true;
    get().exitTime = normalizedTime;
    return *this;
}

// A negative fade becomes 0, so -0.5 gives an immediate switch.
TransitionBuilder& TransitionBuilder::Duration(float seconds) {
    get().duration = std::max(0.0f, seconds);
    return *this;
}

TransitionBuilder& TransitionBuilder::Offset(float normalizedTime) {
    get().offset = normalizedTime;
    return *this;
}

TransitionBuilder& TransitionBuilder::CanTransitionToSelf(bool allowed) {
    get().canTransitionToSelf = allowed;
    return *this;
}

// The root's path is the layer name alone, so every path below starts with it, as in "Base
// Layer.Idle".
AnimatorController::AnimatorController(std::string layerName) : name(std::move(layerName)) {
    StateMachine root;
    root.name = name;
    root.path = name;
    root.pathHash = StringToHash(root.path);
    machines.push_back(std::move(root));
}

// Names must be unique because FindParameter stops at the first match, which would leave a second
// one unreachable by name.
int AnimatorController::AddParameter(std::string_view paramName, ParameterType type) {
    if (FindParameter(paramName) >= 0)
        throw std::invalid_argument("parameter '" + std::string(paramName) + "' exists");
    Parameter p;
    p.name = std::string(paramName);
    p.hash = StringToHash(paramName);
    p.type = type;
    parameters.push_back(std::move(p));
    return static_cast<int>(parameters.size()) - 1;
}

int AnimatorController::AddFloat(std::string_view paramName, float value) {
    int i = AddParameter(paramName, ParameterType::Float);
    parameters[static_cast<std::size_t>(i)].defaultFloat = value;
    return i;
}

int AnimatorController::AddInt(std::string_view paramName, int value) {
    int i = AddParameter(paramName, ParameterType::Int);
    parameters[static_cast<std::size_t>(i)].defaultInt = value;
    return i;
}

int AnimatorController::AddBool(std::string_view paramName, bool value) {
    int i = AddParameter(paramName, ParameterType::Bool);
    parameters[static_cast<std::size_t>(i)].defaultBool = value;
    return i;
}

int AnimatorController::AddTrigger(std::string_view paramName) {
    return AddParameter(paramName, ParameterType::Trigger);
}

// The same clip object is stored once and its existing index returned. Sameness is by pointer, so
// two equal clips loaded separately get two entries.
int AnimatorController::AddClip(std::shared_ptr<const AnimationClip> clip) {
    for (std::size_t i = 0; i < clips.size(); ++i)
        if (clips[i] == clip)
            return static_cast<int>(i);
    clips.push_back(std::move(clip));
    return static_cast<int>(clips.size()) - 1;
}

// An index below 0 marks a default not yet chosen, so only the first child added is adopted and
// later ones leave it alone.
void AnimatorController::AdoptAsDefault(int machine, Target target) {
    StateMachine& m = machines[static_cast<std::size_t>(machine)];
    if (m.defaultTarget.index < 0)
        m.defaultTarget = target;
}

// The parent must already exist, since its path is the prefix of the new one. The machine is
// completed before push_back, which may move the whole vector.
int AnimatorController::AddMachine(int parent, std::string_view machineName) {
    StateMachine m;
    m.name = std::string(machineName);
    m.parent = parent;
    m.path = machines[static_cast<std::size_t>(parent)].path + "." + m.name;
    m.pathHash = StringToHash(m.path);
    machines.push_back(std::move(m));
    int index = static_cast<int>(machines.size()) - 1;
    AdoptAsDefault(parent, Target::ToMachine(index));
    return index;
}

int AnimatorController::AddState(int machine, std::string_view stateName, int clip) {
    AnimatorState s;
    s.name = std::string(stateName);
    s.path = machines[static_cast<std::size_t>(machine)].path + "." + s.name;
    s.nameHash = StringToHash(s.name);
    s.pathHash = StringToHash(s.path);
    s.machine = machine;
    s.motion.clip = clip;
    states.push_back(std::move(s));
    int index = static_cast<int>(states.size()) - 1;
    AdoptAsDefault(machine, Target::ToState(index));
    return index;
}

int AnimatorController::AddBlendState(int machine, std::string_view stateName, std::string_view parameter,
                                      std::vector<Motion::Child> children) {
    int index = AddState(machine, stateName, -1);
    Motion& m = states[static_cast<std::size_t>(index)].motion;
    m.blendParameter = FindParameter(parameter);
    if (m.blendParameter < 0)
        throw std::invalid_argument("blend parameter '" + std::string(parameter) + "' is missing");
    // MotionLength takes the first child as the lowest threshold and the last as the highest, so
    // callers may list them in any order. Children with equal thresholds may end up either way
    // round.
    std::sort(children.begin(), children.end(),
              [](const Motion::Child& a, const Motion::Child& b) { return a.threshold < b.threshold; });
    m.children = std::move(children);
    return index;
}

// tags and tagHashes run in parallel: entry i of one belongs to entry i of the other, so both must
// grow together.
void AnimatorController::AddTag(int state, std::string_view tag) {
    AnimatorState& s = states[static_cast<std::size_t>(state)];
    s.tags.emplace_back(tag);
    s.tagHashes.push_back(StringToHash(tag));
}

void AnimatorController::SetSpeedParameter(int state, std::string_view parameter) {
    int p = FindParameter(parameter);
    if (p < 0)
        throw std::invalid_argument("speed parameter '" + std::string(parameter) + "' is missing");
    states[static_cast<std::size_t>(state)].speedParameter = p;
}

void AnimatorController::AddStateBehaviour(int state, BehaviourFactory factory) {
    states[static_cast<std::size_t>(state)].behaviours.push_back(std::move(factory));
}

void AnimatorController::AddMachineBehaviour(int machine, BehaviourFactory factory) {
    machines[static_cast<std::size_t>(machine)].behaviours.push_back(std::move(factory));
}

// The builder refers to this state's own list, so finish with it before adding another state,
// which can move the states. Adding more transitions to the list is fine, because the builder
// finds its entry by index.
TransitionBuilder AnimatorController::AddTransition(int fromState, Target to) {
    auto& list = states[static_cast<std::size_t>(fromState)].transitions;
    // The values follow the field order of Transition: no exit time, 0.2 seconds of fade, no
    // offset, no transition to itself.
    list.push_back(Transition{to, {}, false, 1, 0.2f, 0, false});
    return TransitionBuilder(*this, list, list.size() - 1);
}

TransitionBuilder AnimatorController::AddAnyStateTransition(Target to) {
    anyStateTransitions.push_back(Transition{to, {}, false, 1, 0.2f, 0, false});
    return TransitionBuilder(*this, anyStateTransitions, anyStateTransitions.size() - 1);
}

TransitionBuilder AnimatorController::AddEntryTransition(int machine, Target to) {
    auto& list = machines[static_cast<std::size_t>(machine)].entryTransitions;
    // Same layout as the other transitions, but with a fade of 0.
    list.push_back(Transition{to, {}, false, 1, 0, 0, false});
    return TransitionBuilder(*this, list, list.size() - 1);
}

int AnimatorController::FindParameter(std::string_view paramName) const {
    for (std::size_t i = 0; i < parameters.size(); ++i)
        if (parameters[i].name == paramName)
            return static_cast<int>(i);
    return -1;
}

// If two names share a hash, the parameter added first is found.
int AnimatorController::FindParameterByHash(int hash) const {
    for (std::size_t i = 0; i < parameters.size(); ++i)
        if (parameters[i].hash == hash)
            return static_cast<int>(i);
    return -1;
}

// Paths are tried over all states before any short name, so an exact path wins. A short name used
// in several machines gives the state added first; pass the path to pick another.
int AnimatorController::FindState(std::string_view nameOrPath) const {
    for (std::size_t i = 0; i < states.size(); ++i)
        if (states[i].path == nameOrPath)
            return static_cast<int>(i);
    for (std::size_t i = 0; i < states.size(); ++i)
        if (states[i].name == nameOrPath)
            return static_cast<int>(i);
    return -1;
}

int AnimatorController::FindMachine(std::string_view nameOrPath) const {
    for (std::size_t i = 0; i < machines.size(); ++i)
        if (machines[i].path == nameOrPath || machines[i].name == nameOrPath)
            return static_cast<int>(i);
    return -1;
}

// Outside the thresholds the nearest end child's length is used; between two neighbours the
// lengths are mixed linearly. With children at 0 and 2 lasting 1 and 3 seconds, a blend value of
// 0.5 gives t = 0.25 and 1.5 seconds.
float AnimatorController::MotionLength(const Motion& motion, float blendValue) const {
    // A missing clip counts as one second and a very short one as a millisecond, so the length is
    // never zero.
    auto lengthOf = [&](int clip) {
        if (clip < 0 || clip >= static_cast<int>(clips.size()) || !clips[static_cast<std::size_t>(clip)])
            return 1.0f;
        return std::max(clips[static_cast<std::size_t>(clip)]->length, 1e-3f);
    };
    if (motion.children.empty())
        return lengthOf(motion.clip);
    const auto& c = motion.children;
    if (blendValue <= c.front().threshold)
        return lengthOf(c.front().clip);
    if (blendValue >= c.back().threshold)
        return lengthOf(c.back().clip);
    for (std::size_t i = 0; i + 1 < c.size(); ++i) {
        if (blendValue <= c[i + 1].threshold) {
            float span = c[i + 1].threshold - c[i].threshold;
            float t = span > 0 ? (blendValue - c[i].threshold) / span : 0;
            return lengthOf(c[i].clip) + (lengthOf(c[i + 1].clip) - lengthOf(c[i].clip)) * t;
        }
    }
    // The loop returns for every ordinary value, so this is reached only when a NaN makes the
    // comparisons false.
    return lengthOf(c.back().clip);
}

}  // namespace ew::anim
