// The replicated name.
#include "netgame/NetworkName.h"

#include "engine/scene/GameObject.h"

namespace netgame {

bool NetworkName::OnSerialize(ew::net::NetworkWriter& writer, bool /*initialState*/) {
    writer.WriteString(gameObject()->name);
    return true;
}

void NetworkName::OnDeserialize(ew::net::NetworkReader& reader, bool /*initialState*/) {
    std::string name = reader.ReadString();
    // The name is assigned only after the reader proves good, so a failed read keeps the old one.
    if (reader.ok())
        gameObject()->name = std::move(name);
}

// Marking every frame is cheap: it sends nothing by itself.
void NetworkName::Update() {
    if (isServer())
        SetDirty();
}

}  // namespace netgame
