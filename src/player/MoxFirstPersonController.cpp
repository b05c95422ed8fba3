/*
 * Turns look, jump and movement input into motion of the player's body and keeps swimming and the
 * underwater camera effects in step with the water level. The frame update records jumpRequest and
 * swim; the physics step reads them, rebuilds moveRequest from the input, derives moveDir from it
 * and hands that to the character controller. moveDir lives on between steps, which is how a fall
 * gathers speed. Start has to find the controller first, since without one the physics step
 * returns at once.
 */
#include "player/MoxFirstPersonController.h"

#include <cmath>

#include "engine/input/Input.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/Camera.h"
#include "engine/render/CameraEffects.h"
#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"
#include "player/PlayerEnvironment.h"
#include "rewards/ADManager.h"
#include "shell/audio/GameAudioController.h"
#include "world/WaterLevel.h"

namespace ew {

MoxFirstPersonController* MoxFirstPersonController::instance() { return PlayerEnvironment::Current().bodyCreated; }
MoxFirstPersonController* MoxFirstPersonController::Instance() { return PlayerEnvironment::Current().bodyStarted; }

namespace {

// The direction of v, or zero for a vector too short to have one.
Vector3 Normalized(const Vector3& v) {
    // Standing still gives a zero request, and dividing by its length would send NaN through
    // moveDir into the controller's move.
    float len = glm::length(v);
    return len > 1e-5f ? v / len : Vector3(0);
}

}  // namespace

void MoxFirstPersonController::Awake() {
    PlayerEnvironment::Of(*this).bodyCreated = this;
}

void MoxFirstPersonController::OnDestroy() {
    PlayerEnvironment& env = PlayerEnvironment::Of(*this);
    // The slot is cleared only while it still names this body, so a newer body that has registered
    // itself keeps its place.
    if (env.bodyCreated == this)
        env.bodyCreated = nullptr;
    if (env.bodyStarted == this)
        env.bodyStarted = nullptr;
}

void MoxFirstPersonController::OnApplicationFocus(bool focused) {
    PlayerEnvironment::Of(*this).focused = focused;
}

PhysicsWorld* MoxFirstPersonController::physics() const {
    return PhysicsWorld::Of(&engine());
}

void MoxFirstPersonController::Start() {
    PlayerEnvironment::Of(*this).bodyStarted = this;
    controller = GetComponent<CharacterController>();
    if (controller) {
        controller->onColliderHit = [this](const ControllerColliderHit& hit) { OnControllerHit(hit); };
    }
    cam = Camera::FindMain(scene());
    if (cam) {
        Transform& camTransform = cam->transform();
        if (camHolder)
            camTransform.SetParent(&camHolder->transform(), false);
        // Set after the parenting, so the pose is measured from the holder: the eye sits
        // cameraOffset, 0.8 by default, above it.
        camTransform.localPosition = Vector3(0, cameraOffset, 0);
        camTransform.localRotation = math::Identity();
        if (arm)
            arm->SetParent(&camTransform, false);
        if (!effects)
            effects = cam->GetComponent<CameraEffects>();
        // Runs after the camera's rotation has been reset, so the look starts from a level view.
        mouseLook.Init(transform(), camTransform, camHolder);
    }
}

void MoxFirstPersonController::OnControllerHit(const ControllerColliderHit& hit) {
    if (!hit.rigidbody || hit.rigidbody->isKinematic || !controller)
        return;
    // The push is a tenth of the controller's velocity: walking at 5 gives an impulse of 0.5.
    // Applied at the contact point, it can also turn a body that is struck off centre.
    hit.rigidbody->AddForceAtPosition(controller->velocity() * 0.1f, hit.point, ForceMode::Impulse);
}

void MoxFirstPersonController::OnUpdate(float /*deltaTime*/) {
    for (const Handle<Component>& r : hideForLocalPlayer) {
        if (Component* c = r.Get())
            c->SetEnabled(false);
    }
    const bool grounded = controller && controller->isGrounded();
    // Landing is the change from airborne to grounded between two frames. previouslyGrounded
    // starts false, so the first grounded frame counts as a landing too.
    if (!previouslyGrounded && grounded) {
        jumping = false;
        shell::GameAudioController::PlayLand();
    }
    previouslyGrounded = grounded;

    const PlayerEnvironment& env = PlayerEnvironment::Of(*this);
    if (env.focused && controlsEnabled && cam)
        mouseLook.LookRotation(transform(), cam->transform());

    // A press shows for a single frame, so it is held in jumpRequest until a physics step uses it.
    // Without the !jumpRequest test the next frame would overwrite a waiting request with false.
    if (!env.IsTyping() && !jumpRequest && !jumping) {
        jumpRequest = Input::GetButtonDown("Jump");
        if (jumpRequest)
            rewards::ADManager::ShowAD(rewards::ADName::ControlAD, nullptr);
    }
    AutoJumpCheck();
    WaterCheck();
}

void MoxFirstPersonController::AutoJumpCheck() {
    const bool grounded = controller && controller->isGrounded();
    const float h = transform().position().y;
    // A jump can start from the ground or from the top unit of the water: with the water level at
    // 30, a swimmer must be above 29.
    if (!grounded && !(swim && h > WaterHeight() - 1))
        return;
    // Headset mode needs no forward input here because the physics step walks the body forward by
    // itself.
    if (!(Input::GetAxis("Vertical") > 0) && !PlayerEnvironment::Of(*this).headsetEnabled)
        return;
    PhysicsWorld* world = physics();
    if (!world)
        return;
    const Vector3 pos = transform().position();
    const Vector3 forward = transform().forward();
    // The low ray must hit and the high ray must miss. With the body at y 10 they run at 9.8 and
    // 11.2, so a block that ends between those heights starts a jump, while a wall reaching 11.2
    // does not.
    if (world->Raycast(pos - Vector3(0, 0.2f, 0), forward, 0.7f, jumpLayers, QueryTriggerInteraction::Ignore) &&
        !world->Raycast(pos + Vector3(0, 1.2f, 0), forward, 0.7f, jumpLayers, QueryTriggerInteraction::Ignore)) {
        jumpRequest = true;
    }
}

void MoxFirstPersonController::WaterCheck() {
    const float h = transform().position().y;
    const float w = WaterHeight();
    if (h < w) {
        // Swimming starts at the surface, the underwater look half a unit deeper. With the level
        // at 30, a body at 29.7 swims with the effects left as they were, and at 29.4 they come
        // on. They go off again at 30, so bobbing between the two heights does not make them
        // flicker.
        if (h < w - 0.5f) {
            if (effects) {
                effects->colorAdjust.enabled = true;
                effects->underwater.enabled = true;
                effects->waterDrops.enabled = false;
            }
            if (!wasInWater)
                shell::GameAudioController::PlayWaterEnter();
            wasInWater = true;
        }
        swim = true;
        return;
    }
    if (effects) {
        effects->colorAdjust.enabled = false;
        effects->underwater.enabled = false;
    }
    swim = false;
    // wasInWater is set only by the deeper band, so wading in the top half unit gives neither the
    // exit sound nor the drops.
    if (wasInWater) {
        shell::GameAudioController::PlayWaterExit();
        wasInWater = false;
        if (effects) {
            effects->waterDrops.enabled = true;
            effects->waterDrops.distortion = 4;
        }
        // A drying routine from an earlier exit may still be running. Two at once would both raise
        // the distortion and dry the drops twice as fast.
        if (waterDropsRoutine_)
            StopRoutine(waterDropsRoutine_);
        waterDropsRoutine_ = StartRoutine(StopWaterDrops());
    }
}

Routine MoxFirstPersonController::StopWaterDrops() {
    while (effects && effects->waterDrops.distortion < 60) {
        // The distortion grows by 30 a second, so going from 4 to 60 takes just under 1.9 seconds
        // before the drops are switched off.
        effects->waterDrops.distortion += Time::deltaTime() * 0.5f * 60;
        co_await EndOfFrame{};
    }
    if (effects)
        effects->waterDrops.enabled = false;
}

bool MoxFirstPersonController::LadderAhead() {
    PhysicsWorld* world = physics();
    if (!world || ladderLayers == LayerMask::None())
        return false;
    return world->Raycast(transform().position(), transform().forward(), 0.5f, ladderLayers,
                          QueryTriggerInteraction::Ignore);
}

void MoxFirstPersonController::OnFixedUpdate(float fixedDelta) {
    if (!controller)
        return;
    PhysicsWorld* world = physics();
    const bool grounded = controller->isGrounded();
    // Cleared every step because the branch that sets it is skipped when the controls are off, and
    // an old value would keep the body in ladder mode.
    ladderStep_ = false;

    // 1-2: the wanted direction and speed
    const PlayerEnvironment& env = PlayerEnvironment::Of(*this);
    if (env.focused && !env.IsTyping() && controlsEnabled) {
        float speed = mounted ? runSpeed : walkSpeed;
        Vector3 input(Input::GetAxis("Horizontal"), Input::GetAxis("Vertical"), 0);
        if (env.headsetEnabled) {
            // Headset mode always moves forward, at 0.6 of the normal speed: 3 on foot and 9
            // mounted with the default speeds.
            input.y = 1;
            speed *= 0.6f;
        }
        // Only longer input is shortened, so a diagonal (1, 1) becomes about (0.71, 0.71) while a
        // half-pushed stick keeps its slower speed in flight and water. On foot, stage 3 brings it
        // back to full length.
        if (glm::dot(input, input) > 1)
            input = glm::normalize(input);
        Vector3 f;
        if (fly || swim) {
            // The camera's direction includes its pitch, so looking up while moving forward rises
            // and looking down dives.
            f = cam ? cam->transform().forward() : transform().forward();
        } else if (LadderAhead()) {
            // On a ladder, forward input means up and backward input means down. A grounded body
            // without full forward input keeps the level direction, so it can step away from the
            // foot of the ladder.
            f = (grounded && input.y < 1) ? transform().forward() : Vector3(0, 1, 0);
            ladderStep_ = true;
        } else {
            f = transform().forward();
        }
        Vector3 wanted = f * input.y + transform().right() * input.x;
        if (wanted != moveRequest || speed != moveRequestSpeed) {
            moveRequest = wanted;
            moveRequestSpeed = speed;
        }
    } else if (moveRequestSpeed != 0) {
        // Losing focus, typing or disabled controls clear the request only; the stages below still
        // run, so gravity goes on acting.
        moveRequest = Vector3(0);
        moveRequestSpeed = 0;
    }

    // 3: on foot, along the ground at full speed
    if (!ladderStep_ && !fly && !swim) {
        // A zero normal stands for no ground found and leaves the request as it is. On a 45 degree
        // rise a forward (0, 0, 1) projects to (0, 0.5, 0.5) and normalizes to (0, 0.71, 0.71), so
        // a walk at 5 covers about 3.5 horizontally.
        Vector3 normal(0);
        RaycastHit hit;
        if (world && world->SphereCast(transform().position(), controller->radius, Vector3(0, -1, 0), hit,
                                       controller->height / 2, LayerMask::All(), QueryTriggerInteraction::Ignore)) {
            normal = hit.normal;
        }
        Vector3 projected = glm::dot(normal, normal) > 1e-12f ? math::ProjectOnPlane(moveRequest, normal) : moveRequest;
        moveRequest = Normalized(projected);
    }

    // 4-5: horizontal velocity and footsteps
    moveDir.x = moveRequest.x * moveRequestSpeed;
    moveDir.z = moveRequest.z * moveRequestSpeed;
    if ((moveDir.x == 0 && moveDir.z == 0) || !grounded)
        shell::GameAudioController::StopWalk();
    else
        shell::GameAudioController::PlayWalk();

    // 6: vertical velocity by mode
    const float h = transform().position().y;
    if (ladderStep_) {
        moveDir.y = moveRequest.y * moveRequestSpeed;
    } else if (fly || swim) {
        moveDir.y = moveRequest.y * moveRequestSpeed;
        // Away from the surface the request is not used up and stays pending until the swimmer
        // reaches the top unit of the water.
        if (swim && h > WaterHeight() - 1 && jumpRequest) {
            jumpRequest = false;
            jumping = true;
            moveDir.y = jumpSpeed;
        }
        if (Input::GetButton("Jump"))
            moveDir.y += 3;
    } else if (grounded) {
        // The constant downward speed holds a walking body against the ground on descents; a jump
        // replaces it in the same step.
        moveDir.y = -stickToGroundForce;
        if (jumpRequest) {
            jumpRequest = false;
            jumping = true;
            moveDir.y = jumpSpeed;
        }
    } else {
        // moveDir.y is not reset in the air, so the fall speeds up step by step. With gravity 9.81
        // and the default multiplier, a jump at 7 rises about 1.25 units.
        Vector3 g = world ? world->gravity() : Vector3(0, -9.81f, 0);
        moveDir += g * gravityMultiplier * fixedDelta;
    }

    // 7: no falling or climbing over ground that is not built yet
    if (!world ||
        !world->Raycast(transform().position() + Vector3(0, 0.5f, 0), Vector3(0, -1, 0), kInfinity, voxelLayers)) {
        // This also drops the speed gathered so far, so a fall starts again from rest once the
        // ground exists.
        moveDir.y = 0;
    }

    // 8-9: move, and put back a body that fell out of the world
    collisionFlags = controller->Move(moveDir * Time::fixedDeltaTime());
    Vector3 p = transform().position();
    // A body at (8, -1, 20) comes back at (8, 50, 23).
    if (p.y < 0)
        transform().SetPosition(Vector3(p.x, 50, p.z + 3));
}

}  // namespace ew
