// The network identity of a scene object: the id the server gave it, what a client needs to make
// it (the template path `assetId`, or the `sceneId` of an object both scenes already hold), the
// client connection that owns it, and on the server the connections that observe it.
//
// On a client, an object the server removes is let go of this way: a spawned one is destroyed,
// a scene object (sceneId set) is only deactivated, so the level's object stays in place for a
// later spawn with the same scene id; its components' OnDestroy does not run then.
#pragma once

#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/net/Transport.h"
#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"

namespace ew::net {

class NetworkBehaviour;
class NetworkClient;
class NetworkServer;

class NetworkIdentity : public Component {
public:
    std::uint32_t sceneId = 0;  // nonzero: an object placed in the scene on both ends
    std::string assetId;        // template path a client instantiates (objects with no sceneId)

    std::uint32_t netId() const { return netId_; }
    bool isServer() const { return server_ != nullptr && netId_ != 0; }
    bool isClient() const { return client_ != nullptr && netId_ != 0; }
    // On the server: the connection that owns the object, if any.
    std::optional<PeerId> connectionToClient;
    // On a client: the server said this client owns the object.
    bool hasAuthority() const { return hasAuthority_; }
    const std::set<PeerId>& observers() const { return observers_; }
    NetworkServer* server() const { return server_; }
    NetworkClient* client() const { return client_; }

    // The networked behaviours of the object in index order (fixed when it is spawned); a
    // behaviour destroyed since reads as null and keeps its index.
    const std::vector<Handle<NetworkBehaviour>>& behaviours() const { return behaviours_; }

    void OnDestroy() override;

private:
    friend class NetworkServer;
    friend class NetworkClient;
    void CollectBehaviours();

    std::uint32_t netId_ = 0;
    NetworkServer* server_ = nullptr;
    NetworkClient* client_ = nullptr;
    bool hasAuthority_ = false;
    std::set<PeerId> observers_;
    std::vector<Handle<NetworkBehaviour>> behaviours_;
};

}  // namespace ew::net
