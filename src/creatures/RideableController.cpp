// The wandering, the poop and the riding shared by the dragon and the pony.
#include "creatures/RideableController.h"

#include "blocks/DecorationBlocks.h"
#include "creatures/CompanionTargeting.h"
#include "creatures/private/Sighting.h"
#include "engine/anim/Animator.h"
#include "engine/core/Random.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Mesh.h"
#include "player/BlockTargeting.h"
#include "world/BlockAlloc.h"
#include "world/Terrain.h"

namespace ew {

// May be null, and callers choose their own fallback: Gravity uses 9.81 downward, NothingBelow
// answers true and PoopRay reports no hit.
PhysicsWorld* RideableController::physics() const {
    return PhysicsWorld::Of(engineOrNull());
}

Vector3 RideableController::Gravity() const {
    PhysicsWorld* world = physics();
    return world ? world->gravity() : Vector3(0, -9.81f, 0);
}

bool RideableController::ControllerGrounded() const {
    return controller && controller->isGrounded();
}

void RideableController::Start() {
    controller = GetComponent<CharacterController>();
    if (controller)
        controller->onColliderHit = [this](const ControllerColliderHit& hit) { OnControllerHit(hit); };
    // An animator assigned beforehand is kept. The search runs only when there is none.
    if (!ponyAnim)
        ponyAnim = gameObject()->GetComponentInChildren<anim::Animator>(true);
    StartWalk();
    currentPoopTime = Random::Range(minPoopTime, maxPoopTime);
    timeSinceLastPoop = 0;
    if (creature) {
        // The record is shared and may outlive this controller, so the callback goes through a
        // handle and does nothing once the controller is gone.
        Handle<RideableController> self = handle<RideableController>();
        creature->MaxHappiness = [self] {
            if (RideableController* c = self.Get())
                c->ReachedMaxHappiness();
        };
    }
}

void RideableController::StartWalk() {
    startPos = transform().position();
    distanceToWalk = Random::Range(minWalk, maxWalk);
    // Gives a yaw of 0, 90, 180 or 270 degrees.
    targetRotation = Vector3(0, static_cast<float>(Random::Range(0, 4) * 90), 0);
}

bool RideableController::NothingBelow() const {
    // Without a physics world the answer is true, which keeps the creature hanging instead of
    // falling.
    PhysicsWorld* world = physics();
    if (!world)
        return true;
    return !world->Raycast(transform().position() + Vector3(0, 0.5f, 0), Vector3(0, -1, 0), kInfinity, voxelLayers,
                           QueryTriggerInteraction::Ignore);
}

bool RideableController::PoopRay(RaycastHit& hit) const {
    PhysicsWorld* world = physics();
    if (!world || !controller)
        return false;
    constexpr float kAbove = 0.5f;
    return world->Raycast(transform().position() + Vector3(0, kAbove, 0), Vector3(0, -1, 0), hit,
                          kAbove + controller->height / 2, voxelLayers, QueryTriggerInteraction::Ignore);
}

// The controllers call this only from their walking steps, so resting or being ridden adds no
// time. If the ray meets no block the drop is skipped, not retried, and a new wait is drawn.
void RideableController::Poop(float fixedDeltaTime) {
    if (!(timeSinceLastPoop > currentPoopTime)) {
        timeSinceLastPoop += fixedDeltaTime;
        return;
    }
    RaycastHit hit;
    if (PoopRay(hit))
        Terrain::SetBlockFromUser(ToBlockHit(hit), NewBlock<BlockPoop>(), true);
    timeSinceLastPoop = 0;
    currentPoopTime = Random::Range(minPoopTime, maxPoopTime);
}

bool RideableController::FrameStep(float deltaTime) {
    if (!controller)
        return false;
    const bool grounded = controller->isGrounded();
    if (!previouslyGrounded && grounded) {
        moveDir.y = 0;
        jumping = false;
    }
    // While grounded, moveDir.y holds the downward stick speed, 10 by default. Without this reset
    // a fall from an edge would start at that speed. A jump is exempt, or it would lose its upward
    // speed.
    if (!grounded && !jumping && previouslyGrounded)
        moveDir.y = 0;  // walked off an edge
    previouslyGrounded = grounded;

    if (MeshRenderer* seen = creatureRenderer.Get(); seen && gameManager && SeenByACamera(*seen))
        gameManager->SetTargetPony(this);
    if (creature)
        creature->OnUpdate(deltaTime);
    return true;
}

float RideableController::WalkChoice(float dt) {
    float forward = 0;
    const Quaternion target = math::Euler(targetRotation);
    if (math::Angle(transform().rotation(), target) > 0) {
        // At rotationSpeed 3 and a step of 0.02 s this turns 3 * 0.02 * 60 = 3.6 degrees, so a
        // quarter turn takes 25 steps.
        transform().SetRotation(math::RotateTowards(transform().rotation(), target, rotationSpeed * dt * 60));
        jumps = 0;
        // Turning on the spot covers no ground; without this the first step forward would count as
        // blocked and trigger a jump.
        didMove = true;
        updates = 0;
    } else {
        transform().SetRotation(target);  // exactly on the quarter turn from here on
        if (glm::distance(startPos, transform().position()) <= distanceToWalk) {
            ++updates;
            forward = 1;
            if (!didMove)
                jumpRequest = true;
        } else {
            StartWalk();
        }
    }
    // Only the turning branch clears both counters, not StartWalk. If the new draw repeats the
    // current quarter, no turn follows and another draw is made on the next step, until the
    // direction changes.
    if (jumps >= maxJumps || updates > 1000)
        StartWalk();
    return forward;
}

void RideableController::AttachBelow(Transform& riderCamera) {
    // The capsule is switched off before the creature is placed under the camera, where it could
    // otherwise collide with the rider's surroundings.
    if (controller)
        controller->SetEnabled(false);
    canMove = false;
    ridden = true;
    transform().SetParent(&riderCamera, false);
    // Written after parenting, since both values are relative to the camera.
    transform().localPosition = mountOffset;
    transform().localRotation = math::Identity();
}

void RideableController::Detach() {
    // Leaves the camera before the controller is switched on and canMove lets the physics step use
    // Move again.
    transform().SetParent(nullptr, true);
    if (controller)
        controller->SetEnabled(true);
    canMove = true;
    ridden = false;
}

void RideableController::OnControllerHit(const ControllerColliderHit& hit) {
    // Fixed and kinematic bodies are left alone, and the pony adds its own condition through
    // PushesOnContact.
    if (!hit.rigidbody || hit.rigidbody->isKinematic || !controller || !PushesOnContact())
        return;
    // A tenth of the speed becomes the impulse: walking at 8 units per second gives 0.8. Applying
    // it at the contact point can also spin the body.
    hit.rigidbody->AddForceAtPosition(controller->velocity() * 0.1f, hit.point, ForceMode::Impulse);
}

}  // namespace ew
