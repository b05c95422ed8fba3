// The animator: clips pose parts as offsets from rest, the state machine follows its parameters
// (conditions, exit times, triggers, any-state transitions, sub-machines and their enter
// notices), cross-fades blend the two poses, and a 1-D blend follows its float parameter. It
// steps inside the engine's frame, so two engines given the same frames pose alike.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "engine/anim/Animator.h"
#include "engine/core/Log.h"
#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"

namespace ew::anim {
namespace {

// Checks clip sampling on bare clips first, then drives a whole animator through a fixture. A
// fixture test fills an AnimatorController with clips, states, parameters and transitions, hands
// it to the animator with Use, steps time with Run or Advance, and reads back the state name and
// the arm's yaw. Since the arm rests at 10 degrees, an expected yaw is the clip's angle plus 10.
// Yaws above 180 are shifted down by 360 here, so a small negative turn reads as negative and can
// be compared with a tolerance.
float YawOf(const Quaternion& q) {
    return math::EulerAngles(q).y > 180 ? math::EulerAngles(q).y - 360 : math::EulerAngles(q).y;
}

// A clip that turns "Arm" about y from `from` to `to` degrees over one second.
std::shared_ptr<AnimationClip> Turning(const std::string& name, float from, float to, bool loop,
                                       Interpolation mode = Interpolation::Linear) {
    // Clip times are in seconds and the length is fixed at 1, so seconds and normalized time are
    // the same number in the tests that use this clip. With equal `from` and `to` it holds one
    // pose, which leaves the state machine or the fade as the only thing that can move the arm.
    auto c = std::make_shared<AnimationClip>(name, 1.0f, loop);
    c->interpolation = mode;
    c->Turn("Arm", 0, {0, from, 0}).Turn("Arm", 1, {0, to, 0});
    return c;
}

// An object with an animator and two parts; "Arm" starts turned 10 degrees and raised by 1.
class AnimatorTest : public ::testing::Test {
protected:
    // Builds Model with Arm directly below it and Leg one level deeper under Body, so that binding
    // by name has to search past the first level. The arm's rest differs from identity in both
    // position and rotation; a clip that overwrote the rest instead of adding to it would give
    // other numbers.
    void SetUp() override {
        GameObject* root = engine.scene().CreateObject("Model");
        animator = root->AddComponent<Animator>();
        arm = engine.scene().CreateObject("Arm", root);
        arm->transform().localPosition = Vector3(0, 1, 0);
        arm->transform().localRotation = math::Euler(0, 10, 0);
        GameObject* body = engine.scene().CreateObject("Body", root);
        leg = engine.scene().CreateObject("Leg", body);
        controller = std::make_shared<AnimatorController>();
    }

    // Called once the controller has its states and parameters, and before parameters are set
    // through the animator, since the animator looks names up in the controller it holds.
    void Use() { animator->controller = controller; }
    float ArmYaw() const { return YawOf(arm->transform().localRotation); }
    // Steps the animator directly, without an engine frame. The 1e-4 margin absorbs float error in
    // the summed `t`: Run(0.1f) takes ten steps of 0.01, and not an eleventh when the sum lands
    // just below 0.1.
    void Run(float seconds, float step = 0.01f) {
        for (float t = 0; t < seconds - 1e-4f; t += step)
            animator->Advance(step);
    }

    // The scene inside the engine owns the objects and the component, so the raw pointers below
    // are valid only while this engine lives.
    Engine engine;
    Animator* animator = nullptr;
    GameObject* arm = nullptr;
    GameObject* leg = nullptr;
    std::shared_ptr<AnimatorController> controller;
};

// Each case samples a turn from 0 to 40 degrees, so the yaw is 40 times the eased fraction. Smooth
// at 0.25 gives 3 * 0.0625 - 2 * 0.015625 = 0.15625, hence 6.25 degrees; Step holds the first key
// until the next one is reached, hence 0 at 0.9.
TEST(AnimationClipTest, SamplesKeysByInterpolationAndWrapsOrHoldsTime) {
    struct Case {
        Interpolation mode;
        float t;
        float yaw;
    } cases[] = {
        {Interpolation::Linear, 0.5f, 20}, {Interpolation::Linear, 0.25f, 10},
        {Interpolation::Smooth, 0.5f, 20}, {Interpolation::Smooth, 0.25f, 6.25f},  // eased: 3t² − 2t³ of the way
        {Interpolation::Step, 0.9f, 0},
    };
    for (const Case& c : cases) {
        auto clip = Turning("c", 0, 40, false, c.mode);
        PartPose p = clip->Sample(clip->tracks[0], c.t);
        EXPECT_NEAR(YawOf(p.rotation), c.yaw, 0.1f) << static_cast<int>(c.mode) << " at " << c.t;
        EXPECT_EQ(p.position, Vector3(0)) << "a channel without keys stays at rest";
        EXPECT_EQ(p.scale, Vector3(1));
    }
    // ClipTime takes normalized time and returns seconds. With a length of 2, 1.25 wraps to a
    // quarter of the clip, 0.5 s, when looping, and is held at the end, 2 s, when not; a negative
    // time is held at 0.
    AnimationClip loop("loop", 2.0f, true), once("once", 2.0f, false);
    EXPECT_FLOAT_EQ(loop.ClipTime(1.25f), 0.5f);
    EXPECT_FLOAT_EQ(once.ClipTime(1.25f), 2.0f);
    EXPECT_FLOAT_EQ(once.ClipTime(-1.0f), 0.0f);

    // a looping clip runs from its last key round to its first
    AnimationClip wrap("wrap", 1.0f, true);
    wrap.interpolation = Interpolation::Linear;
    // The gap from the key at 0.75 round to the one at 0.25 lasts 0.5 s and turns from 40 back to
    // 0. Time 0 is 0.25 s into it, half way, so 20; time 0.95 is 0.2 s into it, 40 percent, so 40
    // - 16 = 24.
    wrap.Turn("Arm", 0.25f, {0, 0, 0}).Turn("Arm", 0.75f, {0, 40, 0});
    EXPECT_NEAR(YawOf(wrap.Sample(wrap.tracks[0], 0.0f).rotation), 20, 0.1f);
    EXPECT_NEAR(YawOf(wrap.Sample(wrap.tracks[0], 0.95f).rotation), 24, 0.1f);
}

TEST(AnimationClipTest, ASwingIsASineThatJoinsAtTheLoop) {
    AnimationClip clip("swing", 0.8f, true);
    // The arguments are the axis, an amplitude of 30 degrees, a phase of 0 and a centre of 5
    // degrees, so the pitch runs between 35 and -25 over the 0.8 s cycle.
    clip.Swing("Leg", {1, 0, 0}, 30, 0.0f, 5);
    const PartTrack& track = clip.tracks[0];
    // Euler angles may come back as 0 to 360, so the lower half of the swing is brought to
    // negative values before comparing.
    auto pitch = [&](float t) {
        float x = math::EulerAngles(clip.Sample(track, t).rotation).x;
        return x > 180 ? x - 360 : x;
    };
    EXPECT_NEAR(pitch(0.0f), 5, 0.01f);
    EXPECT_NEAR(pitch(0.2f), 35, 0.01f);   // a quarter cycle: the top of the swing
    EXPECT_NEAR(pitch(0.6f), -25, 0.01f);  // three quarters: the bottom
    EXPECT_NEAR(pitch(0.8f), pitch(0.0f), 0.01f);
    // The wider tolerance of 2 degrees is for times between keys, where the sampled curve may
    // stray from the true sine; the checks above use points where it has to fit closely.
    for (float t = 0; t < 0.8f; t += 0.01f)
        EXPECT_NEAR(pitch(t), 5 + 30 * std::sin(6.2831853f * t / 0.8f), 2.0f) << t;
}

// Offsets combine with the rest by channel: the position adds, 1 + 0.5 = 1.5; the turn about the
// same axis adds, 10 + 20 = 30; the scale multiplies, 1 * 2 = 2. Only Arm and Leg count as bound:
// Tail has a track but no object, and Body has an object but no track.
TEST_F(AnimatorTest, PosesNamedPartsAsOffsetsFromTheirRestAndLeavesOthersAlone) {
    auto clip = std::make_shared<AnimationClip>("pose", 1.0f, true);
    clip->Move("Arm", 0, {0, 0.5f, 0}).Turn("Arm", 0, {0, 20, 0}).Size("Arm", 0, {2, 2, 2});
    clip->Turn("Leg", 0, {30, 0, 0});
    clip->Turn("Tail", 0, {0, 0, 40});  // no such part: ignored
    controller->AddState(AnimatorController::kRoot, "Pose", controller->AddClip(clip));
    Use();
    animator->Advance(0.1f);
    EXPECT_EQ(animator->boundPartCount(), 2);
    EXPECT_NEAR(arm->transform().localPosition.y, 1.5f, 1e-5f);
    EXPECT_NEAR(ArmYaw(), 30, 1e-3f);
    EXPECT_NEAR(arm->transform().localScale.x, 2, 1e-5f);
    EXPECT_NEAR(math::EulerAngles(leg->transform().localRotation).x, 30, 1e-3f) << "parts are found below children too";

    // the same controller on the same parts again: the rest pose is not the animated pose
    animator->Rebind();
    // If Rebind took the posed arm as the new rest, the offset would be added twice and y would
    // come out as 2.0.
    animator->Advance(0.1f);
    EXPECT_NEAR(arm->transform().localPosition.y, 1.5f, 1e-5f);
}

TEST_F(AnimatorTest, StepsInTheEngineFrameAndTwoEnginesPoseAlike) {
    // Builds a separate controller and clip for each engine, so equal poses can't come from shared
    // animation state.
    auto makeController = [] {
        auto c = std::make_shared<AnimatorController>();
        c->AddState(AnimatorController::kRoot, "Turn", c->AddClip(Turning("turn", 0, 90, true)));
        return c;
    };
    controller = makeController();
    Use();
    Engine other;
    GameObject* otherRoot = other.scene().CreateObject("Model");
    GameObject* otherArm = other.scene().CreateObject("Arm", otherRoot);
    otherArm->transform().localRotation = math::Euler(0, 10, 0);
    otherRoot->AddComponent<Animator>()->controller = makeController();
    // Frame steps the animators here, with no call to Advance. Thirty frames of 0.01 s cover about
    // 0.3 of the 90 degree turn, 27 degrees above the rest, so the bound of 20 leaves room for a
    // few frames. The two rotations are compared exactly, without a tolerance, because equal steps
    // must give equal floats.
    for (int i = 0; i < 30; ++i) {
        engine.Frame(0.01f);
        other.Frame(0.01f);
    }
    EXPECT_GT(ArmYaw(), 10 + 20);
    EXPECT_EQ(arm->transform().localRotation, otherArm->transform().localRotation);
}

TEST_F(AnimatorTest, ABoolConditionCrossFadesOverTheTransitionTime) {
    int a = controller->AddState(AnimatorController::kRoot, "A", controller->AddClip(Turning("a", 0, 0, true)));
    int b = controller->AddState(AnimatorController::kRoot, "B", controller->AddClip(Turning("b", 80, 80, true)));
    controller->AddBool("Go");
    controller->AddTransition(a, b).If("Go").Duration(0.2f);
    Use();
    Run(0.5f);
    EXPECT_EQ(animator->currentStateName(), "A");
    EXPECT_NEAR(ArmYaw(), 10, 1e-3f);
    animator->SetBool("Go", true);
    Run(0.1f);
    EXPECT_TRUE(animator->IsInTransition());
    EXPECT_TRUE(animator->GetNextAnimatorStateInfo().IsName("B"));
    EXPECT_NEAR(ArmYaw(), 10 + 80 * 0.45f, 4) << "half way through the fade, half way between the poses";
    Run(0.15f);
    EXPECT_FALSE(animator->IsInTransition());
    EXPECT_EQ(animator->currentStateName(), "B");
    EXPECT_NEAR(ArmYaw(), 90, 1e-3f);
}

// Greater and Less are strict, so a value equal to the threshold doesn't pass. IfNot takes no
// notice of its threshold and passes on false.
TEST_F(AnimatorTest, ConditionsCompareParametersByType) {
    struct Case {
        ParameterType type;
        ConditionMode mode;
        float threshold;
        float value;
        bool passes;
    } cases[] = {
        {ParameterType::Float, ConditionMode::Greater, 0.1f, 0.2f, true},
        {ParameterType::Float, ConditionMode::Greater, 0.1f, 0.1f, false},
        {ParameterType::Float, ConditionMode::Less, 0.1f, 0.05f, true},
        {ParameterType::Float, ConditionMode::Less, 0.1f, 0.1f, false},
        {ParameterType::Int, ConditionMode::Equals, -1, -1, true},
        {ParameterType::Int, ConditionMode::Equals, -1, 1, false},
        {ParameterType::Int, ConditionMode::NotEqual, 3, 2, true},
        {ParameterType::Int, ConditionMode::Greater, 2, 3, true},
        {ParameterType::Bool, ConditionMode::IfNot, 0, 0, true},
        {ParameterType::Bool, ConditionMode::IfNot, 0, 1, false},
    };
    for (const Case& c : cases) {
        // A fresh controller for each case puts the animator back in A with default parameter
        // values, so no case depends on the one before it.
        controller = std::make_shared<AnimatorController>();
        int a = controller->AddState(AnimatorController::kRoot, "A", controller->AddClip(Turning("a", 0, 0, true)));
        int b = controller->AddState(AnimatorController::kRoot, "B", controller->AddClip(Turning("b", 0, 0, true)));
        if (c.type == ParameterType::Float)
            controller->AddFloat("P");
        if (c.type == ParameterType::Int)
            controller->AddInt("P");
        if (c.type == ParameterType::Bool)
            controller->AddBool("P");
        // With a duration of 0 there is no fade, so a single Advance is enough for the target to
        // become the current state.
        controller->AddTransition(a, b).When("P", c.mode, c.threshold).Duration(0);
        Use();
        if (c.type == ParameterType::Float)
            animator->SetFloat("P", c.value);
        if (c.type == ParameterType::Int)
            animator->SetInteger("P", static_cast<int>(c.value));
        if (c.type == ParameterType::Bool)
            animator->SetBool("P", c.value != 0);
        animator->Advance(0.01f);
        EXPECT_EQ(animator->currentStateName(), c.passes ? "B" : "A")
            << ParameterTypeName(c.type) << " " << ConditionModeName(c.mode) << " " << c.threshold << " with "
            << c.value;
    }
}

// Once leaves at about 1.0 s, so Loop is roughly 0.1 in after 1.1 s. It stands near 0.8 when Leave
// is set, near 1.3 after the next 0.5 s, and near 1.7 after the last 0.4 s. An exit time of 0.5 on
// a looping state comes due at 0.5, 1.5 and so on, so the first chance with the condition true is
// 1.5.
TEST_F(AnimatorTest, ExitTimesWaitForTheClipAndComeOncePerLoop) {
    int once =
        controller->AddState(AnimatorController::kRoot, "Once", controller->AddClip(Turning("once", 0, 0, false)));
    int loop =
        controller->AddState(AnimatorController::kRoot, "Loop", controller->AddClip(Turning("loop", 0, 0, true)));
    int done =
        controller->AddState(AnimatorController::kRoot, "Done", controller->AddClip(Turning("done", 0, 0, true)));
    controller->AddBool("Leave");
    controller->AddTransition(once, loop).ExitTime(1.0f).Duration(0);
    controller->AddTransition(loop, done).If("Leave").ExitTime(0.5f).Duration(0);
    Use();
    Run(0.9f);
    EXPECT_EQ(animator->currentStateName(), "Once");
    Run(0.2f);
    EXPECT_EQ(animator->currentStateName(), "Loop");
    Run(0.7f);  // past 0.5 of the loop with the condition false
    animator->SetBool("Leave", true);
    Run(0.5f);
    EXPECT_EQ(animator->currentStateName(), "Loop") << "the condition came after the exit time of this cycle";
    Run(0.4f);
    EXPECT_EQ(animator->currentStateName(), "Done") << "at 0.5 of the next cycle";
}

TEST_F(AnimatorTest, AnyStateTriggersAreUsedUpAndDoNotRestartTheirTarget) {
    // Idle is added first, which makes it the starting state; the transition to Death comes from
    // any state and so needs no source.
    int idle =
        controller->AddState(AnimatorController::kRoot, "Idle", controller->AddClip(Turning("idle", 0, 0, true)));
    int death =
        controller->AddState(AnimatorController::kRoot, "Death", controller->AddClip(Turning("death", 0, 90, false)));
    (void)idle;
    controller->AddTrigger("Death");
    controller->AddAnyStateTransition(Target::ToState(death)).If("Death").Duration(0);
    Use();
    Run(0.3f);
    animator->SetTrigger("Death");
    animator->Advance(0.01f);
    EXPECT_EQ(animator->currentStateName(), "Death");
    EXPECT_FALSE(animator->GetBool("Death")) << "the transition used the trigger";
    Run(0.5f);
    // Death is about 0.5 through its one-second clip here. A restart would bring the time back to
    // about 0.2 after the next run, which the comparison below would catch.
    float time = animator->GetCurrentAnimatorStateInfo().normalizedTime;
    animator->SetTrigger("Death");  // fired again, as a controller does every step while dead
    Run(0.2f);
    EXPECT_GT(animator->GetCurrentAnimatorStateInfo().normalizedTime, time) << "not restarted";
    EXPECT_TRUE(animator->GetBool("Death")) << "no transition used it";
}

// Picks the next action when its machine is entered, as the game's idle behaviour does.
class PickAction : public StateMachineBehaviour {
public:
    // Runs before the machine's entry transitions are tested, so the value set here decides which
    // state is entered. The current state is still the one being left, which is why its tag can be
    // read.
    void OnStateMachineEnter(Animator& animator, int /*machinePathHash*/) override {
        ++enters;
        cameFromIdle = animator.GetCurrentAnimatorStateInfo().IsTag("Idle");
        animator.SetInteger("Action", next);
    }
    int next = 2;
    int enters = 0;
    bool cameFromIdle = false;
};

// Stretch is added first and so is the default of Actions, while the entry transition picks Roar
// only when Action is 2. The two turn the arm differently, but the test tells them apart by name.
TEST_F(AnimatorTest, AMachineHearsItIsEnteredBeforeItsEntryChoosesAndExitsToItsParent) {
    int idle =
        controller->AddState(AnimatorController::kRoot, "Idle", controller->AddClip(Turning("idle", 0, 0, true)));
    controller->AddTag(idle, "Idle");
    controller->AddInt("Action");
    controller->AddBool("Rest");
    int actions = controller->AddMachine(AnimatorController::kRoot, "Actions");
    int stretch = controller->AddState(actions, "Stretch", controller->AddClip(Turning("stretch", 30, 30, false)));
    int roar = controller->AddState(actions, "Roar", controller->AddClip(Turning("roar", 60, 60, false)));
    controller->AddEntryTransition(actions, Target::ToState(roar)).Equals("Action", 2);
    // The controller keeps a factory rather than an object; the instance is made for the animator
    // and fetched from it with GetBehaviours.
    controller->AddMachineBehaviour(actions, [] { return std::make_unique<PickAction>(); });
    controller->AddTransition(idle, Target::ToMachine(actions)).If("Rest").Duration(0);
    controller->AddTransition(stretch, Target::ToExit()).ExitTime(1).Duration(0);
    controller->AddTransition(roar, Target::ToExit()).ExitTime(1).Duration(0);
    Use();
    animator->Advance(0.01f);
    ASSERT_EQ(animator->GetBehaviours<PickAction>().size(), 1u);
    PickAction* pick = animator->GetBehaviours<PickAction>()[0];
    EXPECT_EQ(pick->enters, 0) << "the root machine is not a sub-machine";

    animator->SetBool("Rest", true);
    animator->Advance(0.01f);
    EXPECT_EQ(pick->enters, 1);
    EXPECT_TRUE(pick->cameFromIdle) << "the notice comes while the source state is current";
    EXPECT_EQ(animator->currentStateName(), "Roar") << "the entry saw the value the behaviour set";
    EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo().IsName("Base Layer.Actions.Roar"));

    // Rest has to be false before Roar ends, or Idle would go straight back into Actions. Roar's
    // one-second clip then reaches its exit time within 1.05 s.
    animator->SetBool("Rest", false);
    Run(1.05f);
    EXPECT_EQ(animator->currentStateName(), "Idle") << "the exit leads into the root's entry";
    pick->next = 7;  // no entry transition for it: the machine's default
    animator->SetBool("Rest", true);
    animator->Advance(0.01f);
    EXPECT_EQ(pick->enters, 2);
    EXPECT_EQ(animator->currentStateName(), "Stretch");
}

// The thresholds are given out of order, 8 before 0, and must still blend by value. At 4, half
// way, the yaw is 10 + 30 = 40 and the length is the mean of 2 and 1, 1.5. Values below 0 or above
// 8 hold the nearest clip.
TEST_F(AnimatorTest, ABlendFollowsItsFloatAndBlendsTheCycleLength) {
    auto slow = std::make_shared<AnimationClip>("slow", 2.0f, true);
    slow->Turn("Arm", 0, {0, 0, 0});
    auto fast = std::make_shared<AnimationClip>("fast", 1.0f, true);
    fast->Turn("Arm", 0, {0, 60, 0});
    controller->AddFloat("Vertical");
    controller->AddBlendState(AnimatorController::kRoot, "Move", "Vertical",
                              {{8, controller->AddClip(fast)}, {0, controller->AddClip(slow)}});
    Use();
    struct Case {
        float vertical, yaw, length;
    } cases[] = {{-1, 10, 2}, {0, 10, 2}, {4, 40, 1.5f}, {8, 70, 1}, {12, 70, 1}};
    for (const Case& c : cases) {
        animator->SetFloat("Vertical", c.vertical);
        animator->Advance(0.01f);
        EXPECT_NEAR(ArmYaw(), c.yaw, 0.5f) << c.vertical;
        EXPECT_NEAR(animator->GetCurrentAnimatorStateInfo().length, c.length, 1e-4f) << c.vertical;
    }
}

// Writes to the unknown name are dropped, so reading it gives 0 rather than 2, and the three calls
// together leave a single log line.
TEST_F(AnimatorTest, AnUnknownParameterIsWarnedAboutOnce) {
    controller->AddState(AnimatorController::kRoot, "A", controller->AddClip(Turning("a", 0, 0, true)));
    Use();
    LogCapture log;
    animator->SetFloat("Speeed", 1);
    animator->SetFloat("Speeed", 2);
    EXPECT_EQ(animator->GetFloat("Speeed"), 0);
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_EQ(log.Lines()[0].text, "Animator: parameter 'Speeed' does not exist");
}

// Play returns false for a name with no state, and can be called before the first Advance. The
// fade from B at 50 degrees to A at 10 passes 30 half way, at 0.25 s of 0.5; the last 0.3 s runs
// past its end.
TEST_F(AnimatorTest, PlayAndCrossFadeGoToAStateByName) {
    controller->AddState(AnimatorController::kRoot, "A", controller->AddClip(Turning("a", 0, 0, true)));
    controller->AddState(AnimatorController::kRoot, "B", controller->AddClip(Turning("b", 40, 40, true)));
    Use();
    EXPECT_FALSE(animator->Play("Nowhere"));
    ASSERT_TRUE(animator->Play("B"));
    animator->Advance(0.01f);
    EXPECT_NEAR(ArmYaw(), 50, 1e-3f);
    ASSERT_TRUE(animator->CrossFade("A", 0.5f));
    Run(0.25f);
    EXPECT_NEAR(ArmYaw(), 30, 2);
    Run(0.3f);
    EXPECT_EQ(animator->currentStateName(), "A");
}

}  // namespace
}  // namespace ew::anim
