// Network identities and the behaviours' view of them.
#include "engine/net/NetworkIdentity.h"

#include "engine/net/NetworkBehaviour.h"
#include "engine/net/NetworkClient.h"
#include "engine/net/NetworkServer.h"
#include "engine/scene/GameObject.h"

namespace ew::net {

// Builds the index-ordered behaviour list that spawning relies on, and reports an object's
// destruction to the server or client that holds it. The NetworkBehaviour accessors look the
// identity up on each call and answer 0 or false when the object has none.
void NetworkIdentity::CollectBehaviours() {
    behaviours_.clear();
    for (NetworkBehaviour* b : gameObject()->GetComponents<NetworkBehaviour>())
        behaviours_.push_back(b->handle<NetworkBehaviour>());
}

void NetworkIdentity::OnDestroy() {
    if (server_)
        server_->OnIdentityDestroyed(*this);
    if (client_)
        client_->OnIdentityDestroyed(*this);
    // Reset only after the calls above: NetworkClient::OnIdentityDestroyed needs client_ and
    // netId_ to find its entry.
    server_ = nullptr;
    client_ = nullptr;
    netId_ = 0;
    behaviours_.clear();
}

NetworkIdentity* NetworkBehaviour::identity() const {
    return GetComponent<NetworkIdentity>();
}

std::uint32_t NetworkBehaviour::netId() const {
    NetworkIdentity* id = identity();
    return id ? id->netId() : 0;
}

bool NetworkBehaviour::isServer() const {
    NetworkIdentity* id = identity();
    return id && id->isServer();
}

bool NetworkBehaviour::isClient() const {
    NetworkIdentity* id = identity();
    return id && id->isClient();
}

}  // namespace ew::net
