/*
 * Plays a controller's states on a hierarchy of transforms. A step in Advance moves the state time
 * on, takes at most one transition, samples the clips into offsets from rest and writes them to
 * the parts. It relies on two earlier stages, which Advance and Play run when needed: Prepare
 * loads the parameter defaults and behaviours of the controller, and Rebind finds the parts by
 * name and records their rest pose. The playing state sits in current_ and, during a fade, the
 * incoming one in next_. Parameters live in values_, which the setters write and the conditions,
 * speeds and blends read.
 */
#include "engine/anim/Animator.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

namespace ew::anim {
namespace {

// A resolve starts at depth 0 and each nested machine entry adds one, so 17 machines can be
// entered in a row before ResolveEntry gives up with -1.
constexpr int kMaxResolveDepth = 16;

// Depth-first search below the root, which is not tested itself. A child's whole subtree is
// searched before its next sibling, so when a name occurs twice the first one in that order is
// animated and the other stays still.
Transform* FindPart(Transform& root, const std::string& name) {
    for (Transform* child : root.children()) {
        if (child->gameObject()->name == name)
            return child;
        if (Transform* t = FindPart(*child, name))
            return t;
    }
    return nullptr;
}

}  // namespace

bool AnimatorStateInfo::IsName(std::string_view nameOrPath) const {
    int h = StringToHash(nameOrPath);
    return h == shortNameHash || h == fullPathHash;
}

bool AnimatorStateInfo::IsTag(std::string_view tag) const {
    if (!tagHashes)
        return false;
    int h = StringToHash(tag);
    return std::find(tagHashes->begin(), tagHashes->end(), h) != tagHashes->end();
}

// ---- parameters ------------------------------------------------------------------------------

void Animator::EnsurePrepared() const {
    // Runs on parameter access, so parameters can be set right after a controller is assigned,
    // before the first Advance. This is why even a const getter may reset the playback state and
    // return the old parts to rest.
    if (prepared_ != controller)
        const_cast<Animator*>(this)->Prepare();
}

// The index returned fits both controller->parameters and values_, because Prepare fills values_
// in the same order.
int Animator::ParameterIndex(int hash) const {
    if (!controller)
        return -1;
    EnsurePrepared();
    return controller->FindParameterByHash(hash);
}

// Like ParameterIndex, but warns about an unknown parameter, once per hash until the controller
// changes, so a setter called every frame does not flood the log. Without a controller it returns
// -1 silently.
int Animator::Lookup(int hash, std::string_view name) const {
    int i = ParameterIndex(hash);
    if (i >= 0 || !controller)
        return i;
    if (std::find(warned_.begin(), warned_.end(), hash) == warned_.end()) {
        warned_.push_back(hash);
        std::string text = "Animator: parameter ";
        if (name.empty()) {
            text.append("with hash ").append(std::to_string(hash));
        } else {
            text.append("'").append(name).append("'");
        }
        Log::Warning(text.append(" does not exist"));
    }
    return -1;
}

// Each value has separate float, int and bool fields, and the parameter's type is not checked
// here. SetFloat on an Int parameter therefore changes nothing that a condition compares, since
// those read the int field.
void Animator::SetFloat(int hash, float value) {
    if (int i = Lookup(hash, {}); i >= 0)
        values_[static_cast<std::size_t>(i)].f = value;
}
void Animator::SetInteger(int hash, int value) {
    if (int i = Lookup(hash, {}); i >= 0)
        values_[static_cast<std::size_t>(i)].i = value;
}
void Animator::SetBool(int hash, bool value) {
    if (int i = Lookup(hash, {}); i >= 0)
        values_[static_cast<std::size_t>(i)].b = value;
}
// A trigger is a bool that stays set until a transition that tests it is taken or ResetTrigger
// clears it. One set during a fade therefore waits until the fade is over.
void Animator::SetTrigger(int hash) {
    SetBool(hash, true);
}
void Animator::ResetTrigger(int hash) {
    SetBool(hash, false);
}
float Animator::GetFloat(int hash) const {
    int i = Lookup(hash, {});
    return i >= 0 ? values_[static_cast<std::size_t>(i)].f : 0.0f;
}
int Animator::GetInteger(int hash) const {
    int i = Lookup(hash, {});
    return i >= 0 ? values_[static_cast<std::size_t>(i)].i : 0;
}
bool Animator::GetBool(int hash) const {
    int i = Lookup(hash, {});
    return i >= 0 && values_[static_cast<std::size_t>(i)].b;
}

void Animator::SetFloat(std::string_view name, float value) {
    if (int i = Lookup(StringToHash(name), name); i >= 0)
        values_[static_cast<std::size_t>(i)].f = value;
}
void Animator::SetInteger(std::string_view name, int value) {
    if (int i = Lookup(StringToHash(name), name); i >= 0)
        values_[static_cast<std::size_t>(i)].i = value;
}
void Animator::SetBool(std::string_view name, bool value) {
    if (int i = Lookup(StringToHash(name), name); i >= 0)
        values_[static_cast<std::size_t>(i)].b = value;
}
void Animator::SetTrigger(std::string_view name) {
    SetBool(name, true);
}
void Animator::ResetTrigger(std::string_view name) {
    SetBool(name, false);
}
float Animator::GetFloat(std::string_view name) const {
    int i = Lookup(StringToHash(name), name);
    return i >= 0 ? values_[static_cast<std::size_t>(i)].f : 0.0f;
}
int Animator::GetInteger(std::string_view name) const {
    int i = Lookup(StringToHash(name), name);
    return i >= 0 ? values_[static_cast<std::size_t>(i)].i : 0;
}
bool Animator::GetBool(std::string_view name) const {
    int i = Lookup(StringToHash(name), name);
    return i >= 0 && values_[static_cast<std::size_t>(i)].b;
}
// Goes past Lookup so that asking about a missing parameter logs no warning.
bool Animator::HasParameter(std::string_view name) const {
    return ParameterIndex(StringToHash(name)) >= 0;
}

// ---- set-up ----------------------------------------------------------------------------------

void Animator::Prepare() {
    if (prepared_ == controller)
        return;
    if (bound_) {
        // the old controller's pose goes; the parts return to rest before anything else binds them
        ApplyPose(std::vector<PartPose>(parts_.size()));
    }
    // The controller is compared by identity, so parameters or states added to the same controller
    // later are not picked up here. All playback state is dropped because its indices belong to
    // the old controller; bound_ = false makes the next Advance or Play bind the parts again.
    prepared_ = controller;
    bound_ = false;
    entered_ = false;
    inTransition_ = false;
    current_ = next_ = Slot{};
    values_.clear();
    stateBehaviours_.clear();
    machineBehaviours_.clear();
    warned_.clear();
    if (!controller)
        return;
    for (const Parameter& p : controller->parameters) {
        Value v;
        v.f = p.defaultFloat;
        v.i = p.defaultInt;
        v.b = p.defaultBool;
        values_.push_back(v);
    }
    // Behaviours are made anew by their factories for this animator. The outer lists keep one
    // entry per state or machine, even an empty one, so they can be indexed by state or machine
    // number.
    stateBehaviours_.resize(controller->states.size());
    for (std::size_t i = 0; i < controller->states.size(); ++i)
        for (const BehaviourFactory& f : controller->states[i].behaviours)
            if (f)
                stateBehaviours_[i].push_back(f());
    machineBehaviours_.resize(controller->machines.size());
    for (std::size_t i = 0; i < controller->machines.size(); ++i)
        for (const BehaviourFactory& f : controller->machines[i].behaviours)
            if (f)
                machineBehaviours_[i].push_back(f());
}

// Finds the parts again, for instance after the hierarchy changed. If the controller is the same,
// the current state, its time and the parameters are kept, and the next Advance poses the new
// parts.
void Animator::Rebind() {
    Prepare();
    // The old parts must be back at rest before their rest pose is read below. A part resting at y
    // = 1 with an offset of 0.5 would otherwise be recorded at 1.5, and every further Rebind would
    // add to that.
    if (bound_)
        ApplyPose(std::vector<PartPose>(parts_.size()));
    parts_.clear();
    rest_.clear();
    clipParts_.clear();
    bound_ = true;
    if (!controller || !gameObject())
        return;
    std::vector<std::string> names;
    for (const auto& clip : controller->clips) {
        if (!clip)
            continue;
        for (const PartTrack& t : clip->tracks)
            if (std::find(names.begin(), names.end(), t.part) == names.end())
                names.push_back(t.part);
    }
    // Maps each distinct part name to its place in parts_, or -1 when the hierarchy has no such
    // part; tracks of missing parts are then skipped when sampling.
    std::vector<int> index(names.size(), -1);
    for (std::size_t n = 0; n < names.size(); ++n) {
        Transform* part = FindPart(transform(), names[n]);
        if (!part)
            continue;
        index[n] = static_cast<int>(parts_.size());
        parts_.push_back(part);
        PartPose rest;
        rest.position = part->localPosition;
        rest.rotation = part->localRotation;
        rest.scale = part->localScale;
        rest_.push_back(rest);
    }
    // Builds clipParts_[clip][track], the part each track drives, so that sampling needs no name
    // search. A null clip gets an empty map to keep the list in step with controller->clips.
    for (const auto& clip : controller->clips) {
        std::vector<int> map;
        if (clip) {
            for (const PartTrack& t : clip->tracks) {
                auto it = std::find(names.begin(), names.end(), t.part);
                map.push_back(index[static_cast<std::size_t>(it - names.begin())]);
            }
        }
        clipParts_.push_back(std::move(map));
    }
    poseA_.assign(parts_.size(), PartPose{});
    poseB_.assign(parts_.size(), PartPose{});
    scratch_.assign(parts_.size(), PartPose{});
}

// ---- states ----------------------------------------------------------------------------------

float Animator::StateLength(int state) const {
    // The length can depend on the current value of the blend parameter, so it is worked out again
    // for each step rather than stored.
    const AnimatorState& s = controller->states[static_cast<std::size_t>(state)];
    float blend = s.motion.blendParameter >= 0 ? values_[static_cast<std::size_t>(s.motion.blendParameter)].f : 0.0f;
    return controller->MotionLength(s.motion, blend);
}

float Animator::StateSpeed(int state) const {
    const AnimatorState& s = controller->states[static_cast<std::size_t>(state)];
    float k = s.speedParameter >= 0 ? values_[static_cast<std::size_t>(s.speedParameter)].f : 1.0f;
    return s.speed * k;
}

// Describes a slot, or returns a default info when it holds no state. The time is not wrapped:
// 2.25 means a quarter into the third cycle.
AnimatorStateInfo Animator::InfoOf(const Slot& slot) const {
    AnimatorStateInfo info;
    if (!controller || slot.state < 0)
        return info;
    const AnimatorState& s = controller->states[static_cast<std::size_t>(slot.state)];
    info.fullPathHash = s.pathHash;
    info.shortNameHash = s.nameHash;
    info.normalizedTime = slot.time;
    info.length = StateLength(slot.state);
    // A blend reports the loop flag of its first child, and ExitTimeReached relies on it, so the
    // children of one blend should agree on looping.
    int clip = s.motion.children.empty() ? s.motion.clip : s.motion.children.front().clip;
    info.loop = clip >= 0 && clip < static_cast<int>(controller->clips.size()) &&
                controller->clips[static_cast<std::size_t>(clip)] &&
                controller->clips[static_cast<std::size_t>(clip)]->loop;
    // These point into the controller's state, so the info must not be used after that state is
    // gone.
    info.tagHashes = &s.tagHashes;
    info.name = &s.name;
    return info;
}

AnimatorStateInfo Animator::GetCurrentAnimatorStateInfo(int /*layer*/) const {
    return InfoOf(current_);
}
AnimatorStateInfo Animator::GetNextAnimatorStateInfo(int /*layer*/) const {
    return inTransition_ ? InfoOf(next_) : AnimatorStateInfo{};
}
bool Animator::IsInTransition(int /*layer*/) const {
    return inTransition_;
}

const std::string& Animator::currentStateName() const {
    static const std::string none;
    // After a controller swap the state index still belongs to the old controller until Prepare
    // runs, so no name is given in between.
    if (!controller || current_.state < 0 || prepared_ != controller)
        return none;
    return controller->states[static_cast<std::size_t>(current_.state)].name;
}

// Starts a state at normalised time `offset`. With no fade it replaces the current state at once;
// otherwise it goes into next_ and the old state's exit call waits for FinishTransition. In both
// cases OnStateEnter comes before the old state's OnStateExit, and during it the animator still
// reports the old state as current.
void Animator::Enter(int state, float offset, float fade) {
    Slot slot;
    slot.state = state;
    slot.time = slot.previous = offset;
    for (auto& b : stateBehaviours_[static_cast<std::size_t>(state)])
        b->OnStateEnter(*this, InfoOf(slot));
    if (fade <= 0) {
        if (current_.state >= 0 && entered_) {
            Slot old = current_;
            for (auto& b : stateBehaviours_[static_cast<std::size_t>(old.state)])
                b->OnStateExit(*this, InfoOf(old));
        }
        current_ = slot;
        inTransition_ = false;
    } else {
        next_ = slot;
        inTransition_ = true;
        fadeTime_ = 0;
        fadeDuration_ = fade;
    }
}

// Makes the incoming state current, however far the fade has got. The slots are switched before
// OnStateExit, so a behaviour that asks for the current state there sees the new one.
void Animator::FinishTransition() {
    if (!inTransition_)
        return;
    Slot old = current_;
    current_ = next_;
    inTransition_ = false;
    for (auto& b : stateBehaviours_[static_cast<std::size_t>(old.state)])
        b->OnStateExit(*this, InfoOf(old));
}

bool Animator::Play(std::string_view state, float normalizedTime) {
    if (!controller)
        return false;
    Prepare();
    int s = controller->FindState(state);
    if (s < 0)
        return false;
    if (!bound_)
        Rebind();
    // Ends a running fade first, so that both of its states get their exit call: the outgoing one
    // here, the incoming one in Enter.
    FinishTransition();
    Enter(s, normalizedTime, 0);
    entered_ = true;
    return true;
}

bool Animator::CrossFade(std::string_view state, float seconds, float normalizedTime) {
    if (!controller)
        return false;
    Prepare();
    int s = controller->FindState(state);
    if (s < 0)
        return false;
    // With nothing playing there is no pose to fade from, so the state starts at once.
    if (!entered_ || current_.state < 0)
        return Play(state, normalizedTime);
    // Only two slots exist, so a fade in progress is completed and its incoming state becomes the
    // source of the new fade.
    FinishTransition();
    Enter(s, normalizedTime, seconds);
    return true;
}

// True when the state lies in the machine directly or in one nested within it, found by climbing
// the parents.
bool Animator::IsInside(int state, int machine) const {
    for (int m = controller->states[static_cast<std::size_t>(state)].machine; m >= 0;
         m = controller->machines[static_cast<std::size_t>(m)].parent)
        if (m == machine)
            return true;
    return false;
}

// All conditions must hold; a transition without conditions passes. An index outside the
// parameters fails the transition, which lets ConsumeTriggers index without a check.
bool Animator::ConditionsHold(const Transition& t) const {
    for (const Condition& c : t.conditions) {
        if (c.parameter < 0 || c.parameter >= static_cast<int>(values_.size()))
            return false;
        const Value& v = values_[static_cast<std::size_t>(c.parameter)];
        ParameterType type = controller->parameters[static_cast<std::size_t>(c.parameter)].type;
        float x = type == ParameterType::Int ? static_cast<float>(v.i) : v.f;
        bool ok = false;
        switch (c.mode) {
            case ConditionMode::If:
                ok = v.b;
                break;
            case ConditionMode::IfNot:
                ok = !v.b;
                break;
            case ConditionMode::Greater:
                ok = x > c.threshold;
                break;
            case ConditionMode::Less:
                ok = x < c.threshold;
                break;
            case ConditionMode::Equals:
                // Int parameters are compared as whole numbers with the threshold's fraction cut
                // off, so a threshold of 2.9 tests for 2.
                ok = type == ParameterType::Int ? v.i == static_cast<int>(c.threshold) : x == c.threshold;
                break;
            case ConditionMode::NotEqual:
                ok = type == ParameterType::Int ? v.i != static_cast<int>(c.threshold) : x != c.threshold;
                break;
        }
        if (!ok)
            return false;
    }
    return true;
}

bool Animator::ExitTimeReached(const Transition& t, const Slot& slot) const {
    if (!t.hasExitTime)
        return true;
    float e = t.exitTime;
    if (!InfoOf(slot).loop)
        return slot.time >= e;
    // a looping motion passes e, e + 1, e + 2...: once per cycle
    if (slot.time < e)
        return false;
    // The latest exit point at or before the current time counts only if this step passed it. With
    // e = 0.75, a step from 1.7 to 2.1 gives 1.75, which is past 1.7, so it fires; the next step
    // from 2.1 to 2.5 gives 1.75 again and does not. A condition that is false on the crossing
    // step thus waits a cycle.
    float crossing = e + std::floor(slot.time - e);
    return crossing > slot.previous;
}

// Call only after ConditionsHold returned true for the same transition, which proves the indices
// valid.
void Animator::ConsumeTriggers(const Transition& t) {
    for (const Condition& c : t.conditions)
        if (controller->parameters[static_cast<std::size_t>(c.parameter)].type == ParameterType::Trigger)
            values_[static_cast<std::size_t>(c.parameter)].b = false;
}

// Picks the state a machine starts in: the first entry transition whose conditions hold, else the
// default target. Either may lead into a further machine, and each machine entered on the way is
// notified, outer before inner, if `notify` is set for it.
int Animator::ResolveEntry(int machine, bool notify, int depth) {
    if (depth > kMaxResolveDepth)
        return -1;  // entries that lead round in a circle
    const StateMachine& m = controller->machines[static_cast<std::size_t>(machine)];
    if (notify)
        for (auto& b : machineBehaviours_[static_cast<std::size_t>(machine)])
            b->OnStateMachineEnter(*this, m.pathHash);
    int result = -1;
    bool chosen = false;
    for (const Transition& t : m.entryTransitions) {
        if (t.target.kind == Target::Kind::Exit || !ConditionsHold(t))
            continue;
        ConsumeTriggers(t);
        result = Resolve(t.target, -1, depth + 1);
        chosen = true;
        break;
    }
    if (!chosen)
        result = Resolve(m.defaultTarget, -1, depth + 1);
    return result;
}

int Animator::Resolve(const Target& target, int fromState, int depth) {
    switch (target.kind) {
        case Target::Kind::State:
            return target.index;
        case Target::Kind::Machine:
            if (target.index < 0)
                return -1;
            return ResolveEntry(target.index, target.index != AnimatorController::kRoot, depth);
        // Leaving a machine notifies it, then chooses again through its parent's entry, which may
        // lead back into the same machine. A machine without a parent falls back to the root.
        case Target::Kind::Exit: {
            if (fromState < 0)
                return -1;
            int m = controller->states[static_cast<std::size_t>(fromState)].machine;
            for (auto& b : machineBehaviours_[static_cast<std::size_t>(m)])
                b->OnStateMachineExit(*this, controller->machines[static_cast<std::size_t>(m)].pathHash);
            int parent = controller->machines[static_cast<std::size_t>(m)].parent;
            if (parent < 0)
                parent = AnimatorController::kRoot;
            return ResolveEntry(parent, parent != AnimatorController::kRoot, depth);
        }
    }
    return -1;
}

void Animator::Take(const Transition& t, int fromState) {
    // Triggers are cleared before the target is resolved, so the entry transitions of a target
    // machine cannot be chosen by the same trigger.
    ConsumeTriggers(t);
    int target = Resolve(t.target, fromState, 0);
    if (target < 0)
        return;
    Enter(target, t.offset, t.duration);
}

void Animator::Step(Slot& slot, float dt) {
    // Setting `previous` just below the start time on the first step lets a looping state leave at
    // an exit time equal to its start offset, for example 0 and 0.
    slot.previous = slot.fresh ? slot.time - 1e-6f : slot.time;
    slot.fresh = false;
    // State time counts in motion lengths: 0.1 s at speed 2 in a 0.5 s motion adds 0.4. The lower
    // bound keeps a motion of zero length from dividing by zero.
    slot.time += dt * StateSpeed(slot.state) / std::max(StateLength(slot.state), 1e-3f);
}

// ---- the step --------------------------------------------------------------------------------

void Animator::Advance(float dt) {
    if (!controller || controller->states.empty())
        return;
    Prepare();
    if (!bound_)
        Rebind();
    if (!entered_) {
        int s = ResolveEntry(AnimatorController::kRoot, false, 0);
        if (s < 0)
            return;
        Enter(s, 0, 0);
        entered_ = true;
    }
    dt *= speed;
    // No transition is looked for while fading, so only Play or CrossFade can cut a fade short.
    // The fade runs on time scaled by the animator's speed but not by the speeds of the states.
    if (inTransition_) {
        Step(current_, dt);
        Step(next_, dt);
        fadeTime_ += dt;
        if (fadeTime_ >= fadeDuration_)
            FinishTransition();
    } else {
        Step(current_, dt);
        const int from = current_.state;
        const Transition* taken = nullptr;
        // Transitions from any state come before the state's own, and within each list the first
        // match wins.
        for (const Transition& t : controller->anyStateTransitions) {
            if (t.target.kind == Target::Kind::Exit)
                continue;
            if (!t.canTransitionToSelf) {
                if (t.target.kind == Target::Kind::State && t.target.index == from)
                    continue;
                if (t.target.kind == Target::Kind::Machine && IsInside(from, t.target.index))
                    continue;
            }
            if (ConditionsHold(t) && ExitTimeReached(t, current_)) {
                taken = &t;
                break;
            }
        }
        if (!taken) {
            for (const Transition& t : controller->states[static_cast<std::size_t>(from)].transitions) {
                if (ConditionsHold(t) && ExitTimeReached(t, current_)) {
                    taken = &t;
                    break;
                }
            }
        }
        if (taken)
            Take(*taken, from);
    }

    // Sampled after transitions are handled, so a state entered without a fade shows in this same
    // step. A fade begun now has weight 0 and still shows the old pose.
    SampleState(current_, poseA_, scratch_);
    if (inTransition_) {
        SampleState(next_, poseB_, scratch_);
        float w = fadeDuration_ > 0 ? std::clamp(fadeTime_ / fadeDuration_, 0.0f, 1.0f) : 1.0f;
        for (std::size_t i = 0; i < poseA_.size(); ++i)
            poseA_[i] = Blend(poseA_[i], poseB_[i], w);
    }
    ApplyPose(poseA_);
}

void Animator::Update() {
    // Without an engine the step is 0 seconds, which still enters the first state and applies its
    // pose.
    Engine* e = engineOrNull();
    Advance(e ? e->deltaTime() : 0.0f);
}

// ---- poses -----------------------------------------------------------------------------------

void Animator::SampleClip(int clip, float normalizedTime, std::vector<PartPose>& out) {
    if (clip < 0 || clip >= static_cast<int>(controller->clips.size()))
        return;
    const AnimationClip* c = controller->clips[static_cast<std::size_t>(clip)].get();
    if (!c)
        return;
    // The map has one entry per track as of the last Rebind, so a clip that gains tracks needs a
    // Rebind before it is sampled.
    const std::vector<int>& map = clipParts_[static_cast<std::size_t>(clip)];
    float t = c->ClipTime(normalizedTime);
    for (std::size_t k = 0; k < c->tracks.size(); ++k) {
        int p = map[k];
        if (p >= 0)
            out[static_cast<std::size_t>(p)] = c->Sample(c->tracks[k], t);
    }
}

void Animator::SampleState(const Slot& slot, std::vector<PartPose>& out, std::vector<PartPose>& scratch) {
    // Starts from the identity offset, so parts that the clip does not mention go to rest instead
    // of keeping the last pose.
    std::fill(out.begin(), out.end(), PartPose{});
    if (slot.state < 0)
        return;
    const Motion& m = controller->states[static_cast<std::size_t>(slot.state)].motion;
    if (m.children.empty()) {
        SampleClip(m.clip, slot.time, out);
        return;
    }
    float v = m.blendParameter >= 0 ? values_[static_cast<std::size_t>(m.blendParameter)].f : 0.0f;
    const auto& c = m.children;
    if (v <= c.front().threshold || c.size() == 1) {
        SampleClip(c.front().clip, slot.time, out);
        return;
    }
    if (v >= c.back().threshold) {
        SampleClip(c.back().clip, slot.time, out);
        return;
    }
    // Finds the two neighbours around v; the thresholds must be in ascending order. With
    // thresholds 0, 2 and 6 and v = 3, i becomes 1 and the weight is (3 - 2) / 4 = 0.25 towards
    // the last child.
    std::size_t i = 0;
    while (i + 2 < c.size() && v > c[i + 1].threshold)
        ++i;
    float span = c[i + 1].threshold - c[i].threshold;
    float w = span > 0 ? (v - c[i].threshold) / span : 0.0f;
    SampleClip(c[i].clip, slot.time, out);
    std::fill(scratch.begin(), scratch.end(), PartPose{});
    // Both children are sampled at the same normalised time, so cycles of different length stay in
    // phase: at 0.5 a 1 s walk is read at 0.5 s and a 0.6 s run at 0.3 s.
    SampleClip(c[i + 1].clip, slot.time, scratch);
    for (std::size_t p = 0; p < out.size(); ++p)
        out[p] = Blend(out[p], scratch[p], w);
}

void Animator::ApplyPose(const std::vector<PartPose>& pose) {
    for (std::size_t i = 0; i < parts_.size() && i < pose.size(); ++i) {
        Transform* t = parts_[i];
        const PartPose& r = rest_[i];
        // Always computed from the stored rest pose, so offsets do not pile up from step to step,
        // and any local value set elsewhere on a bound part is overwritten. The position offset is
        // in the parent's axes, while the rotation offset turns about the part's own rest axes.
        t->localPosition = r.position + pose[i].position;
        t->localRotation = r.rotation * pose[i].rotation;
        t->localScale = r.scale * pose[i].scale;
    }
}

}  // namespace ew::anim
