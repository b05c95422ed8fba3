/*
 * Builds the animation state machines of the dragon, the pony and the egg. Each Make function
 * declares parameters, wraps clips found by name in states and joins the states with conditional
 * transitions. Creature controllers then only write parameters, and the machine picks the clip, so
 * the parameter names must match the strings used there. The dragon also has a nested machine of
 * idle actions, where RandomBehavior draws the number that selects the action on entry.
 */
#include "creatures/art/CreatureAnimators.h"

#include "creatures/art/CreatureClips.h"
#include "engine/anim/Animator.h"
#include "engine/core/Random.h"

namespace ew::creature_art {

using anim::AnimatorController;
using anim::ConditionMode;
using anim::Target;

// Draws the number that the entry transitions of "Idle Actions" compare. The upper bound is
// exclusive, and a number without a matching action leads to the default state, Breathe.
void RandomBehavior::OnStateMachineEnter(anim::Animator& animator, int /*machinePathHash*/) {
    animator.SetInteger("DragoInt", Random::Range(1, Range));
    if (animator.GetCurrentAnimatorStateInfo(0).IsTag("Idle")) {
        ++tired;
        // Every 50th entry counted from an "Idle" state replaces the draw with -1, the value of
        // Sleep, and the count starts again.
        if (tired >= 50) {
            animator.SetInteger("DragoInt", -1);
            tired = 0;
        }
    }
}

std::shared_ptr<AnimatorController> MakeDragonController() {
    auto c = std::make_shared<AnimatorController>();
    std::vector<ClipPtr> clips = DragonClips();
    auto clip = [&](const char* name) { return c->AddClip(FindClip(clips, name)); };
    const int root = AnimatorController::kRoot;

    c->AddBool("Stand");
    c->AddBool("Swim");
    c->AddBool("Grounded", true);
    c->AddBool("Fly");
    c->AddBool("Jump");
    c->AddBool("Fall");
    c->AddBool("Shift");
    c->AddFloat("Vertical");
    c->AddFloat("DragoFloat");
    c->AddTrigger("Death");
    c->AddInt("DragoInt");

    int idle = c->AddState(root, "Idle", clip("Idle"));
    c->AddTag(idle, "Idle");
    // Blends by walking speed: 0 is pure Idle, 8, the default walkSpeed, is the full Walk, and 4
    // lies halfway between them.
    int walk = c->AddBlendState(root, "Locomotion", "Vertical", {{0, clip("Idle")}, {8, clip("Walk")}});
    c->AddTag(walk, "Locomotion");
    int swim = c->AddState(root, "Swim", clip("Swim"));
    c->AddTag(swim, "Swim");
    int jump = c->AddState(root, "Jump", clip("Jump"));
    int fall = c->AddState(root, "Fall", clip("Fall"));
    // "DragoFloat" moves the flight from flapping at 0 to gliding at 1.
    int flight = c->AddBlendState(root, "Flight", "DragoFloat", {{0, clip("Fly")}, {1, clip("Glide")}});
    c->AddTag(flight, "Fly");
    int death = c->AddState(root, "Death", clip("Death"));
    c->AddTag(death, "Death");
    int hatchSleep = c->AddState(root, "HatchSleep", clip("Sleep"));
    int hatchStretch = c->AddState(root, "HatchStretch", clip("HatchStretch"));
    int hatchHop = c->AddState(root, "HatchHop", clip("HatchHop"));
    for (int s : {hatchSleep, hatchStretch, hatchHop})
        c->AddTag(s, "Hatch");
    c->SetDefault(root, Target::ToState(idle));
    // These apply when the root machine is entered: a negative "DragoInt" set beforehand starts
    // the dragon in a hatching state, otherwise it starts in Idle. The -1 used here is separate
    // from the -1 that selects Sleep inside "Idle Actions".
    c->AddEntryTransition(root, Target::ToState(hatchSleep)).Equals("DragoInt", -1);
    c->AddEntryTransition(root, Target::ToState(hatchStretch)).Equals("DragoInt", -2);
    c->AddEntryTransition(root, Target::ToState(hatchHop)).Equals("DragoInt", -3);

    // walking and standing
    c->AddTransition(idle, walk).When("Vertical", ConditionMode::Greater, 0.1f).Duration(0.2f);
    c->AddTransition(walk, idle).When("Vertical", ConditionMode::Less, 0.1f).Duration(0.25f);

    // the idle actions
    int actions = c->AddMachine(root, "Idle Actions");
    int breathe = c->AddState(actions, "Breathe", clip("Idle"));
    c->AddTag(breathe, "Idle Action");
    // The factory makes a new RandomBehavior at each call, with a tiredness count of its own.
    c->AddMachineBehaviour(actions, [] { return std::make_unique<RandomBehavior>(); });
    // For each action: the "DragoInt" value that selects it, how many times its clip plays before
    // the return to Idle, and the fade in seconds. Sleep plays three times, the others once.
    const struct {
        const char* name;
        int value;
        float loops;
        float fade;
    } picks[] = {{"LookAround", 1, 1, 0.3f}, {"Sit", 2, 1, 0.3f},          {"Roar", 3, 1, 0.2f},
                 {"Scratch", 4, 1, 0.3f},    {"StretchWings", 5, 1, 0.3f}, {"Sleep", -1, 3, 0.6f}};
    c->AddTransition(breathe, idle).ExitTime(1).Duration(0.2f);
    c->AddTransition(breathe, walk).When("Vertical", ConditionMode::Greater, 0.1f).Duration(0.2f);
    for (const auto& p : picks) {
        int s = c->AddState(actions, p.name, clip(p.name));
        c->AddTag(s, "Idle Action");
        c->AddEntryTransition(actions, Target::ToState(s)).Equals("DragoInt", p.value).Duration(p.fade);
        c->AddTransition(s, idle).ExitTime(p.loops).Duration(p.fade);
        // Has no exit time, so a dragon that starts walking breaks off the action at once instead
        // of sliding along in it.
        c->AddTransition(s, walk).When("Vertical", ConditionMode::Greater, 0.1f).Duration(0.3f);
    }
    c->SetDefault(actions, Target::ToState(breathe));
    // Needs "Stand" and two full plays of Idle. Since every action returns to Idle, a resting
    // dragon alternates between the two.
    c->AddTransition(idle, Target::ToMachine(actions)).If("Stand").ExitTime(2).Duration(0.3f);

    // from anywhere
    c->AddAnyStateTransition(Target::ToState(death)).If("Death").Duration(0.15f);
    c->AddAnyStateTransition(Target::ToState(flight)).If("Fly").Duration(0.25f);
    // This and the next two exclude "Fly", so a flying dragon is not pulled out of Flight by
    // water, a jump or a fall. Falling also excludes "Swim", which keeps a floating dragon in its
    // swim.
    c->AddAnyStateTransition(Target::ToState(swim)).If("Swim").IfNot("Fly").Duration(0.3f);
    c->AddAnyStateTransition(Target::ToState(jump)).If("Jump").IfNot("Fly").Duration(0.1f);
    c->AddAnyStateTransition(Target::ToState(fall))
        .If("Fall")
        .IfNot("Grounded")
        .IfNot("Swim")
        .IfNot("Fly")
        .Duration(0.2f);

    // "Grounded" stays false during a ride, so after dismounting the model may pass through Fall
    // until the next physics step reports the ground.
    c->AddTransition(flight, idle).IfNot("Fly").If("Grounded").Duration(0.3f);
    c->AddTransition(flight, fall).IfNot("Fly").IfNot("Grounded").Duration(0.3f);
    c->AddTransition(swim, idle).IfNot("Swim").Duration(0.3f);
    // "Jump" is raised for a single physics step, so leaving the state depends on the clip: in the
    // air it plays to its end and turns into Fall, on the ground it may end from 80 percent on.
    c->AddTransition(jump, fall).IfNot("Grounded").ExitTime(1).Duration(0.2f);
    c->AddTransition(jump, idle).If("Grounded").ExitTime(0.8f).Duration(0.15f);
    // Two separate transitions, so either condition is enough: touching the ground, or "Fall"
    // being cleared, as happens when the dragon lands in water.
    c->AddTransition(fall, idle).If("Grounded").Duration(0.15f);
    c->AddTransition(fall, idle).IfNot("Fall").Duration(0.2f);
    return c;
}

std::shared_ptr<AnimatorController> MakePonyController() {
    auto c = std::make_shared<AnimatorController>();
    std::vector<ClipPtr> clips = PonyClips();
    auto clip = [&](const char* name) { return c->AddClip(FindClip(clips, name)); };
    c->AddBool("Flying");
    // Starts at the Walk end of the blend. MoxPonyController does not write this parameter, so its
    // physics step does not change the blend.
    c->AddFloat("Vertical", 1);
    int walk =
        c->AddBlendState(AnimatorController::kRoot, "Locomotion", "Vertical", {{0, clip("Stand")}, {1, clip("Walk")}});
    int fly = c->AddState(AnimatorController::kRoot, "Fly", clip("Fly"));
    c->AddTag(fly, "Fly");
    c->AddTransition(walk, fly).If("Flying").Duration(0.3f);
    c->AddTransition(fly, walk).IfNot("Flying").Duration(0.3f);
    return c;
}

std::shared_ptr<AnimatorController> MakeEggController() {
    auto c = std::make_shared<AnimatorController>();
    std::vector<ClipPtr> clips = EggClips();
    auto clip = [&](const char* name) { return c->AddClip(FindClip(clips, name)); };
    // A "State" of 2 means whole and 1 means open; the default keeps a new egg closed and
    // wobbling.
    c->AddInt("State", 2);
    int whole = c->AddState(AnimatorController::kRoot, "Whole", clip("Wobble"));
    int opening = c->AddState(AnimatorController::kRoot, "Opening", clip("Open"));
    int opened = c->AddState(AnimatorController::kRoot, "Opened", clip("Opened"));
    c->AddTransition(whole, opening).Equals("State", 1).Duration(0.05f);
    // Follows by itself once the opening clip has played, with no fade. While "State" stays 1
    // nothing leads out of Opened, so the egg remains open.
    c->AddTransition(opening, opened).ExitTime(1).Duration(0);
    // Setting 2 closes the egg again, even in the middle of opening.
    c->AddTransition(opening, whole).Equals("State", 2).Duration(0.1f);
    c->AddTransition(opened, whole).Equals("State", 2).Duration(0.1f);
    return c;
}

}  // namespace ew::creature_art
