// Replicates an object's position. On the server, Tick compares the position with the one last
// sent every `tickRate` seconds of game time and marks the state changed only when it moved, so
// a still object sends nothing; a client moves its copy to each position it receives.
#pragma once

#include "engine/core/Routine.h"
#include "engine/math/MathUtil.h"
#include "engine/net/NetworkBehaviour.h"

namespace ew {
class Transform;
}

namespace netgame {

class NetworkPosition : public ew::net::NetworkBehaviour {
public:
    float tickRate = 0.1f;
    ew::Vector3 last{0, 0, 0};  // the position last sent
    ew::Transform* tr = nullptr;

    void Awake() override;
    void OnStartServer() override;
    void Tick();

    bool OnSerialize(ew::net::NetworkWriter& writer, bool initialState) override;
    void OnDeserialize(ew::net::NetworkReader& reader, bool initialState) override;

private:
    ew::Routine TickEvery();
};

}  // namespace netgame
