// On a client, the network layer only deactivates a scene object the server removes, so its
// components never run OnDestroy there. With this component the object is destroyed for real
// instead, at the end of that frame: every component runs its OnDestroy, once. (A spawned
// object is destroyed by the layer anyway; there the fix changes nothing.) A scene object
// destroyed this way is gone from that client for good. It sends and receives no state.
#pragma once

#include "engine/net/NetworkBehaviour.h"

namespace netgame {

class NetworkDestroyFix : public ew::net::NetworkBehaviour {
public:
    NetworkDestroyFix() { sendInterval = 9999.0f; }

    void OnNetworkDestroy() override;
};

}  // namespace netgame
