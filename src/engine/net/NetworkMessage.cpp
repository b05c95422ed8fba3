// Message dispatch with the refusals described in NetworkMessage.h.
#include "engine/net/NetworkMessage.h"

namespace ew::net {

// Turns one packet into one handler call: it checks the size, reads the 16-bit number, runs the
// handler registered for it, and then judges the state in which the reader was left. A false
// return comes with a reason in why.
bool MessageHandlers::Dispatch(const MessageContext& context, std::span<const std::uint8_t> data,
                               const NetLimits& limits, std::string& why) const {
    if (data.size() > limits.maxMessageSize) {
        why = "message of " + std::to_string(data.size()) + " bytes exceeds the limit of " +
              std::to_string(limits.maxMessageSize);
        return false;
    }
    NetworkReader r(data, limits);
    std::uint16_t id = r.ReadUInt16();
    if (!r.ok()) {
        why = "message shorter than its number";
        return false;
    }
    auto it = handlers_.find(id);
    if (it == handlers_.end()) {
        why = "unknown message number " + std::to_string(id);
        return false;
    }
    // the handler may replace or remove itself: call a copy
    Handler handler = it->second;
    handler(context, r);
    if (!r.ok()) {
        why = "message " + std::to_string(id) + ": " + r.error();
        return false;
    }
    // A handler made by Typed skips its callback when bytes are left over but does not fail the
    // reader, so the refusal comes from here.
    if (!r.atEnd()) {
        why = "message " + std::to_string(id) + ": " + std::to_string(r.remaining()) + " bytes left unread";
        return false;
    }
    return true;
}

}  // namespace ew::net
