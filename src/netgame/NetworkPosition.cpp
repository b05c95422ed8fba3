// The replicated position.
#include "netgame/NetworkPosition.h"

#include "engine/core/Log.h"
#include "engine/net/NetworkServer.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Transform.h"

namespace netgame {

namespace {
// Positions closer than this count as equal (a squared distance), so float noise sends nothing.
constexpr float kSameSquared = 1e-10f;
}  // namespace

void NetworkPosition::Awake() {
    // Tick and both serialize methods use this pointer without a null check, so Awake has to run
    // before them.
    tr = &transform();
}

void NetworkPosition::OnStartServer() {
    StartRoutine(TickEvery());
}

ew::Routine NetworkPosition::TickEvery() {
    for (;;) {
        // The wait comes first, so the first comparison happens one tickRate after the server
        // starts. The field is read again on each pass, so a new value counts from the next wait.
        co_await ew::Seconds{tickRate};
        Tick();
    }
}

void NetworkPosition::Tick() {
    ew::net::NetworkServer* server = ew::net::NetworkServer::Of(engine());
    if (!server || !server->active()) {
        ew::Log::Warning("[Server] function 'NetworkPosition::Tick()' called on client");
        return;
    }
    ew::Vector3 now = tr->position();
    ew::Vector3 d = now - last;
    if (glm::dot(d, d) >= kSameSquared) {
        SetDirty();
        // Moves only together with the mark, so slow drift adds up: steps of 0.000004 stay below
        // the 0.00001 limit twice and pass it on the third tick.
        last = now;
    } else {
        ClearDirty();
    }
}

bool NetworkPosition::OnSerialize(ew::net::NetworkWriter& writer, bool /*initialState*/) {
    writer.WriteVector3(tr->position());
    return true;
}

void NetworkPosition::OnDeserialize(ew::net::NetworkReader& reader, bool /*initialState*/) {
    ew::Vector3 p = reader.ReadVector3();
    if (reader.ok())
        tr->SetPosition(p);
}

}  // namespace netgame
