// The creature models: tables of parts (DragonModel.cpp, PonyModel.cpp, EggModel.cpp) and the
// builders that put a model with its animator into a scene. Every model's pivot is at its feet
// (the egg's at the bottom of its shell), facing +z.
//
// The dragon: a body with a neck, a head with a jaw, horns and two eyes, four legs of two parts,
// a tail of four segments ending in a spade, and two wings of an arm and a tip, each carrying a
// membrane panel. The pony: body, head, mane, tail and four legs. The egg: two halves that open.
//
// Meshes and animator controllers are made once per engine and shared by every copy (they live
// in the engine's services), so spawning a creature costs only its objects.
#pragma once

#include "creatures/art/VoxelModel.h"
#include "creatures/record/Creature.h"

namespace ew {
class GameObject;
class Scene;
namespace anim {
class Animator;
}
}  // namespace ew

namespace ew::creature_art {

ModelPlan DragonPlan();
ModelPlan PonyPlan();
ModelPlan EggPlan();

// The model under `parent` (or a new root when null), named "Model", with its parts and an
// animator on the model object playing the kind's state machine.
GameObject* BuildDragon(Scene& scene, Creature::CreatureType type, GameObject* parent = nullptr);
GameObject* BuildPony(Scene& scene, GameObject* parent = nullptr);
GameObject* BuildEgg(Scene& scene, GameObject* parent = nullptr);

// The animator of a model built above.
anim::Animator* ModelAnimator(GameObject& model);

}  // namespace ew::creature_art
