// Numbered messages. A message is a type with a static number `MsgId` and Serialize/Deserialize
// that write and read its fields in one order; on the wire it is its number (16 bits) and then
// its fields, one message per transport packet. Numbers below kFirstGameMessage are the layer's
// own (spawning, destroying, state updates); a game registers handlers for its numbers.
//
// Dispatch is where outside input first lands: a message too large, too short for its number,
// of a number nobody handles, one whose fields fail to read, or one with bytes left over after
// its fields, is refused with the reason, and the caller drops the peer that sent it.
#pragma once

#include <concepts>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <unordered_map>

#include "engine/net/NetworkReader.h"
#include "engine/net/NetworkWriter.h"
#include "engine/net/Transport.h"

namespace ew::net {

inline constexpr std::uint16_t kFirstGameMessage = 100;

// The layer's own message numbers.
enum class SystemMessage : std::uint16_t { Spawn = 1, Destroy = 2, State = 3 };

template <class M>
concept NetworkMessage = requires(const M& in, M& out, NetworkWriter& w, NetworkReader& r) {
    { M::MsgId } -> std::convertible_to<std::uint16_t>;
    in.Serialize(w);
    out.Deserialize(r);
};

template <NetworkMessage M>
NetworkWriter PackMessage(const M& message) {
    NetworkWriter w;
    w.WriteUInt16(static_cast<std::uint16_t>(M::MsgId));
    message.Serialize(w);
    return w;
}

// Where a message came from while its handler runs.
struct MessageContext {
    PeerId peer = 0;
    int channel = 0;
};

class MessageHandlers {
public:
    // A handler reads the message's fields from the reader; it refuses the message by failing
    // the reader (NetworkReader::Fail).
    using Handler = std::function<void(const MessageContext&, NetworkReader&)>;

    // Replaces the handler of a number.
    void Set(std::uint16_t id, Handler handler) { handlers_[id] = std::move(handler); }
    void Remove(std::uint16_t id) { handlers_.erase(id); }
    bool Has(std::uint16_t id) const { return handlers_.count(id) != 0; }

    // A handler that reads a whole M and calls `f` only when it read cleanly.
    template <NetworkMessage M, class F>
    static Handler Typed(F f) {
        return [f = std::move(f)](const MessageContext& context, NetworkReader& r) {
            M message{};
            message.Deserialize(r);
            if (r.ok() && r.atEnd())
                f(context, message);
        };
    }

    // False, with the reason in `why`, when the message is refused.
    bool Dispatch(const MessageContext& context, std::span<const std::uint8_t> data, const NetLimits& limits,
                  std::string& why) const;

private:
    std::unordered_map<std::uint16_t, Handler> handlers_;
};

}  // namespace ew::net
