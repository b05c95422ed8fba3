// The player's objects as the game scene holds them: the body (character controller capsule on
// the player's layer, first-person controller, camera holder, hand), the player controller and
// its input controller, the main camera with its screen effects, its field of view at the
// player's setting, and the block highlight. Tests and the game scene build the same rig.
//
// The capsule (radius 0.4, height 1.8) sits 0.15 below the body's position, so the camera, 0.8
// above it, is just outside the capsule: a view ray meets the body only when it looks down
// through it, which is when the targeting rule must leave the body out.
#pragma once

#include "engine/physics/PhysicsTypes.h"
#include "engine/scene/Component.h"
#include "engine/scene/Scene.h"

namespace ew {

class Camera;
class CameraEffects;
class CharacterController;
class GameObject;
class HighlightBlock;
class MoxFirstPersonController;
class MoxInputController;
class PhysicsWorld;
class PlayerController;
class World;

namespace PlayerLayers {
inline constexpr int Default = 0;  // chunk colliders
inline constexpr int NoWalk = 2;   // a chunk's no-walk collider (plants): hit by rays, walked through
inline constexpr int Player = 8;   // the player's capsule
inline constexpr int Ladder = 9;   // ladder colliders
inline constexpr int Creature = 10;  // the creatures' capsules: the view ray meets them
}  // namespace PlayerLayers

// The highlight cube's template path.
inline constexpr const char* kHighlightTemplate = "Objects/Highlight";

struct PlayerRig {
    GameObject* body = nullptr;
    CharacterController* controller = nullptr;
    MoxFirstPersonController* firstPerson = nullptr;
    GameObject* camHolder = nullptr;
    GameObject* blockHolder = nullptr;
    PlayerController* player = nullptr;
    MoxInputController* input = nullptr;
    Camera* camera = nullptr;
    CameraEffects* effects = nullptr;
    HighlightBlock* highlight = nullptr;
};

// Keeps a camera's field of view at the player's setting (the settings screen's slider), so a
// change shows in the next frame.
class CameraFieldOfView : public Component {
public:
    Camera* camera = nullptr;
    void LateUpdate() override;
};

// Builds the rig into `scene`, using the scene's main camera or making one. The physics world,
// when given, learns that the player walks through the no-walk layer.
// `camera` is the view camera to use; null finds the scene's main camera or makes one.
PlayerRig BuildPlayerRig(Scene& scene, World* world, PhysicsWorld* physics, Camera* camera = nullptr);

}  // namespace ew
