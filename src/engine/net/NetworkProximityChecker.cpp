// Visibility by distance to the connections' own objects.
#include "engine/net/NetworkProximityChecker.h"

#include "engine/net/NetworkIdentity.h"
#include "engine/net/NetworkServer.h"
#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"

namespace ew::net {

// Adds to the observer set the owner of each server-side identity in range, and repeats this on a
// timer. Update asks the server to rebuild, and the server calls back into OnRebuildObservers. The
// return value tells the server whether this component has decided: true with an empty set means
// that nobody sees the object.
bool NetworkProximityChecker::OnRebuildObservers(std::set<PeerId>& observers, bool /*initial*/) {
    NetworkIdentity* self = identity();
    if (!self)
        return false;
    if (forceHidden) {
        if (self->connectionToClient)
            observers.insert(*self->connectionToClient);
        return true;
    }
    NetworkServer* server = self->server();
    if (!server)
        return true;
    const Vector3 here = transform().position();
    for (NetworkIdentity* other : scene().FindObjectsOfType<NetworkIdentity>()) {
        if (!other->isServer() || !other->connectionToClient)
            continue;
        Vector3 d = other->gameObject()->transform().position() - here;
        if (checkMethod == CheckMethod::Physics2D)
            d.z = 0;
        // Squares are compared, and the edge counts as inside: with visRange 10, an offset of (6,
        // 8, 0) gives 100 and is still seen.
        if (glm::dot(d, d) <= visRange * visRange)
            observers.insert(*other->connectionToClient);
    }
    return true;
}

void NetworkProximityChecker::Update() {
    NetworkIdentity* self = identity();
    if (!self || !self->isServer())
        return;
    double now = engine().time();
    if (now < nextRebuild_)
        return;
    nextRebuild_ = now + visUpdateInterval;
    self->server()->RebuildObservers(*self, false);
}

}  // namespace ew::net
