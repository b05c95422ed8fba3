// The client role: connection, dispatch, and the objects the server shows this client. The
// message layouts are described in NetworkServer.cpp.
#include "engine/net/NetworkClient.h"

#include <cmath>

#include "engine/core/Log.h"
#include "engine/net/NetworkBehaviour.h"
#include "engine/net/NetworkIdentity.h"
#include "engine/net/private/FloodGate.h"
#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"

namespace ew::net {

namespace {
// Runs the client end once per frame. Update polls the transport and passes each received packet
// through the flood gate to the handler table, whose handlers spawn, update and release the
// objects held in objects_. A handler refuses input by failing its reader; Dispatch turns that
// into a reason and Update into a Drop. Drop and the transport's disconnect event both end in
// Closed, which releases the held objects before onDisconnected runs. destroyedHere_ keeps the ids
// of objects destroyed locally, so that later messages about them are not taken for errors.
constexpr std::size_t kTransportSizeFactor = 4;  // as on the server
constexpr std::size_t kMaxEventsPerFrame = 100000;

// Reads the behaviour's block and checks it was read exactly; the reason goes to `r`.
void ReadState(NetworkReader& r, NetworkBehaviour* b, std::size_t index, bool initial) {
    // The block holds only this behaviour's bytes, so reading too far fails the block and cannot
    // eat into the next behaviour's state.
    NetworkReader block = r.ReadBlock();
    if (!r.ok())
        return;
    if (!b) {
        // the behaviour is gone here: its state has nowhere to go
        if (!block.atEnd())
            block.ReadBytes(block.remaining());
        return;
    }
    b->OnDeserialize(block, initial);
    if (!block.ok()) {
        // The block is a separate reader, so its error must be passed on to r, the one the callers
        // and Dispatch look at.
        r.Fail("behaviour " + std::to_string(index) + ": " + block.error());
    } else if (!block.atEnd()) {
        r.Fail("behaviour " + std::to_string(index) + " left " + std::to_string(block.remaining()) + " bytes unread");
    }
}
}  // namespace

NetworkClient::NetworkClient(Engine& engine, NetLimits limits, std::unique_ptr<Transport> transport)
    : engine_(engine), limits_(limits), transport_(std::move(transport)), gate_(std::make_unique<FloodGate>()) {
    // The default transport gets four times the message limit (1000 bytes would give 4000); the
    // exact limit is enforced in MessageHandlers::Dispatch.
    if (!transport_)
        transport_ = MakeEnetTransport(limits_.maxMessageSize * kTransportSizeFactor);
    handlers_.Set(static_cast<std::uint16_t>(SystemMessage::Spawn),
                  [this](const MessageContext&, NetworkReader& r) { OnSpawn(r); });
    handlers_.Set(static_cast<std::uint16_t>(SystemMessage::Destroy),
                  [this](const MessageContext&, NetworkReader& r) { OnDestroyMessage(r); });
    // Only state needs the channel: OnState tolerates an unknown id on the unreliable one.
    handlers_.Set(static_cast<std::uint16_t>(SystemMessage::State),
                  [this](const MessageContext& c, NetworkReader& r) { OnState(r, c.channel); });
    hookId_ = engine_.AddFrameStartHook([this] { Update(); });
}

NetworkClient::~NetworkClient() {
    engine_.RemoveFrameStartHook(hookId_);
    // Identities can outlive this client. Without the reset, NetworkIdentity::OnDestroy would call
    // into a destroyed object. No OnNetworkDestroy or onDisconnected runs on this path.
    for (auto& [netId, h] : objects_) {
        if (NetworkIdentity* id = h.Get()) {
            id->client_ = nullptr;
            id->netId_ = 0;
        }
    }
    objects_.clear();
    transport_->Close();
}

NetworkClient* NetworkClient::Of(Engine& engine) {
    return engine.services().Find<NetworkClient>();
}

bool NetworkClient::Connect(const std::string& address, std::uint16_t port) {
    // An attempt or session in progress is ended first, so its objects are released and
    // onDisconnected runs before the new one begins.
    if (state_ != State::Disconnected)
        Drop("connecting anew");
    transport_->Close();
    if (!transport_->Connect(address, port, server_, lastError_)) {
        Log::Warning("NetworkClient: " + lastError_);
        return false;
    }
    lastError_.clear();
    // A new gate, so messages counted on the previous connection do not weigh on this one.
    gate_ = std::make_unique<FloodGate>();
    state_ = State::Connecting;
    transport_->Flush();
    return true;
}

void NetworkClient::Disconnect() {
    if (state_ == State::Disconnected)
        return;
    // The state is left alone here; Closed runs when Update meets the Disconnected event.
    transport_->DisconnectLater(server_);
    transport_->Flush();
}

bool NetworkClient::SendBytes(int channel, std::span<const std::uint8_t> data) {
    if (state_ != State::Connected)
        return false;
    return transport_->Send(server_, channel, data);
}

NetworkIdentity* NetworkClient::Find(std::uint32_t netId) const {
    auto it = objects_.find(netId);
    return it == objects_.end() ? nullptr : it->second.Get();
}

void NetworkClient::Drop(const std::string& reason) {
    if (state_ == State::Disconnected)
        return;
    lastError_ = reason;
    Log::Warning("NetworkClient: dropping the connection to the server: " + reason);
    transport_->Disconnect(server_);
    // Closes at once instead of waiting for an event; Update skips what remains of its batch
    // because the state is now Disconnected.
    Closed();
}

void NetworkClient::Closed() {
    // Reset before the callbacks, so that a Drop from one of them returns at once and
    // onDisconnected may connect again.
    state_ = State::Disconnected;
    server_ = 0;
    LetGoOfAll();
    destroyedHere_.clear();
    if (onDisconnected)
        onDisconnected();
}

void NetworkClient::Update() {
    if (state_ == State::Disconnected)
        return;
    events_.clear();
    transport_->Poll(events_, kMaxEventsPerFrame);
    const double now = engine_.unscaledTime();
    for (TransportEvent& ev : events_) {
        // A handler or callback may end the connection, or start another, in mid-batch; events
        // left over from the old peer must then be skipped.
        if (state_ == State::Disconnected || ev.peer != server_)
            continue;
        switch (ev.type) {
            case TransportEvent::Type::Connected:
                state_ = State::Connected;
                if (onConnected)
                    onConnected();
                break;
            case TransportEvent::Type::Disconnected:
                Closed();
                break;
            case TransportEvent::Type::Received: {
                if (!gate_->Admit(now, limits_.maxMessagesPerSecond)) {
                    Drop("more than " + std::to_string(limits_.maxMessagesPerSecond) + " messages in a second");
                    break;
                }
                std::string why;
                if (!handlers_.Dispatch({ev.peer, ev.channel}, ev.data, limits_, why))
                    Drop(why);
                break;
            }
        }
    }
    if (state_ != State::Disconnected)
        transport_->Flush();
}

void NetworkClient::OnSpawn(NetworkReader& r) {
    std::uint32_t netId = r.ReadPackedUInt32();
    std::uint32_t sceneId = r.ReadPackedUInt32();
    std::string assetId = r.ReadString();
    Vector3 position = r.ReadVector3();
    Quaternion rotation;
    // Read member by member, w first, so the wire order does not depend on how the quaternion is
    // laid out in memory.
    rotation.w = r.ReadFloat();
    rotation.x = r.ReadFloat();
    rotation.y = r.ReadFloat();
    rotation.z = r.ReadFloat();
    bool owned = r.ReadBool();
    std::uint32_t count = r.ReadCount(limits_.maxBehavioursPerObject);
    if (!r.ok())
        return;
    // Zero means "not spawned" throughout, as in isClient and the scene search below, so it cannot
    // name an object.
    if (netId == 0)
        return r.Fail("spawn of network id 0");
    if (objects_.count(netId))
        return r.Fail("network id " + std::to_string(netId) + " spawned twice");
    float length = std::sqrt(rotation.w * rotation.w + rotation.x * rotation.x + rotation.y * rotation.y +
                             rotation.z * rotation.z);
    // The negated comparison also catches NaN, for which length > 1e-3f is false; infinity is left
    // to isfinite. A received (2, 0, 0, 0) has length 2 and is normalised to (1, 0, 0, 0).
    if (!(length > 1e-3f) || !std::isfinite(length))
        return r.Fail("rotation is not a rotation");
    rotation = rotation / length;

    Scene& scene = engine_.scene();
    GameObject* go = nullptr;
    bool made = false;
    if (sceneId != 0) {
        for (NetworkIdentity* candidate : scene.FindObjectsOfType<NetworkIdentity>(true)) {
            // A nonzero netId_ means the object is already in use by a spawn. LetGo sets it back
            // to 0, which lets the same scene object match again later.
            if (candidate->sceneId == sceneId && candidate->netId_ == 0) {
                go = candidate->gameObject();
                break;
            }
        }
        if (!go)
            return r.Fail("unknown scene id " + std::to_string(sceneId));
    } else {
        const Template* t = scene.LoadTemplate(assetId);
        if (!t)
            return r.Fail("unknown asset \"" + assetId + "\"");
        go = scene.Instantiate(t, position, rotation);
        made = true;
        if (!go)
            return r.Fail("asset \"" + assetId + "\" made no object");
    }
    auto* id = go->GetComponent<NetworkIdentity>();
    // Fixes the index order that this message and later state updates refer to; the count is
    // compared with it before any state is read.
    if (id)
        id->CollectBehaviours();
    std::string fault;
    if (!id) {
        fault = "object of the spawn has no NetworkIdentity";
    } else if (id->behaviours_.size() != count) {
        fault = "spawn carries " + std::to_string(count) + " behaviour states for " +
                std::to_string(id->behaviours_.size()) + " behaviours";
    }
    if (fault.empty()) {
        // Set before the states are read, so OnDeserialize already sees netId, isClient and
        // hasAuthority. Find does not return the object until it enters objects_ below.
        id->netId_ = netId;
        id->client_ = this;
        id->hasAuthority_ = owned;
        go->transform().SetPositionAndRotation(position, rotation);
        if (!go->activeSelf())
            go->SetActive(true);
        // Initial states carry no index: they come one per behaviour, in list order.
        for (std::size_t i = 0; i < count && r.ok(); ++i)
            ReadState(r, id->behaviours_[i].Get(), i, true);
        if (!r.ok()) {
            // With client_ cleared, destroying the object below is not reported back as a local
            // destruction.
            id->netId_ = 0;
            id->client_ = nullptr;
            fault = r.error();
        }
    }
    if (!fault.empty()) {
        if (made) {
            scene.DestroyImmediate(go);
        } else {
            go->SetActive(false);
        }
        // A failed state has already put its own reason in r; only faults found in this function
        // still need passing on.
        if (r.ok())
            r.Fail(fault);
        return;
    }
    objects_[netId] = id->handle<NetworkIdentity>();
    destroyedHere_.erase(netId);
    // Called last, when all initial states are in and Find knows the object.
    for (auto& b : id->behaviours_)
        if (NetworkBehaviour* nb = b.Get())
            nb->OnStartClient();
}

void NetworkClient::OnDestroyMessage(NetworkReader& r) {
    std::uint32_t netId = r.ReadPackedUInt32();
    if (!r.ok())
        return;
    NetworkIdentity* id = Find(netId);
    if (!id) {
        // The server still announces the removal of an object that was destroyed here first; that
        // uses up the mark.
        if (destroyedHere_.erase(netId))
            return;
        return r.Fail("destroy of unknown network id " + std::to_string(netId));
    }
    LetGo(*id);
}

void NetworkClient::OnState(NetworkReader& r, int channel) {
    std::uint32_t netId = r.ReadPackedUInt32();
    std::uint32_t count = r.ReadCount(limits_.maxBehavioursPerObject);
    if (!r.ok())
        return;
    NetworkIdentity* id = Find(netId);
    if (!id) {
        if (channel == kChannelUnreliable || destroyedHere_.count(netId)) {
            // Dispatch refuses unread bytes, so state that is to be ignored must still be
            // consumed.
            r.ReadBytes(r.remaining());
            return;
        }
        return r.Fail("state of unknown network id " + std::to_string(netId));
    }
    for (std::uint32_t n = 0; n < count && r.ok(); ++n) {
        // Updates name their behaviours, so they can be partial: count 1 with index 2 changes the
        // third behaviour alone.
        std::uint32_t index = r.ReadPackedUInt32();
        if (!r.ok())
            return;
        if (index >= id->behaviours_.size())
            return r.Fail("state of behaviour " + std::to_string(index) + " of " +
                          std::to_string(id->behaviours_.size()));
        ReadState(r, id->behaviours_[index].Get(), index, false);
    }
}

void NetworkClient::LetGo(NetworkIdentity& identity) {
    // the callbacks may destroy the object (NetworkDestroyFix does): keep only handles
    Handle<NetworkIdentity> self = identity.handle<NetworkIdentity>();
    // Copied because a callback that destroys the object also resets its netId_.
    const std::uint32_t netId = identity.netId_;
    std::vector<Handle<NetworkBehaviour>> behaviours = identity.behaviours_;
    for (auto& b : behaviours)
        if (NetworkBehaviour* nb = b.Get())
            nb->OnNetworkDestroy();
    objects_.erase(netId);
    NetworkIdentity* id = self.Get();
    if (!id)
        return;
    // Cleared before Destroy, so that OnDestroy does not call OnIdentityDestroyed and mark the id
    // as destroyed by game code.
    id->netId_ = 0;
    id->client_ = nullptr;
    id->hasAuthority_ = false;
    GameObject* go = id->gameObject();
    if (id->sceneId != 0) {
        go->SetActive(false);
    } else {
        go->scene().Destroy(go);
    }
}

void NetworkClient::LetGoOfAll() {
    // LetGo erases from objects_, so the loop needs its own list; handles, because one object's
    // callbacks may destroy another.
    std::vector<Handle<NetworkIdentity>> all;
    for (auto& [netId, h] : objects_)
        all.push_back(h);
    for (auto& h : all)
        if (NetworkIdentity* id = h.Get())
            LetGo(*id);
    objects_.clear();
}

void NetworkClient::OnIdentityDestroyed(NetworkIdentity& identity) {
    // Ignores an identity that is not spawned or belongs to another client.
    if (identity.client_ != this || identity.netId_ == 0)
        return;
    destroyedHere_.insert(identity.netId_);
    objects_.erase(identity.netId_);
}

}  // namespace ew::net
