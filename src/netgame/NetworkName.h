// Replicates an object's name: the server writes it, a client renames its copy. It goes on the
// unreliable channel and always reports a change, so the server keeps sending it every send
// interval and a lost datagram is made good by the next one.
#pragma once

#include "engine/net/NetworkBehaviour.h"

namespace netgame {

class NetworkName : public ew::net::NetworkBehaviour {
public:
    NetworkName() { channel = ew::net::kChannelUnreliable; }

    bool OnSerialize(ew::net::NetworkWriter& writer, bool initialState) override;
    void OnDeserialize(ew::net::NetworkReader& reader, bool initialState) override;
    void Update() override;
};

}  // namespace netgame
