// The base of a networked component: a component whose state the server sends to the clients
// that observe its object. A behaviour lives on an object with a NetworkIdentity and is known by
// its index among the object's behaviours (the same template on both ends gives the same order).
//
// Sending: the server serialises a behaviour when it is dirty and at least `sendInterval`
// seconds (unscaled) have passed since it last sent, on its `channel` (kChannelReliable or
// kChannelUnreliable); OnSerialize answers whether it wrote anything. A newly observing client
// gets every behaviour's initial state with the spawn, whatever its dirty flag.
// Receiving: OnDeserialize gets a reader bounded to exactly what OnSerialize wrote; it must read
// all of it, and must apply nothing when the reader has failed (the peer is then dropped).
#pragma once

#include <cstdint>
#include <limits>
#include <set>

#include "engine/net/NetworkReader.h"
#include "engine/net/NetworkWriter.h"
#include "engine/net/Transport.h"
#include "engine/scene/Component.h"

namespace ew::net {

class NetworkIdentity;

class NetworkBehaviour : public Component {
public:
    int channel = kChannelReliable;
    float sendInterval = 0.1f;

    virtual bool OnSerialize(NetworkWriter& /*writer*/, bool /*initialState*/) { return false; }
    virtual void OnDeserialize(NetworkReader& /*reader*/, bool /*initialState*/) {}

    // The server spawned the object; a client made or woke it from a spawn.
    virtual void OnStartServer() {}
    virtual void OnStartClient() {}
    // On a client, before the layer lets go of the object (the server destroyed or hid it, or
    // the connection ended).
    virtual void OnNetworkDestroy() {}
    // On the server: who may see the object. A behaviour that decides adds the connections to
    // `observers` and answers true; when none decides, every ready connection sees the object
    // from its spawn on.
    virtual bool OnRebuildObservers(std::set<PeerId>& /*observers*/, bool /*initial*/) { return false; }

    void SetDirty() { dirty_ = true; }
    void ClearDirty() { dirty_ = false; }
    bool dirty() const { return dirty_; }

    NetworkIdentity* identity() const;
    std::uint32_t netId() const;
    bool isServer() const;
    bool isClient() const;

private:
    friend class NetworkServer;
    bool dirty_ = false;
    double lastSendTime_ = -std::numeric_limits<double>::infinity();
};

}  // namespace ew::net
