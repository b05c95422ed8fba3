// The pony's physics step, its riding and its hearts.
#include "creatures/MoxPonyController.h"

#include "engine/anim/Animator.h"
#include "engine/physics/CharacterController.h"
#include "engine/scene/GameObject.h"

namespace ew {

MoxPonyController::MoxPonyController() {
    // Shorter walks than the dragon's: StartWalk draws between 2 and 20 units.
    minWalk = 2;
    maxWalk = 20;
    mountOffset = Vector3(0, -1.95f, 0.62f);
}

void MoxPonyController::OnUpdate(float deltaTime) {
    FrameStep(deltaTime);
}

void MoxPonyController::OnFixedUpdate(float fixedDeltaTime) {
    // In all these cases the pony is not moved, its poop time does not advance and moveDir keeps
    // its last value. FrameStep still runs from OnUpdate.
    if (!controller || NothingBelow() || !canMove || Chatting)
        return;
    const float dt = fixedDeltaTime;
    const float forward = WalkChoice(dt);  // turns first: the direction is the one after the turn
    const Vector3 dir = transform().forward() * forward;
    moveDir.x = dir.x * walkSpeed;
    moveDir.z = dir.z * walkSpeed;
    if (controller->isGrounded()) {
        moveDir.y = -stickToGroundForce;
        if (jumpRequest) {
            jumpRequest = false;
            jumping = true;
            moveDir.y = jumpSpeed;
            ++jumps;
        }
    } else {
        moveDir += Gravity() * gravityMultiplier * dt;
    }
    // Clears only the sinking speed. The pony goes on walking at this height, since x and z are
    // untouched.
    if (moveDir.y < 0 && transform().position().y <= kLowestHeight)
        moveDir.y = 0;
    // The flags are kept for PushesOnContact, which refuses to push when this move touched only
    // the ground.
    collisionFlags = controller->Move(moveDir * dt);
    const Vector3 now = transform().position();
    didMove = glm::distance(prevPos, now) >= 0.01f;
    prevPos = now;
    Poop(dt);
}

void MoxPonyController::MountUp(Transform& playerTran) {
    AttachBelow(playerTran);
    if (!flying)
        return;
    // Switches the model between its walk and fly states, see MakePonyController.
    if (ponyAnim)
        ponyAnim->SetBool("Flying", true);
    FlyingParticles.Play();
}

void MoxPonyController::Dismount() {
    Detach();
    if (!flying)
        return;
    if (ponyAnim)
        ponyAnim->SetBool("Flying", false);
    FlyingParticles.Stop();
}

void MoxPonyController::ReachedMaxHappiness() {
    // The record can report full happiness again while hearts are still in the air; clearing first
    // starts the burst afresh.
    heartParticles.Clear();
    heartParticles.Play();
}

}  // namespace ew
