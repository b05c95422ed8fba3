// The client role of an engine: one connection to a server, its numbered messages, and the
// networked objects the server shows this client (made from their template, or woken from the
// scene by scene id, then kept in step with the server's state). A service of its engine, like
// NetworkServer, and run at the start of each of its engine's frames.
//
// What the server sends is checked as strictly as what clients send the server: an unknown
// message number, template, scene id or network id, a count that does not match the object's
// behaviours, a behaviour that leaves bytes of its state unread or fails to read them, and a
// flood all drop the connection with a warning. One exception: state arriving on the unreliable
// channel for an object this client does not hold is ignored, since it may rightly overtake the
// spawn or trail the removal of its object.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/net/NetworkMessage.h"
#include "engine/net/NetworkReader.h"
#include "engine/net/Transport.h"
#include "engine/scene/Handle.h"

namespace ew {
class Engine;
}

namespace ew::net {

class FloodGate;
class NetworkIdentity;

class NetworkClient {
public:
    enum class State { Disconnected, Connecting, Connected };

    explicit NetworkClient(Engine& engine, NetLimits limits = {}, std::unique_ptr<Transport> transport = nullptr);
    ~NetworkClient();
    NetworkClient(const NetworkClient&) = delete;
    NetworkClient& operator=(const NetworkClient&) = delete;

    static NetworkClient* Of(Engine& engine);

    // Starts connecting (numeric address); onConnected follows from a later frame.
    bool Connect(const std::string& address, std::uint16_t port);
    // Leaves the server politely; the connection ends in a later frame.
    void Disconnect();
    State state() const { return state_; }
    bool isConnected() const { return state_ == State::Connected; }
    const std::string& lastError() const { return lastError_; }
    const NetLimits& limits() const { return limits_; }
    std::function<void()> onConnected;
    std::function<void()> onDisconnected;

    template <NetworkMessage M, class F>
    void RegisterHandler(F handler) {
        static_assert(M::MsgId >= kFirstGameMessage, "numbers below kFirstGameMessage are the layer's");
        handlers_.Set(M::MsgId, MessageHandlers::Typed<M>(
                                    [handler = std::move(handler)](const MessageContext&, const M& m) { handler(m); }));
    }
    template <NetworkMessage M>
    void UnregisterHandler() {
        handlers_.Remove(M::MsgId);
    }
    template <NetworkMessage M>
    bool Send(const M& message, int channel = kChannelReliable) {
        return SendBytes(channel, PackMessage(message).span());
    }
    // Raw bytes to the server (tests of what a server refuses use it).
    bool SendBytes(int channel, std::span<const std::uint8_t> data);

    NetworkIdentity* Find(std::uint32_t netId) const;
    std::size_t spawnedCount() const { return objects_.size(); }

    // Drops the connection with a warning naming the reason.
    void Drop(const std::string& reason);
    void OnIdentityDestroyed(NetworkIdentity& identity);

    // One frame's work; the engine's frame-start hook calls it.
    void Update();

private:
    void OnSpawn(NetworkReader& r);
    void OnDestroyMessage(NetworkReader& r);
    void OnState(NetworkReader& r, int channel);
    void LetGo(NetworkIdentity& identity);
    void LetGoOfAll();
    void Closed();

    Engine& engine_;
    NetLimits limits_;
    std::unique_ptr<Transport> transport_;
    std::unique_ptr<FloodGate> gate_;
    MessageHandlers handlers_;
    std::map<std::uint32_t, Handle<NetworkIdentity>> objects_;
    std::set<std::uint32_t> destroyedHere_;  // objects game code destroyed on this client
    std::vector<TransportEvent> events_;
    PeerId server_ = 0;
    State state_ = State::Disconnected;
    int hookId_ = 0;
    std::string lastError_;
};

}  // namespace ew::net
