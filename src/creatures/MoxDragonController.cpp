// The dragon: its physics step (rest or walk, face the player, hang over unbuilt ground, float
// on the sea, breathe fire while ridden), its riding, and the parameters of its model.
#include "creatures/MoxDragonController.h"

#include <cmath>

#include "engine/anim/Animator.h"
#include "engine/core/Random.h"
#include "engine/input/Input.h"
#include "engine/physics/CharacterController.h"
#include "engine/scene/Engine.h"
#include "player/MoxFirstPersonController.h"
#include "player/PlayerController.h"
#include "world/WaterLevel.h"

namespace ew {
namespace {

// Where the player's body is, if there is a player.
bool PlayerPosition(Vector3& out) {
    PlayerController* player = PlayerController::PlayerCont();
    if (!player || !player->firstPersonController)
        return false;
    out = player->firstPersonController->transform().position();
    return true;
}

}  // namespace

MoxDragonController::MoxDragonController() {
    minWalk = 10;
    maxWalk = 30;
    mountOffset = Vector3(0, -1.21f, 0.2f);
}

void MoxDragonController::Start() {
    // Must run first: the base finds the animator that the parameter writes below need.
    RideableController::Start();
    // The elapsed time starts at 60 by default, above any draw of 30 to 59, so the first
    // rest-or-walk decision falls on the first step that allows one.
    timeBetweenIdleWalk = static_cast<float>(Random::Range(30, 60));
    // the setters write a parameter only when their mirror changes, so the model must start from
    // the mirrors' values, whatever defaults its state machine has
    if (ponyAnim) {
        ponyAnim->SetBool("Swim", isSwim);
        ponyAnim->SetBool("Grounded", isGrounded);
        ponyAnim->SetBool("Jump", isJump);
        ponyAnim->SetBool("Fall", isFall);
    }
}

// Leaves isIdle alone, unlike the setters that update a mirror. Callers set isIdle themselves,
// because StandStill clears "Stand" in the water while the dragon is still at rest.
void MoxDragonController::idle(bool value) {
    if (ponyAnim)
        ponyAnim->SetBool("Stand", value);
}

void MoxDragonController::swim(bool value) {
    if (value == isSwim)
        return;
    isSwim = value;
    if (ponyAnim)
        ponyAnim->SetBool("Swim", value);
}

void MoxDragonController::grounded(bool value) {
    if (value == isGrounded)
        return;
    isGrounded = value;
    if (ponyAnim)
        ponyAnim->SetBool("Grounded", value);
}

void MoxDragonController::fly(bool value) {
    isFly = value;
    if (ponyAnim)
        ponyAnim->SetBool("Fly", value);
}

void MoxDragonController::jump(bool value) {
    if (value == isJump)
        return;
    isJump = value;
    if (ponyAnim)
        ponyAnim->SetBool("Jump", value);
}

void MoxDragonController::fall(bool value) {
    if (value == isFall)
        return;
    isFall = value;
    if (ponyAnim)
        ponyAnim->SetBool("Fall", value);
}

void MoxDragonController::shift(bool value) {
    if (ponyAnim)
        ponyAnim->SetBool("Shift", value);
}

// With a walkSpeed of 8 this gives 8 on land, 8 * 0.7 = 5.6 while swimming and 0 at rest. The 0
// matters: the model leaves its walk only when "Vertical" drops below 0.1.
float MoxDragonController::VerticalValue() const {
    return std::abs(walkSpeed * (isIdle ? 0.0f : 1.0f) * (isSwim ? 0.7f : 1.0f));
}

void MoxDragonController::LinkingAnimator(anim::Animator* animator) {
    if (!animator)
        return;
    animator->SetFloat("Vertical", VerticalValue());
    if (isFly)
        animator->SetFloat("DragoFloat", dragoFloat);
    if (death)
        animator->SetTrigger("Death");
}

void MoxDragonController::OnUpdate(float deltaTime) {
    FrameStep(deltaTime);
}

void MoxDragonController::OnFixedUpdate(float fixedDeltaTime) {
    if (!controller)
        return;
    const float dt = fixedDeltaTime;
    // Makes "Jump" a pulse: WalkStep may raise it later in this step, and the next step lowers it
    // again here.
    jump(false);
    // A ridden dragon has its controller switched off, so it counts as off the ground for the
    // whole ride.
    grounded(canMove ? controller->isGrounded() : false);
    // The time runs on while the dragon swims, is ridden or has the player near, so an overdue
    // decision is taken on the first step that permits it.
    timeSinceIdleWalkSwitch += Time::fixedDeltaTime();

    Vector3 player(0);
    const bool hasPlayer = PlayerPosition(player);
    // Without a player the distance is infinite, so the near branch is never taken and resting
    // stays possible.
    const float d = hasPlayer ? glm::distance(player, transform().position()) : kInfinity;

    // rest or walk, now and then, while standing dry and away from the player
    if (ControllerGrounded() && !isSwim && d > kNearPlayer && canMove &&
        timeSinceIdleWalkSwitch >= timeBetweenIdleWalk) {
        timeSinceIdleWalkSwitch = 0;
        timeBetweenIdleWalk = static_cast<float>(Random::Range(30, 60));
        if (Random::Range(0, 2) == 0) {
            isIdle = true;
            moveDir = Vector3(0);
            grounded(true);
            fall(false);
            idle(true);
        } else {
            isIdle = false;
            idle(false);
        }
    }

    // The first matching case wins. Riding comes first because the camera carries the dragon then
    // and Move must not be called. The near case comes before Chatting, so a dragon being talked
    // to at close range still turns to the player.
    if (!canMove) {
        FireBreath();
    } else if (NothingBelow()) {
        moveDir = Vector3(0);  // hangs still over ground that is not built yet
        grounded(true);
        fall(false);
    } else if (d <= kNearPlayer) {
        StandStill(dt);
        if (!isSwim) {
            // The rest outlasts the visit: when the player leaves, the dragon stays idle until a
            // later decision picks walking.
            isIdle = true;
            idle(true);
        }
        FaceThePlayer(player, dt);
        // Drops a jump asked for before the player came near, so it does not go off when the walk
        // resumes.
        jumpRequest = false;
    } else if (Chatting) {
        // held still while the chat is open
    } else if (isIdle) {
        StandStill(dt);
    } else {
        WalkStep(dt);
    }
    // Comes last so that "Vertical" reflects the rest and swim states settled in this step.
    LinkingAnimator(ponyAnim);
}

// moveDir is rebuilt from zero each time, so a fall does not gain speed here: with gravity -9.81,
// multiplier 2 and a step of 0.02 s it is about 0.39 units per second on every step.
void MoxDragonController::StandStill(float dt) {
    moveDir = Vector3(0);
    grounded(true);
    fall(false);
    if (ControllerGrounded())
        moveDir.y = -stickToGroundForce;
    else
        moveDir += Gravity() * gravityMultiplier * dt;
    if (moveDir.y < 0 && transform().position().y <= WaterHeight() - 0.1f) {
        moveDir.y = 0;  // floats at the sea level
        swim(true);
        grounded(true);
        idle(false);
    } else {
        swim(false);
    }
    controller->Move(moveDir * dt);
}

void MoxDragonController::FaceThePlayer(const Vector3& playerPosition, float dt) {
    const Vector3 own = transform().position();
    // The player's height is replaced by the dragon's own, so the dragon only turns about the
    // vertical and does not tilt. Directly above or below the player no direction is left, and the
    // rotation is kept.
    const Vector3 v = Vector3(playerPosition.x, own.y, playerPosition.z) - own;
    if (v == Vector3(0))
        return;
    // Covers a share of the remaining turn: at speed 3 and a step of 0.02 s that is 6 percent, so
    // the turn slows as it closes. The clamp stops a long step from overshooting.
    transform().SetRotation(
        math::Lerp(transform().rotation(), math::LookRotation(v), math::Clamp01(rotationSpeed * dt)));
}

void MoxDragonController::WalkStep(float dt) {
    // The forward input sits in y. WalkChoice turns the dragon first, so the direction read below
    // is the one after the turn, and it returns 0 during a turn, which stops horizontal movement.
    Vector3 input(0, WalkChoice(dt), 0);
    if (glm::dot(input, input) > 1)
        input = glm::normalize(input);
    const Vector3 dir = transform().forward() * input.y + transform().right() * input.x;
    // Only x and z are replaced; y carries over so that falling speed builds up between steps.
    moveDir.x = dir.x * walkSpeed;
    moveDir.z = dir.z * walkSpeed;
    if (ControllerGrounded()) {
        moveDir.y = -stickToGroundForce;
        // A request made in the air stays pending until the dragon is grounded. The count lets
        // WalkChoice give up this direction after maxJumps attempts.
        if (jumpRequest) {
            jump(true);
            jumpRequest = false;
            jumping = true;
            moveDir.y = jumpSpeed;
            ++jumps;
        }
    } else {
        moveDir += Gravity() * gravityMultiplier * dt;
    }
    // Only a sinking dragon is caught by the water; one still rising from a jump keeps its speed.
    if (moveDir.y < 0 && transform().position().y <= WaterHeight() - 0.1f) {
        moveDir.y = 0;
        swim(true);
        grounded(true);
    } else {
        swim(false);
    }
    controller->Move(moveDir * dt);
    const Vector3 now = transform().position();
    // A free step at 8 units per second and 0.02 s covers 0.16, so less than 0.01 means blocked,
    // and WalkChoice then asks for a jump. Height counts too: a falling dragon has moved.
    didMove = glm::distance(prevPos, now) >= 0.01f;
    prevPos = now;
    Poop(dt);
    fall(!(ControllerGrounded() || isSwim));
}

void MoxDragonController::FireBreath() {
    const bool held = Input::GetButton("Fire");
    // Acts only when the button and the effect disagree, so holding the button does not restart
    // the breath on every step.
    if (held && !fire.isPlaying())
        fire.Play();
    else if (!held && fire.isPlaying())
        fire.Stop();
}

void MoxDragonController::MountUp(Transform& playerTran) {
    AttachBelow(playerTran);
    if (!flying)
        return;
    idle(false);
    isIdle = false;
    swim(false);
    grounded(false);
    fly(true);
    jump(false);
    FlyingParticles.Play();
}

void MoxDragonController::Dismount() {
    // FireBreath runs only while canMove is false. Detach makes it true again, so a breath still
    // burning has to be stopped here.
    fire.Stop();
    Detach();
    if (!flying)
        return;
    fly(false);
    FlyingParticles.Stop();
}

}  // namespace ew
