// A capsule body moved by explicit motion rather than by forces: the player and the creatures
// walk with it. Move(motion) sweeps the capsule through the world with collide-and-slide, climbs
// steps up to `stepOffset` high, refuses to climb surfaces steeper than `slopeLimit`, and reports
// where it touched. The capsule is upright along world y whatever the object's rotation, and
// ignores the object's scale.
//
// The capsule is also a collider on its object's layer: rays and rigid bodies meet it, and other
// controllers collide with it. Its moves collide with every non-trigger collider whose layer its
// own layer collides with (PhysicsWorld::IgnoreLayerCollision).
//
// The controller keeps a small gap (0.01, or `skinWidth` if smaller) between its capsule and what
// it touches. It is grounded when its last move touched something below it, so a body standing
// still must keep pushing down (as the player's stick-to-ground speed does) to stay grounded.
// A move that starts overlapping a collider (a teleport, a block placed into the body) first
// pushes the capsule out.
#pragma once

#include <functional>

#include "engine/math/MathUtil.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/scene/Collider.h"

namespace ew {

class CharacterController;

// One contact made during a move.
struct ControllerColliderHit {
    CharacterController* controller = nullptr;
    Collider* collider = nullptr;
    GameObject* gameObject = nullptr;
    RigidBody* rigidbody = nullptr;  // the body carrying the collider, if any
    Vector3 point{0, 0, 0};
    Vector3 normal{0, 0, 0};
    Vector3 moveDirection{0, 0, 0};
    float moveLength = 0;  // the length of the move segment that ended at this contact
};

class CharacterController : public Collider {
public:
    Vector3 center{0, 0, 0};
    float radius = 0.5f;
    float height = 2.0f;        // total, caps included; never less than 2 * radius
    float stepOffset = 0.3f;    // highest step climbed without jumping
    float slopeLimit = 45.0f;   // degrees; steeper surfaces are walls
    float skinWidth = 0.08f;
    float minMoveDistance = 0.0f;  // moves shorter than this do nothing

    // Called for every contact of a move, during Move.
    std::function<void(const ControllerColliderHit&)> onColliderHit;

    CollisionFlags Move(const Vector3& motion);

    bool isGrounded() const { return grounded_; }
    CollisionFlags collisionFlags() const { return flags_; }
    // The displacement of the last move divided by the step time it ran in.
    Vector3 velocity() const { return velocity_; }

    // The capsule centre in world space (object position plus `center`).
    Vector3 worldCenter() const;

    // The physics world's side: the result of a move.
    void SetMoveResult(CollisionFlags flags, const Vector3& velocity) {
        flags_ = flags;
        grounded_ = HasFlag(flags, CollisionFlags::Below);
        velocity_ = velocity;
    }

private:
    CollisionFlags flags_ = CollisionFlags::None;
    bool grounded_ = false;
    Vector3 velocity_{0, 0, 0};
};

}  // namespace ew
