// The creatures' key-framed clips, offsets from the rest poses of the models' parts (the dragon's
// wings are spread at rest; every dragon clip says how they are held). Durations in seconds.
//
// Dragon: Idle (breathing, a blink, tail sway), Walk (diagonal leg pairs), Swim (paddling, the
// body low, the tail sweeping), Jump, Fall, Fly (wing beats), Glide (wings still), Death, and the
// idle actions LookAround, Sit, Roar, Scratch, StretchWings and Sleep; the hatchling's
// HatchStretch and HatchHop (its third pose is Sleep, curled up).
// Pony: Stand, Walk, Fly. Egg: Wobble, Open, Opened.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/anim/AnimationClip.h"

namespace ew::creature_art {

using ClipPtr = std::shared_ptr<const anim::AnimationClip>;

std::vector<ClipPtr> DragonClips();
std::vector<ClipPtr> PonyClips();
std::vector<ClipPtr> EggClips();

// The clip of that name from a list, or null.
ClipPtr FindClip(const std::vector<ClipPtr>& clips, const std::string& name);

}  // namespace ew::creature_art
