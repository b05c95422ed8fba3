// What the dragon and the pony share: a creature on a character controller that wanders in
// compass directions (turn to a quarter of the compass, walk a drawn distance, jump when a step
// went nowhere, choose anew after three jumps or a thousand steps), drops a poop block after a
// stretch of walking, pushes loose bodies it runs into, and can be ridden: it then hangs below
// the rider's camera with its collider off and the player's body does the moving.
//
// Decisions:
// - Turning to the walk direction ends when the yaw is within a hair of it (math::Angle reads
//   anything under about 0.16 degrees as none), and the rotation is then set to the exact
//   quarter turn: slerped rotations never land exactly on a multiple of 90 degrees, and an exact
//   comparison would keep the creature turning on the spot for ever.
// - The poop ray is cast against the block layers (`voxelLayers`) from half a unit above the
//   feet, down to half the capsule's height below them: cast from the feet against every layer
//   it starts inside the creature's own capsule and reports that at distance 0, which is no
//   chunk, so no poop would ever land. The poop goes into the cell in front of the face hit (the
//   one the creature stands in), not in place of the block under its feet, which would leave a
//   hole the creature drops into.
// - Models have their pivot at the feet, so the capsule's centre is half its height above the
//   object's position (set where the templates are made).
#pragma once

#include "creatures/MoxAIController.h"
#include "creatures/ParticleEffect.h"
#include "engine/math/MathUtil.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/scene/Handle.h"

namespace ew {

class CharacterController;
class MeshRenderer;
class PhysicsWorld;
struct ControllerColliderHit;
namespace anim {
class Animator;
}

class RideableController : public MoxAIController {
public:
    // Tuning (scene data may override).
    float walkSpeed = 8;
    float runSpeed = 12;  // not used by the logic
    float jumpSpeed = 7;
    float gravityMultiplier = 2;
    float stickToGroundForce = 10;
    float rotationSpeed = 3;
    float minWalk = 10;
    float maxWalk = 30;
    float minPoopTime = 100;
    float maxPoopTime = 300;
    int maxJumps = 3;
    // Where the creature hangs below the rider's camera (see the controllers for the defaults).
    Vector3 mountOffset{0, 0, 0};
    bool canMove = true;  // false while ridden
    bool didMove = true;  // the last walking step went somewhere

    // Scene references.
    ParticleEffect FlyingParticles;  // shown while ridden by a flier; may be absent
    LayerMask voxelLayers = LayerMask::Of({0});
    Handle<MeshRenderer> creatureRenderer;  // seen by a camera: offered as the player's target
    ParticleEffect heartParticles;
    anim::Animator* ponyAnim = nullptr;         // found at start
    CharacterController* controller = nullptr;  // found at start

    // State.
    CollisionFlags collisionFlags = CollisionFlags::None;
    bool jumping = false;
    bool previouslyGrounded = false;
    Vector3 moveDir{0, 0, 0};
    bool jumpRequest = false;
    Vector3 targetRotation{0, 0, 0};  // Euler angles of the walk direction
    Vector3 startPos{0, 0, 0};
    float distanceToWalk = 0;
    float currentPoopTime = 0;
    float timeSinceLastPoop = 0;
    Vector3 prevPos{0, 0, 0};
    int jumps = 0;
    int updates = 0;

    void Start() override;

    // A new walk: from here, a drawn distance, in a drawn quarter of the compass.
    void StartWalk();
    // No block collider anywhere below (the ground there is not built yet).
    bool NothingBelow() const;
    // Counts walking time; when it is up, drops a poop block under the creature.
    void Poop(float fixedDeltaTime);
    // The hit of the poop ray (see the header comment), if it meets a block.
    bool PoopRay(RaycastHit& hit) const;

    // Called whenever the record is found fully happy.
    virtual void ReachedMaxHappiness() {}

protected:
    // The per-frame bookkeeping both creatures do: landing and walking off edges, the offer as
    // the player's target while seen, the record's happiness decay. False without a controller.
    bool FrameStep(float deltaTime);
    // Steps 1 and 2 of a walking step: turn toward the walk direction or walk on; returns the
    // forward input (0 or 1).
    float WalkChoice(float dt);
    // Hangs the creature at `mountOffset` below the rider's camera, collider off; and back.
    void AttachBelow(Transform& riderCamera);
    void Detach();
    // Pushes a loose rigid body the capsule ran into.
    virtual bool PushesOnContact() const { return true; }

    PhysicsWorld* physics() const;
    Vector3 Gravity() const;
    bool ControllerGrounded() const;

private:
    void OnControllerHit(const ControllerColliderHit& hit);
};

}  // namespace ew
