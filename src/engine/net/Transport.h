// The transport under the network layer: datagram connections to peers with a reliable ordered
// channel and an unreliable sequenced one, driven by Poll from the engine's frame (no threads).
// The ENet backend is the real one; tests may put another behind the same interface.
//
// Peers are named by ids the transport hands out, never reused while it lives, so an event of a
// peer that was dropped meanwhile is recognisably stale.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace ew::net {

using PeerId = std::uint32_t;

// Channel numbers as the components name them.
inline constexpr int kChannelReliable = 0;
inline constexpr int kChannelUnreliable = 1;
inline constexpr int kChannelCount = 2;

struct TransportEvent {
    enum class Type { Connected, Disconnected, Received };
    Type type = Type::Received;
    PeerId peer = 0;
    int channel = 0;
    std::vector<std::uint8_t> data;
};

class Transport {
public:
    virtual ~Transport() = default;

    // Accepts up to maxPeers connections on address:port (port 0 picks a free one; see port()).
    // False, with the reason in `error`, when the address cannot be bound (a port in use).
    virtual bool Listen(const std::string& address, std::uint16_t port, std::size_t maxPeers, std::string& error) = 0;
    // Starts connecting to address:port; the peer's Connected event follows from Poll.
    virtual bool Connect(const std::string& address, std::uint16_t port, PeerId& peer, std::string& error) = 0;
    // The port this end is bound to (after Listen), else 0.
    virtual std::uint16_t port() const = 0;

    // Queues a message; false when the peer is unknown or the message cannot be queued.
    virtual bool Send(PeerId peer, int channel, std::span<const std::uint8_t> data) = 0;
    // Ends a connection at once (no further events of it); the far end is told if it can be.
    virtual void Disconnect(PeerId peer) = 0;
    // Ends a connection politely: pending messages go first, then a Disconnected event.
    virtual void DisconnectLater(PeerId peer) = 0;
    // Appends what happened since the last call, at most maxEvents events.
    virtual void Poll(std::vector<TransportEvent>& out, std::size_t maxEvents) = 0;
    // Sends what is queued now rather than at the next Poll.
    virtual void Flush() = 0;
    // Closes every connection and the socket.
    virtual void Close() = 0;
};

// A transport on ENet. `maxPacketSize` is the largest packet ENet reassembles; larger ones it
// discards itself.
std::unique_ptr<Transport> MakeEnetTransport(std::size_t maxPacketSize);

}  // namespace ew::net
