// libFuzzer target for what a network peer sends: the bytes are cut into messages and handed to
// a client role (spawns of the game's replicated objects, their state, removals, game messages)
// or to a server role (game messages from a client), through a stand-in transport. Whatever the
// bytes, nothing may crash, read out of bounds or leave a non-finite position behind; a refused
// message only ends the connection.
//
// Input: the first byte picks the side (even: client, odd: server); then messages, each a
// one-byte length and that many bytes, with the channel in the length's top bit.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <deque>
#include <memory>
#include <span>

#include "engine/core/Log.h"
#include "engine/net/NetworkClient.h"
#include "engine/net/NetworkIdentity.h"
#include "engine/net/NetworkServer.h"
#include "engine/net/Transport.h"
#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"
#include "netgame/Messages.h"
#include "netgame/NetworkDestroyFix.h"
#include "netgame/NetworkName.h"
#include "netgame/NetworkPosition.h"
#include "netgame/NetworkTime.h"

namespace {

using namespace ew::net;

// Hands out what the harness queued; sends go nowhere.
class QueueTransport final : public Transport {
public:
    std::deque<TransportEvent> queued;

    bool Listen(const std::string&, std::uint16_t, std::size_t, std::string&) override { return true; }
    bool Connect(const std::string&, std::uint16_t, PeerId& peer, std::string&) override {
        peer = 1;
        return true;
    }
    std::uint16_t port() const override { return 1; }
    bool Send(PeerId, int, std::span<const std::uint8_t>) override { return true; }
    void Disconnect(PeerId) override { queued.clear(); }
    void DisconnectLater(PeerId) override {}
    void Poll(std::vector<TransportEvent>& out, std::size_t maxEvents) override {
        while (!queued.empty() && out.size() < maxEvents) {
            out.push_back(std::move(queued.front()));
            queued.pop_front();
        }
    }
    void Flush() override {}
    void Close() override { queued.clear(); }
};

void Build(ew::GameObject* go) {
    go->AddComponent<netgame::NetworkName>();
    go->AddComponent<netgame::NetworkPosition>();
    go->AddComponent<netgame::NetworkTime>();
    go->AddComponent<netgame::NetworkDestroyFix>();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool muted = (ew::Log::SetConsoleMuted(true), true);
    (void)muted;
    if (size == 0)
        return 0;
    const bool serverSide = data[0] & 1;
    std::span<const std::uint8_t> rest(data + 1, size - 1);

    ew::Engine engine;
    auto owned = std::make_unique<QueueTransport>();
    QueueTransport* transport = owned.get();
    NetLimits limits;
    limits.maxStringLength = 64;
    limits.maxMessagesPerSecond = 100000;
    engine.scene().RegisterTemplate("T", [](ew::Scene& s) {
        ew::GameObject* go = s.CreateObject("T");
        go->AddComponent<NetworkIdentity>()->assetId = "T";
        Build(go);
        return go;
    });
    ew::GameObject* placed = engine.scene().CreateObject("Placed");
    placed->AddComponent<NetworkIdentity>()->sceneId = 1;
    Build(placed);

    NetworkServer* server = nullptr;
    NetworkClient* client = nullptr;
    if (serverSide) {
        server = &engine.services().Emplace<NetworkServer>(engine, limits, std::move(owned));
        server->RegisterHandler<netgame::LoginMsg>([](PeerId, const netgame::LoginMsg&) {});
        server->Listen("127.0.0.1", 0);
    } else {
        client = &engine.services().Emplace<NetworkClient>(engine, limits, std::move(owned));
        client->RegisterHandler<netgame::ErrorMsg>([](const netgame::ErrorMsg&) {});
        client->RegisterHandler<netgame::LoginOkMsg>([](const netgame::LoginOkMsg&) {});
        client->Connect("127.0.0.1", 1);
    }
    transport->queued.push_back({TransportEvent::Type::Connected, 1, 0, {}});
    while (!rest.empty()) {
        std::size_t length = std::min<std::size_t>(rest[0] & 0x7F, rest.size() - 1);
        TransportEvent ev{
            TransportEvent::Type::Received, 1, (rest[0] & 0x80) ? kChannelUnreliable : kChannelReliable, {}};
        ev.data.assign(rest.begin() + 1, rest.begin() + 1 + static_cast<std::ptrdiff_t>(length));
        transport->queued.push_back(std::move(ev));
        rest = rest.subspan(1 + length);
    }
    for (int frame = 0; frame < 3; ++frame)
        engine.Frame(0.02f);

    // what was accepted is sane
    for (ew::GameObject* root : engine.scene().roots()) {
        ew::Vector3 p = root->transform().position();
        if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.z))
            std::abort();
    }
    if (client && client->spawnedCount() > 0 && !client->isConnected())
        std::abort();
    return 0;
}
