// The ENet transport. ENet does the datagram work (connection handshake, acknowledgements,
// reliable ordered and unreliable sequenced channels, fragmentation); this file maps its peers
// onto the layer's peer ids and its events onto TransportEvent. Everything runs inside Poll on
// the caller's thread: enet_host_service is called with a zero timeout, so a frame never waits.
#include <enet/enet.h>

#include <cstdint>
#include <mutex>
#include <unordered_map>

#include "engine/net/Transport.h"

namespace ew::net {
namespace {

// enet_initialize sets up the socket library of the platform (nothing on POSIX systems); it is
// process-wide by nature, so it is done once and never undone while hosts may exist.
void InitialiseEnetOnce() {
    static std::once_flag once;
    std::call_once(once, [] { enet_initialize(); });
}

PeerId IdOf(const ENetPeer* peer) {
    return static_cast<PeerId>(reinterpret_cast<std::uintptr_t>(peer->data));
}

class EnetTransport final : public Transport {
public:
    explicit EnetTransport(std::size_t maxPacketSize) : maxPacketSize_(maxPacketSize) { InitialiseEnetOnce(); }
    ~EnetTransport() override { Close(); }

    bool Listen(const std::string& address, std::uint16_t port, std::size_t maxPeers, std::string& error) override {
        Close();
        ENetAddress at{};
        if (enet_address_set_host_ip(&at, address.c_str()) != 0) {
            error = "not a numeric address: " + address;
            return false;
        }
        at.port = port;
        host_ = enet_host_create(&at, maxPeers, kChannelCount, 0, 0);
        if (!host_) {
            error = "cannot bind " + address + ":" + std::to_string(port);
            return false;
        }
        Configure();
        ENetAddress bound{};
        port_ = enet_socket_get_address(host_->socket, &bound) == 0 ? bound.port : port;
        return true;
    }

    bool Connect(const std::string& address, std::uint16_t port, PeerId& peer, std::string& error) override {
        if (!host_) {
            // a client of a loopback server listens on loopback only, so nothing from another
            // machine reaches its socket
            ENetAddress local{};
            bool loopback = address.rfind("127.", 0) == 0 && enet_address_set_host_ip(&local, "127.0.0.1") == 0;
            local.port = 0;
            host_ = enet_host_create(loopback ? &local : nullptr, 1, kChannelCount, 0, 0);
            if (!host_) {
                error = "cannot open a socket";
                return false;
            }
            Configure();
        }
        ENetAddress at{};
        if (enet_address_set_host_ip(&at, address.c_str()) != 0) {
            error = "not a numeric address: " + address;
            return false;
        }
        at.port = port;
        ENetPeer* p = enet_host_connect(host_, &at, kChannelCount, 0);
        if (!p) {
            error = "no free peer slot";
            return false;
        }
        peer = Adopt(p);
        return true;
    }

    std::uint16_t port() const override { return port_; }

    bool Send(PeerId peer, int channel, std::span<const std::uint8_t> data) override {
        auto it = peers_.find(peer);
        if (it == peers_.end() || channel < 0 || channel >= kChannelCount)
            return false;
        enet_uint32 flags =
            channel == kChannelReliable ? ENET_PACKET_FLAG_RELIABLE : ENET_PACKET_FLAG_UNRELIABLE_FRAGMENT;
        ENetPacket* packet = enet_packet_create(data.data(), data.size(), flags);
        if (!packet)
            return false;
        if (enet_peer_send(it->second, static_cast<enet_uint8>(channel), packet) != 0) {
            enet_packet_destroy(packet);
            return false;
        }
        return true;
    }

    void Disconnect(PeerId peer) override {
        auto it = peers_.find(peer);
        if (it == peers_.end())
            return;
        ENetPeer* p = it->second;
        peers_.erase(it);
        p->data = nullptr;
        enet_peer_disconnect_now(p, 0);
    }

    void DisconnectLater(PeerId peer) override {
        auto it = peers_.find(peer);
        if (it != peers_.end())
            enet_peer_disconnect_later(it->second, 0);
    }

    void Poll(std::vector<TransportEvent>& out, std::size_t maxEvents) override {
        if (!host_)
            return;
        ENetEvent ev;
        for (std::size_t n = 0; n < maxEvents && enet_host_service(host_, &ev, 0) > 0; ++n) {
            switch (ev.type) {
                case ENET_EVENT_TYPE_CONNECT: {
                    PeerId id = IdOf(ev.peer);
                    auto it = peers_.find(id);
                    // a peer slot is reused after a reset with its old data, so only a peer we
                    // connected to ourselves is recognised by it
                    if (id == 0 || it == peers_.end() || it->second != ev.peer)
                        id = Adopt(ev.peer);
                    out.push_back({TransportEvent::Type::Connected, id, 0, {}});
                    break;
                }
                case ENET_EVENT_TYPE_DISCONNECT: {
                    PeerId id = IdOf(ev.peer);
                    auto it = peers_.find(id);
                    if (it != peers_.end() && it->second == ev.peer) {
                        peers_.erase(it);
                        out.push_back({TransportEvent::Type::Disconnected, id, 0, {}});
                    }
                    ev.peer->data = nullptr;
                    break;
                }
                case ENET_EVENT_TYPE_RECEIVE: {
                    PeerId id = IdOf(ev.peer);
                    auto it = peers_.find(id);
                    if (it != peers_.end() && it->second == ev.peer) {
                        TransportEvent e{TransportEvent::Type::Received, id, ev.channelID, {}};
                        e.data.assign(ev.packet->data, ev.packet->data + ev.packet->dataLength);
                        out.push_back(std::move(e));
                    }
                    enet_packet_destroy(ev.packet);
                    break;
                }
                case ENET_EVENT_TYPE_NONE:
                    break;
            }
        }
    }

    void Flush() override {
        if (host_)
            enet_host_flush(host_);
    }

    void Close() override {
        if (!host_)
            return;
        for (auto& [id, p] : peers_) {
            p->data = nullptr;
            enet_peer_disconnect_now(p, 0);
        }
        peers_.clear();
        enet_host_flush(host_);
        enet_host_destroy(host_);
        host_ = nullptr;
        port_ = 0;
    }

private:
    void Configure() { host_->maximumPacketSize = maxPacketSize_; }

    PeerId Adopt(ENetPeer* p) {
        PeerId id = nextId_++;
        p->data = reinterpret_cast<void*>(static_cast<std::uintptr_t>(id));
        peers_[id] = p;
        return id;
    }

    std::size_t maxPacketSize_;
    ENetHost* host_ = nullptr;
    std::uint16_t port_ = 0;
    PeerId nextId_ = 1;
    std::unordered_map<PeerId, ENetPeer*> peers_;
};

}  // namespace

std::unique_ptr<Transport> MakeEnetTransport(std::size_t maxPacketSize) {
    return std::make_unique<EnetTransport>(maxPacketSize);
}

}  // namespace ew::net
