// The server role: connections, dispatch, spawning, observers and state sending.
//
// Spawn message: netId (packed), sceneId (packed), assetId (text), position (3-vector),
// rotation (w, x, y, z floats), whether the receiver owns the object (boolean), the number of
// behaviours (packed), then one block per behaviour with its initial state.
// State message: netId (packed), the number of entries (packed), then per entry the behaviour's
// index (packed) and a block with what it serialised. One per object and channel.
// Destroy message: netId (packed).
#include "engine/net/NetworkServer.h"

#include "engine/core/Log.h"
#include "engine/net/NetworkBehaviour.h"
#include "engine/net/NetworkIdentity.h"
#include "engine/net/private/FloodGate.h"
#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"

namespace ew::net {

namespace {
// ENet reassembles packets up to this many times the layer's own limit, so an oversized message
// still reaches the dispatcher and gets its sender dropped; beyond that ENet discards it.
constexpr std::size_t kTransportSizeFactor = 4;
// Handed to Poll as the bound on one frame's batch. It covers all peers together, while the gate
// in Connection counts for one peer.
constexpr std::size_t kMaxEventsPerFrame = 100000;
}  // namespace

// Per-peer state. OnConnected makes a new one, so a peer's message count starts afresh with its
// connection.
struct NetworkServer::Connection {
    FloodGate gate;
};

NetworkServer::NetworkServer(Engine& engine, NetLimits limits, std::unique_ptr<Transport> transport)
    : engine_(engine), limits_(limits), transport_(std::move(transport)) {
    if (!transport_)
        transport_ = MakeEnetTransport(limits_.maxMessageSize * kTransportSizeFactor);
    // The hook captures this, so the destructor has to remove it before the server goes away.
    hookId_ = engine_.AddFrameStartHook([this] { Update(); });
}

NetworkServer::~NetworkServer() {
    engine_.RemoveFrameStartHook(hookId_);
    Stop();
}

NetworkServer* NetworkServer::Of(Engine& engine) {
    return engine.services().Find<NetworkServer>();
}

bool NetworkServer::Listen(const std::string& address, std::uint16_t port, std::size_t maxConnections) {
    // Stop also forgets spawned objects, even those spawned before the first Listen, so they have
    // to be spawned after this call.
    Stop();
    if (!transport_->Listen(address, port, maxConnections, lastError_)) {
        Log::Warning("NetworkServer: " + lastError_);
        return false;
    }
    lastError_.clear();
    listening_ = true;
    return true;
}

// Returns the identities to their unspawned state and forgets the connections, without sending
// destroy messages or calling onDisconnected. The game objects themselves live on, and nextNetId_
// keeps counting, so ids are not reused after a restart.
void NetworkServer::Stop() {
    for (auto& [netId, handle] : spawned_) {
        if (NetworkIdentity* id = handle.Get()) {
            id->server_ = nullptr;
            id->netId_ = 0;
            id->observers_.clear();
        }
    }
    spawned_.clear();
    connections_.clear();
    if (listening_)
        transport_->Close();
    listening_ = false;
}

std::uint16_t NetworkServer::port() const {
    return listening_ ? transport_->port() : 0;
}

std::vector<PeerId> NetworkServer::connections() const {
    // A copy, so a caller such as SendToAll can go on looping when the connections change
    // meanwhile.
    std::vector<PeerId> out;
    for (const auto& [peer, c] : connections_)
        out.push_back(peer);
    return out;
}

bool NetworkServer::SendBytes(PeerId peer, int channel, std::span<const std::uint8_t> data) {
    if (!IsConnected(peer))
        return false;
    return transport_->Send(peer, channel, data);
}

void NetworkServer::Drop(PeerId peer, const std::string& reason) {
    if (!IsConnected(peer))
        return;
    Log::Warning("NetworkServer: dropping connection " + std::to_string(peer) + ": " + reason);
    transport_->Disconnect(peer);
    // Removed at once, without waiting for the transport's event, so later messages from this peer
    // in the same batch find no connection and are ignored.
    RemoveConnection(peer);
}

// Unlike Drop, this leaves the entry in connections_. The peer counts as connected, and its
// messages are still dispatched, until the transport reports the disconnection.
void NetworkServer::Disconnect(PeerId peer) {
    if (IsConnected(peer))
        transport_->DisconnectLater(peer);
}

void NetworkServer::Update() {
    if (!listening_)
        return;
    events_.clear();
    transport_->Poll(events_, kMaxEventsPerFrame);
    const double now = engine_.unscaledTime();
    for (TransportEvent& ev : events_) {
        if (!listening_)
            break;  // a handler stopped the server
        switch (ev.type) {
            case TransportEvent::Type::Connected:
                OnConnected(ev.peer);
                break;
            case TransportEvent::Type::Disconnected:
                RemoveConnection(ev.peer);
                break;
            case TransportEvent::Type::Received: {
                auto it = connections_.find(ev.peer);
                if (it == connections_.end())
                    break;  // dropped earlier in this batch
                // The gate comes before Dispatch, so a message above the rate is never decoded.
                if (!it->second->gate.Admit(now, limits_.maxMessagesPerSecond)) {
                    Drop(ev.peer,
                         "more than " + std::to_string(limits_.maxMessagesPerSecond) + " messages in a second");
                    break;
                }
                std::string why;
                if (!handlers_.Dispatch({ev.peer, ev.channel}, ev.data, limits_, why))
                    Drop(ev.peer, why);
                break;
            }
        }
    }
    // Checked again because the handler of the last event may have stopped the server after the
    // check in the loop.
    if (!listening_)
        return;
    // Sent after the handlers have run, so state they made dirty can leave in this same frame.
    SendDirtyState();
    transport_->Flush();
}

void NetworkServer::OnConnected(PeerId peer) {
    // Registered before the callback, so that onConnected can already send to the peer or drop it.
    connections_[peer] = std::make_unique<Connection>();
    if (onConnected)
        onConnected(peer);
    if (!IsConnected(peer))
        return;  // refused by the callback
    // show the new connection what it may see
    std::vector<Handle<NetworkIdentity>> all;
    // Handles are copied first because OnRebuildObservers is game code and may spawn or destroy
    // objects, which would change spawned_ under the loop.
    for (auto& [netId, h] : spawned_)
        all.push_back(h);
    for (auto& h : all) {
        NetworkIdentity* id = h.Get();
        if (!id || !id->isServer())
            continue;
        std::set<PeerId> next;
        if (AskObservers(*id, false, next)) {
            ApplyObservers(*id, std::move(next));
        } else {
            // No behaviour decided, so the present observers stay and the newcomer joins: {1, 2}
            // and peer 3 give {1, 2, 3}, and only 3 is sent a spawn message.
            next = id->observers_;
            next.insert(peer);
            ApplyObservers(*id, std::move(next));
        }
    }
}

void NetworkServer::RemoveConnection(PeerId peer) {
    // The erase doubles as a guard: when a Disconnected event follows a Drop, nothing is found and
    // onDisconnected is not called a second time.
    if (connections_.erase(peer) == 0)
        return;
    for (auto& [netId, h] : spawned_) {
        if (NetworkIdentity* id = h.Get()) {
            id->observers_.erase(peer);
            // The object stays spawned but loses its owner, so it no longer counts as a viewer in
            // the proximity check.
            if (id->connectionToClient == peer)
                id->connectionToClient.reset();
        }
    }
    if (onDisconnected)
        onDisconnected(peer);
}

bool NetworkServer::Spawn(GameObject* object, std::optional<PeerId> owner) {
    if (!object)
        return false;
    auto* id = object->GetComponent<NetworkIdentity>();
    if (!id) {
        Log::Warning("NetworkServer: cannot spawn " + object->name + ": it has no NetworkIdentity");
        return false;
    }
    // Spawning twice succeeds without effect; in particular, a different owner passed the second
    // time is not applied.
    if (id->isServer())
        return true;
    if (id->sceneId == 0 && id->assetId.empty()) {
        Log::Warning("NetworkServer: cannot spawn " + object->name + ": it has neither a scene id nor an asset id");
        return false;
    }
    // State messages name a behaviour by its index in this list, so the order has to stay the same
    // while the object is spawned.
    id->CollectBehaviours();
    if (id->behaviours_.size() > limits_.maxBehavioursPerObject) {
        Log::Warning("NetworkServer: cannot spawn " + object->name +
                     ": more networked behaviours than a client accepts");
        return false;
    }
    // Ids start at 1, which leaves 0 to mean "not spawned".
    id->netId_ = nextNetId_++;
    id->server_ = this;
    id->connectionToClient = owner;
    // Entered before OnStartServer runs, so those callbacks can already find the object by its id.
    // What they set is part of the first spawn message, which goes out afterwards.
    spawned_[id->netId_] = id->handle<NetworkIdentity>();
    for (auto& b : id->behaviours_)
        if (NetworkBehaviour* nb = b.Get())
            nb->OnStartServer();
    // An OnStartServer may have unspawned the object again, and then there is nothing to show.
    if (id->isServer())
        RebuildObservers(*id, true);
    return true;
}

void NetworkServer::Destroy(GameObject* object) {
    if (!object)
        return;
    // Unspawning first sends the destroy messages while the identity still exists. It also clears
    // netId_, so a later OnIdentityDestroyed does nothing.
    if (auto* id = object->GetComponent<NetworkIdentity>(); id && id->server_ == this)
        Unspawn(*id);
    object->scene().Destroy(object);
}

NetworkIdentity* NetworkServer::Find(std::uint32_t netId) const {
    auto it = spawned_.find(netId);
    // Null both for an unknown id and for an entry whose object is gone but has not yet been swept
    // out by SendDirtyState.
    return it == spawned_.end() ? nullptr : it->second.Get();
}

void NetworkServer::OnIdentityDestroyed(NetworkIdentity& identity) {
    Unspawn(identity);
}

void NetworkServer::Unspawn(NetworkIdentity& identity) {
    if (identity.server_ != this || identity.netId_ == 0)
        return;
    // Sent before the fields are cleared, because SendDestroy writes netId_.
    for (PeerId p : identity.observers_)
        SendDestroy(identity, p);
    spawned_.erase(identity.netId_);
    identity.observers_.clear();
    identity.netId_ = 0;
    identity.server_ = nullptr;
}

bool NetworkServer::AskObservers(NetworkIdentity& identity, bool initial, std::set<PeerId>& out) {
    bool decided = false;
    // The loop does not stop at the first behaviour that decides, so the result is a union: {1, 2}
    // from one and {2, 5} from another give {1, 2, 5}.
    for (auto& b : identity.behaviours_) {
        NetworkBehaviour* nb = b.Get();
        if (nb && nb->OnRebuildObservers(out, initial))
            decided = true;
    }
    return decided;
}

void NetworkServer::RebuildObservers(NetworkIdentity& identity, bool initial) {
    if (identity.server_ != this || identity.netId_ == 0)
        return;
    std::set<PeerId> next;
    if (!AskObservers(identity, initial, next)) {
        if (!initial)
            return;  // nobody decides: who saw it keeps seeing it
        // On the first build, an object without a deciding behaviour is shown to every connection.
        for (const auto& [peer, c] : connections_)
            next.insert(peer);
    }
    ApplyObservers(identity, std::move(next));
}

// Sends only the difference: going from {1, 2} to {2, 3}, peer 1 gets a destroy, peer 3 a spawn
// and peer 2 nothing.
void NetworkServer::ApplyObservers(NetworkIdentity& identity, std::set<PeerId> next) {
    // Behaviours may name peers that are not connected, such as an owner who has left; kept here,
    // they would count as observers without having received a spawn.
    std::erase_if(next, [this](PeerId p) { return !IsConnected(p); });
    for (PeerId p : identity.observers_)
        if (!next.count(p))
            SendDestroy(identity, p);
    for (PeerId p : next)
        if (!identity.observers_.count(p))
            SendSpawn(identity, p);
    // Stored last, since both loops compare against the old set.
    identity.observers_ = std::move(next);
}

// Built anew for each receiver, because the ownership flag depends on the peer. The order of the
// writes is the wire format.
void NetworkServer::SendSpawn(NetworkIdentity& identity, PeerId peer) {
    NetworkWriter w;
    w.WriteUInt16(static_cast<std::uint16_t>(SystemMessage::Spawn));
    w.WritePackedUInt32(identity.netId_);
    w.WritePackedUInt32(identity.sceneId);
    // A scene id takes precedence over the asset id. The text field is still written, empty, so
    // that the fields after it keep their place.
    w.WriteString(identity.sceneId ? std::string_view{} : std::string_view{identity.assetId});
    Transform& t = identity.gameObject()->transform();
    w.WriteVector3(t.position());
    Quaternion q = t.rotation();
    w.WriteFloat(q.w);
    w.WriteFloat(q.x);
    w.WriteFloat(q.y);
    w.WriteFloat(q.z);
    w.WriteBool(identity.connectionToClient == peer);
    w.WritePackedUInt32(static_cast<std::uint32_t>(identity.behaviours_.size()));
    for (auto& b : identity.behaviours_) {
        NetworkWriter inner;
        // A behaviour that is gone still gets an empty block, so the blocks match the count and
        // the later indexes do not shift.
        if (NetworkBehaviour* nb = b.Get())
            nb->OnSerialize(inner, true);
        w.WriteBlock(inner);
    }
    SendBytes(peer, kChannelReliable, w.span());
}

void NetworkServer::SendDestroy(NetworkIdentity& identity, PeerId peer) {
    NetworkWriter w;
    w.WriteUInt16(static_cast<std::uint16_t>(SystemMessage::Destroy));
    w.WritePackedUInt32(identity.netId_);
    SendBytes(peer, kChannelReliable, w.span());
}

void NetworkServer::SendDirtyState() {
    const double now = engine_.unscaledTime();
    // Collected and erased after the loop, because erasing the current entry would invalidate the
    // iterator.
    std::vector<std::uint32_t> gone;
    for (auto& [netId, h] : spawned_) {
        NetworkIdentity* id = h.Get();
        if (!id) {
            gone.push_back(netId);
            continue;
        }
        // dirty_ stays set while nobody observes, so the change is still sent once someone does.
        if (id->observers_.empty())
            continue;
        NetworkWriter entries[kChannelCount];
        std::uint32_t counts[kChannelCount] = {};
        for (std::size_t i = 0; i < id->behaviours_.size(); ++i) {
            NetworkBehaviour* b = id->behaviours_[i].Get();
            // A behaviour that is not yet due stays dirty: with a sendInterval of 0.25 and a last
            // send at 5.0, it waits at 5.125 and goes at 5.25, with all changes made meanwhile in
            // one entry.
            if (!b || !b->dirty_ || now - b->lastSendTime_ < b->sendInterval)
                continue;
            // Any value other than the unreliable channel counts as reliable, which also keeps ch
            // a valid index into the two arrays.
            int ch = b->channel == kChannelUnreliable ? kChannelUnreliable : kChannelReliable;
            NetworkWriter inner;
            bool wrote = b->OnSerialize(inner, false);
            b->dirty_ = false;
            b->lastSendTime_ = now;
            // The flag and the time are already reset, so a behaviour with nothing to write is not
            // asked again until it is marked dirty.
            if (!wrote)
                continue;
            entries[ch].WritePackedUInt32(static_cast<std::uint32_t>(i));
            entries[ch].WriteBlock(inner);
            ++counts[ch];
        }
        for (int ch = 0; ch < kChannelCount; ++ch) {
            if (counts[ch] == 0)
                continue;
            // The count stands before the entries but is known only after the loop above, hence
            // the buffer per channel. The finished bytes are the same for all observers and are
            // built once.
            NetworkWriter w;
            w.WriteUInt16(static_cast<std::uint16_t>(SystemMessage::State));
            w.WritePackedUInt32(netId);
            w.WritePackedUInt32(counts[ch]);
            w.WriteBytes(entries[ch].span());
            for (PeerId p : id->observers_)
                SendBytes(p, ch, w.span());
        }
    }
    for (std::uint32_t netId : gone)
        spawned_.erase(netId);
}

}  // namespace ew::net
