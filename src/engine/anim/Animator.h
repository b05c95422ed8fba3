// The component that plays an animator controller on the rigid parts below its object: it keeps
// the parameter values, runs the state machine and cross-fades, and writes each part's local
// position, rotation and scale as its rest pose plus the blended clip offsets.
//
// It steps in the frame like any component (its Update, with the engine's frame time), so a
// headless run poses the parts exactly as a windowed one; `Advance` runs one step by hand.
// Parts are found by name among the object's descendants when the animator first steps (or on
// `Rebind`), and their local pose at that moment is their rest pose; they are the model's own
// children and live as long as the animator does. Parameters are set by name
// or by hash; a name the controller does not have is warned about once per animator and ignored.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/AnimationClip.h"
#include "engine/anim/AnimatorController.h"
#include "engine/scene/Component.h"

namespace ew {
class Transform;
}

namespace ew::anim {

struct AnimatorStateInfo {
    int fullPathHash = 0;
    int shortNameHash = 0;
    float normalizedTime = 0;  // cycles since the state was entered (loops count up)
    float length = 0;          // seconds of one cycle
    bool loop = true;
    const std::vector<int>* tagHashes = nullptr;
    const std::string* name = nullptr;

    bool IsName(std::string_view nameOrPath) const;
    bool IsTag(std::string_view tag) const;
};

class Animator : public Component {
public:
    std::shared_ptr<const AnimatorController> controller;
    float speed = 1;

    // Parameters. Setting a trigger leaves it set until a transition uses it.
    void SetFloat(std::string_view name, float value);
    void SetInteger(std::string_view name, int value);
    void SetBool(std::string_view name, bool value);
    void SetTrigger(std::string_view name);
    void ResetTrigger(std::string_view name);
    float GetFloat(std::string_view name) const;
    int GetInteger(std::string_view name) const;
    bool GetBool(std::string_view name) const;
    void SetFloat(int hash, float value);
    void SetInteger(int hash, int value);
    void SetBool(int hash, bool value);
    void SetTrigger(int hash);
    void ResetTrigger(int hash);
    float GetFloat(int hash) const;
    int GetInteger(int hash) const;
    bool GetBool(int hash) const;  // also reads a trigger
    bool HasParameter(std::string_view name) const;

    // The state playing (the source while a cross-fade runs) and the state faded into.
    AnimatorStateInfo GetCurrentAnimatorStateInfo(int layer = 0) const;
    AnimatorStateInfo GetNextAnimatorStateInfo(int layer = 0) const;
    bool IsInTransition(int layer = 0) const;
    // Name of the current state ("" before the first step).
    const std::string& currentStateName() const;

    // Jumps to a state now (no fade), or fades into it over `seconds`. False for an unknown state.
    bool Play(std::string_view state, float normalizedTime = 0);
    bool CrossFade(std::string_view state, float seconds, float normalizedTime = 0);

    // Finds the parts again and takes their current local poses as the rest poses.
    void Rebind();
    // One step of `dt` seconds (scaled by `speed`): transitions, then the pose.
    void Advance(float dt);
    int boundPartCount() const { return static_cast<int>(parts_.size()); }

    // This animator's instances of the behaviours of type T (states' and machines').
    template <class T>
    std::vector<T*> GetBehaviours() const {
        EnsurePrepared();
        std::vector<T*> out;
        for (const auto& list : stateBehaviours_)
            for (const auto& b : list)
                if (auto* t = dynamic_cast<T*>(b.get()))
                    out.push_back(t);
        for (const auto& list : machineBehaviours_)
            for (const auto& b : list)
                if (auto* t = dynamic_cast<T*>(b.get()))
                    out.push_back(t);
        return out;
    }

    void Update() override;

private:
    struct Slot {
        int state = -1;
        float time = 0;      // normalised
        float previous = 0;  // normalised time before the last step
        bool fresh = true;   // not stepped since entered: an exit time of 0 is still ahead
    };
    struct Value {
        float f = 0;
        int i = 0;
        bool b = false;
    };

    void Prepare();
    // Parameters and behaviours exist as soon as a controller is set, before the first step.
    void EnsurePrepared() const;
    int ParameterIndex(int hash) const;
    // The parameter's index, or -1 after a warning (once per animator and name).
    int Lookup(int hash, std::string_view name) const;
    void Reset();
    void Enter(int state, float offset, float fade);
    void FinishTransition();
    bool ConditionsHold(const Transition& t) const;
    bool ExitTimeReached(const Transition& t, const Slot& slot) const;
    void ConsumeTriggers(const Transition& t);
    // The state a target leads to, sending machine notices on the way.
    int Resolve(const Target& target, int fromState, int depth);
    int ResolveEntry(int machine, bool notify, int depth);
    void Take(const Transition& t, int fromState);
    bool IsInside(int state, int machine) const;
    void Step(Slot& slot, float dt);
    float StateSpeed(int state) const;
    float StateLength(int state) const;
    AnimatorStateInfo InfoOf(const Slot& slot) const;
    void SampleState(const Slot& slot, std::vector<PartPose>& out, std::vector<PartPose>& scratch);
    void SampleClip(int clip, float normalizedTime, std::vector<PartPose>& out);
    void ApplyPose(const std::vector<PartPose>& pose);

    std::shared_ptr<const AnimatorController> prepared_;
    std::vector<Value> values_;
    std::vector<Transform*> parts_;
    std::vector<PartPose> rest_;
    std::vector<std::vector<int>> clipParts_;  // per clip, per track: the bound part or -1
    std::vector<std::vector<std::unique_ptr<StateMachineBehaviour>>> stateBehaviours_;
    std::vector<std::vector<std::unique_ptr<StateMachineBehaviour>>> machineBehaviours_;
    std::vector<PartPose> poseA_, poseB_, scratch_;
    mutable std::vector<int> warned_;
    Slot current_, next_;
    bool inTransition_ = false;
    float fadeTime_ = 0, fadeDuration_ = 0;
    bool bound_ = false;
    bool entered_ = false;
};

}  // namespace ew::anim
