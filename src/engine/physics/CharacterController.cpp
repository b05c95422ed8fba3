// The controller's component side; the move itself is the physics world's.
#include "engine/physics/CharacterController.h"

#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"

namespace ew {

CollisionFlags CharacterController::Move(const Vector3& motion) {
    PhysicsWorld* world = gameObject() && scene().engine() ? PhysicsWorld::Of(&engine()) : nullptr;
    if (!world || !isActiveAndEnabled()) {
        // without a world nothing collides: the motion is simply applied
        if (gameObject() && isActiveAndEnabled()) transform().Translate(motion);
        SetMoveResult(CollisionFlags::None, Vector3(0));
        return CollisionFlags::None;
    }
    return world->MoveController(*this, motion);
}

Vector3 CharacterController::worldCenter() const { return transform().position() + center; }

}  // namespace ew
