// The server role of an engine: listens on a port, accepts client connections, dispatches their
// numbered messages to handlers, spawns networked objects on the clients that observe them, and
// sends the behaviours' dirty state. It is a service of its engine (Services), so a server and a
// client engine live side by side in one process:
//
//     auto& server = engine.services().Emplace<ew::net::NetworkServer>(engine);
//     server.Listen("127.0.0.1", 0);  // 0: a free port, see port()
//
// It runs at the start of each of its engine's frames: first what arrived (connections,
// messages), then the state that became dirty during the previous frame, then a flush.
// A peer whose message is refused (see NetworkMessage.h) or that floods is dropped with a
// warning naming the reason; nothing a peer sends can reach game code half-read.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/net/NetworkMessage.h"
#include "engine/net/NetworkReader.h"
#include "engine/net/Transport.h"
#include "engine/scene/Handle.h"

namespace ew {
class Engine;
class GameObject;
}  // namespace ew

namespace ew::net {

class FloodGate;
class NetworkIdentity;

class NetworkServer {
public:
    // `transport` null: ENet.
    explicit NetworkServer(Engine& engine, NetLimits limits = {}, std::unique_ptr<Transport> transport = nullptr);
    ~NetworkServer();
    NetworkServer(const NetworkServer&) = delete;
    NetworkServer& operator=(const NetworkServer&) = delete;

    // The server of an engine, if it has one (listening or not).
    static NetworkServer* Of(Engine& engine);

    // False with a warning when the address cannot be bound; port 0 picks a free port.
    bool Listen(const std::string& address, std::uint16_t port, std::size_t maxConnections = 32);
    void Stop();
    bool active() const { return listening_; }
    std::uint16_t port() const;
    const std::string& lastError() const { return lastError_; }
    const NetLimits& limits() const { return limits_; }
    Engine& engine() const { return engine_; }

    // Connections in the order they came.
    std::vector<PeerId> connections() const;
    bool IsConnected(PeerId peer) const { return connections_.count(peer) != 0; }
    // Drops a connection at once, with a warning naming the reason.
    void Drop(PeerId peer, const std::string& reason);
    // Ends a connection after what is queued for it has gone.
    void Disconnect(PeerId peer);
    std::function<void(PeerId)> onConnected;
    std::function<void(PeerId)> onDisconnected;

    // Game messages (numbers from kFirstGameMessage).
    template <NetworkMessage M, class F>
    void RegisterHandler(F handler) {
        static_assert(M::MsgId >= kFirstGameMessage, "numbers below kFirstGameMessage are the layer's");
        handlers_.Set(M::MsgId,
                      MessageHandlers::Typed<M>(
                          [handler = std::move(handler)](const MessageContext& c, const M& m) { handler(c.peer, m); }));
    }
    template <NetworkMessage M>
    void UnregisterHandler() {
        handlers_.Remove(M::MsgId);
    }
    template <NetworkMessage M>
    bool Send(PeerId peer, const M& message, int channel = kChannelReliable) {
        return SendBytes(peer, channel, PackMessage(message).span());
    }
    template <NetworkMessage M>
    void SendToAll(const M& message, int channel = kChannelReliable) {
        NetworkWriter w = PackMessage(message);
        for (PeerId p : connections())
            SendBytes(p, channel, w.span());
    }
    bool SendBytes(PeerId peer, int channel, std::span<const std::uint8_t> data);

    // Networked objects. Spawn gives the object (which needs a NetworkIdentity) its id and shows
    // it to its observers; `owner` becomes its connectionToClient.
    bool Spawn(GameObject* object, std::optional<PeerId> owner = std::nullopt);
    // Removes the object from every client, then destroys it here.
    void Destroy(GameObject* object);
    NetworkIdentity* Find(std::uint32_t netId) const;
    std::size_t spawnedCount() const { return spawned_.size(); }
    // Asks the object's behaviours who sees it now and spawns or removes it on the clients that
    // came or went (see NetworkBehaviour::OnRebuildObservers).
    void RebuildObservers(NetworkIdentity& identity, bool initial);

    // The identity of a destroyed object tells the server here.
    void OnIdentityDestroyed(NetworkIdentity& identity);

    // One frame's work; the engine's frame-start hook calls it.
    void Update();

private:
    struct Connection;

    void OnConnected(PeerId peer);
    void RemoveConnection(PeerId peer);
    void ApplyObservers(NetworkIdentity& identity, std::set<PeerId> next);
    bool AskObservers(NetworkIdentity& identity, bool initial, std::set<PeerId>& out);
    void SendSpawn(NetworkIdentity& identity, PeerId peer);
    void SendDestroy(NetworkIdentity& identity, PeerId peer);
    void SendDirtyState();
    void Unspawn(NetworkIdentity& identity);

    Engine& engine_;
    NetLimits limits_;
    std::unique_ptr<Transport> transport_;
    MessageHandlers handlers_;
    std::map<PeerId, std::unique_ptr<Connection>> connections_;
    std::map<std::uint32_t, Handle<NetworkIdentity>> spawned_;
    std::vector<TransportEvent> events_;
    std::uint32_t nextNetId_ = 1;
    int hookId_ = 0;
    bool listening_ = false;
    std::string lastError_;
};

}  // namespace ew::net
