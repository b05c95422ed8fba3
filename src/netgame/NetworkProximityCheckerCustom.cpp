// Visibility by a physics overlap around the object.
#include "netgame/NetworkProximityCheckerCustom.h"

#include <vector>

#include "engine/net/NetworkIdentity.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/Collider.h"
#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"

namespace netgame {

// Returning true makes the collected set the answer, even when it is empty; false leaves the
// decision to the layer.
bool NetworkProximityCheckerCustom::OnRebuildObservers(std::set<ew::net::PeerId>& observers, bool /*initial*/) {
    ew::net::NetworkIdentity* self = identity();
    // Tested before checkMethod, so hiding works with any method value. An object without a client
    // connection adds nobody.
    if (forceHidden) {
        if (self && self->connectionToClient)
            observers.insert(*self->connectionToClient);
        return true;
    }
    std::vector<ew::Collider*> found;
    switch (checkMethod) {
        case CheckMethod::Physics3D:
            // Without a physics world the list stays empty and the answer is still true.
            if (ew::PhysicsWorld* world = ew::PhysicsWorld::Of(&engine()))
                found = world->OverlapSphere(transform().position(), visRange);
            break;
        case CheckMethod::Physics2D:
            break;  // no 2-D colliders exist in this engine
        default:
            return false;
    }
    for (ew::Collider* c : found) {
        // A collider may sit on a child object, so the identity is looked for up the parents.
        // Several colliders of one player add one entry, as observers is a set.
        auto* owner = c->gameObject()->GetComponentInParent<ew::net::NetworkIdentity>();
        if (owner && owner->connectionToClient)
            observers.insert(*owner->connectionToClient);
    }
    return true;
}

}  // namespace netgame
