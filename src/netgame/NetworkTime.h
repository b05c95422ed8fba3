// The shared clock. The server sends its game time (every 60 s, and with every spawn); a client
// keeps the difference to its own game time in `offset`, so NetworkTime::time() reads the
// server's clock on every client. `offset` belongs to the engine (a service), not the process,
// so a server and a client engine in one process each have their own.
#pragma once

#include "engine/net/NetworkBehaviour.h"

namespace netgame {

class NetworkTime : public ew::net::NetworkBehaviour {
public:
    NetworkTime() { sendInterval = 60.0f; }

    // The engine's clock offset in seconds (the current engine's).
    static float offset();
    static void SetOffset(float seconds);
    // The local game time plus the offset.
    static float time();

    bool OnSerialize(ew::net::NetworkWriter& writer, bool initialState) override;
    void OnDeserialize(ew::net::NetworkReader& reader, bool initialState) override;
    void Update() override;
};

}  // namespace netgame
