// The shared clock and its per-engine offset.
#include "netgame/NetworkTime.h"

#include "engine/scene/Engine.h"
#include "engine/scene/Services.h"

namespace netgame {

namespace {
struct ClockOffset {
    float seconds = 0;
};
}  // namespace

float NetworkTime::offset() {
    return ew::Services::Current().Get<ClockOffset>().seconds;
}

void NetworkTime::SetOffset(float seconds) {
    ew::Services::Current().Get<ClockOffset>().seconds = seconds;
}

float NetworkTime::time() {
    return static_cast<float>(ew::Time::time()) + offset();
}

bool NetworkTime::OnSerialize(ew::net::NetworkWriter& writer, bool /*initialState*/) {
    writer.WriteFloat(static_cast<float>(engine().time()));
    return true;
}

void NetworkTime::OnDeserialize(ew::net::NetworkReader& reader, bool /*initialState*/) {
    float serverTime = reader.ReadFloat();
    if (reader.ok())
        ew::Services::Of(*this).Get<ClockOffset>().seconds = serverTime - static_cast<float>(engine().time());
}

void NetworkTime::Update() {
    // the send interval paces it; being dirty only says there is always something to send
    if (isServer())
        SetDirty();
}

}  // namespace netgame
