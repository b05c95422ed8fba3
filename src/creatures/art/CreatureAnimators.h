// The creatures' animation state machines, with the parameter names the creature controllers
// write.
//
// Dragon — parameters "Stand", "Swim", "Grounded" (true at start), "Fly", "Jump", "Fall",
// "Shift" (bools), "Vertical", "DragoFloat" (floats), "Death" (trigger), "DragoInt" (int).
//   Idle (tag "Idle") ⇄ Locomotion (Idle blended into Walk by "Vertical", 0 to 8; tag
//   "Locomotion") on "Vertical" above or below 0.1. Resting ("Stand") for two breaths enters the
//   sub-machine "Idle Actions", whose RandomBehavior picks "DragoInt"; its entry plays
//   1 LookAround, 2 Sit, 3 Roar, 4 Scratch, 5 StretchWings, -1 Sleep, anything else one more
//   breath, then back to Idle (or straight to walking when "Vertical" rises).
//   From any state: "Death" → Death; "Fly" → Flight (Fly blended into Glide by "DragoFloat",
//   0 to 1; tag "Fly"); "Swim" → Swim; "Jump" → Jump; "Fall" while not grounded → Fall.
//   A dragon that starts with "DragoInt" at -1, -2 or -3 (the hatchling on the egg screen) holds
//   its hatch pose: HatchSleep, HatchStretch or HatchHop (tag "Hatch").
// Pony — "Flying" (bool), "Vertical" (float, 1 at start): Locomotion (Stand blended into Walk)
//   ⇄ Fly.
// Egg — "State" (int: 2 whole, 1 hatched; 2 at start): Whole (wobbling) → Opening → Opened,
//   and back to Whole when "State" is 2 again.
#pragma once

#include <memory>

#include "engine/anim/AnimatorController.h"

namespace ew::creature_art {

std::shared_ptr<anim::AnimatorController> MakeDragonController();
std::shared_ptr<anim::AnimatorController> MakePonyController();
std::shared_ptr<anim::AnimatorController> MakeEggController();

// Picks the dragon's next idle action each time its sub-machine is entered: "DragoInt" becomes a
// number from 1 to Range − 1 drawn from the engine's generator; every fiftieth entry from a state
// tagged "Idle" it becomes -1 instead (the dragon lies down to sleep).
class RandomBehavior : public anim::StateMachineBehaviour {
public:
    int Range = 8;
    int tired = 0;
    void OnStateMachineEnter(anim::Animator& animator, int machinePathHash) override;
};

}  // namespace ew::creature_art
