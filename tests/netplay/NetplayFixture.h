// A server and its clients, each an engine of its own with its own world, in one process on
// 127.0.0.1 with a port the system picks. The server's world stands on a fresh data folder with
// the save-file store and a small generated ground: sand with grass on top (objects each chunk
// shares over its cells, as the terrain generator's are) and one gem per chunk (a block with
// state of its own). Every wait runs whole frames of every engine and is bounded in frames and in
// wall time, so a broken connection fails the test instead of hanging it.
#pragma once

#include <chrono>
#include <list>
#include <memory>
#include <string>
#include <thread>

#include "blocks/CubeBlocks.h"
#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"
#include "netplay/ClientSession.h"
#include "netplay/ServerSession.h"
#include "persistence/SaveFileStore.h"
#include "persistence/SaveFixture.h"
#include "shell/daynight/DayNightCycle.h"
#include "world/Chunk.h"
#include "world/LoadChunks.h"
#include "world/World.h"

namespace ew::netplay::test {

inline constexpr int kGround = 4;             // grass at this height, sand below
inline constexpr WorldPos kGemCell{3, 2, 7};  // local cell of each chunk's gem

template <class T>
BlockRef Make() {
    return NewBlock<T>();
}

class SharedGround : public ChunkGenerator {
public:
    void ChunkGen(MoxVoxel::Chunk& chunk) override {
        const std::uint16_t sand = chunk.SharedKind(0, Make<BlockSand>);
        const std::uint16_t grass = chunk.SharedKind(1, Make<BlockGrass>);
        for (int x = 0; x < MoxVoxel::Chunk::chunkSizeX; ++x) {
            for (int z = 0; z < MoxVoxel::Chunk::chunkSizeZ; ++z) {
                for (int y = 0; y <= kGround; ++y)
                    chunk.PutKind(x, y, z, y == kGround ? grass : sand, false);
                chunk.RaiseHeight(x, kGround, z);
            }
        }
        chunk.SetBlock(kGemCell.x, kGemCell.y, kGemCell.z, NewBlock<BlockGem>(42, 3), false);
    }
};

struct ServerEnd {
    ew::test::TempDataFolder data;
    Engine engine;
    World* world = nullptr;
    DayNightCycle* sky = nullptr;  // read and written only: the game manager would step it
    ServerSession* session = nullptr;

    GameObject* host = nullptr;       // the host's own player, when it plays too
    LoadChunks* streaming = nullptr;  // chunk streaming around the origin, when asked for

    ServerEnd(ServerSettings settings, bool withHost, bool withStreaming) {
        world = engine.scene().CreateObject("World")->AddComponent<World>();
        if (withStreaming) {
            streaming = engine.scene().CreateObject("Centre")->AddComponent<LoadChunks>();
            streaming->world = world;
        }
        if (withHost) {
            host = engine.scene().CreateObject("Host player");
            host->transform().SetPosition({2, kGround + 1.0f, 2});
        }
        sky = engine.scene().CreateObject("Sky")->AddComponent<DayNightCycle>();
        world->generator = std::make_shared<SharedGround>();
        world->store = std::make_shared<SaveFileStore>();
        settings.address = "127.0.0.1";
        settings.port = 0;
        session =
            &engine.services().Emplace<ServerSession>(engine, SessionLinks{world, host, sky, streaming}, settings);
    }
};

struct ClientEnd {
    Engine engine;
    World* world = nullptr;
    GameObject* player = nullptr;
    DayNightCycle* sky = nullptr;
    ClientSession* session = nullptr;

    ClientEnd(std::uint16_t port, std::string name, Vector3 at, std::uint32_t protocol = kProtocolVersion) {
        world = engine.scene().CreateObject("World")->AddComponent<World>();
        // what a client would otherwise make: it must give both up
        world->generator = std::make_shared<SharedGround>();
        sky = engine.scene().CreateObject("Sky")->AddComponent<DayNightCycle>();
        player = engine.scene().CreateObject("Player");
        player->transform().SetPosition(at);
        // the streaming a game has around its player: on a client it must make nothing
        auto* streaming = player->AddComponent<LoadChunks>();
        streaming->world = world;
        ClientSettings settings;
        settings.port = port;
        settings.name = std::move(name);
        settings.protocol = protocol;
        session =
            &engine.services().Emplace<ClientSession>(engine, SessionLinks{world, player, sky, streaming}, settings);
        session->Start();
    }
    bool playing() const { return session->state() == ClientSession::State::Playing; }
    Block* At(const WorldPos& p) const { return world->PeekBlock(p.x, p.y, p.z); }
};

class Net {
public:
    explicit Net(ServerSettings settings = {}, bool withHost = false, bool withStreaming = false)
        : server(settings, withHost, withStreaming) {
        started = server.session->Start();
    }

    ClientEnd& Join(const std::string& name, Vector3 at = {5, kGround + 1.0f, 5},
                    std::uint32_t protocol = kProtocolVersion) {
        return clients.emplace_back(server.session->port(), name, at, protocol);
    }
    void Leave(ClientEnd& c) {
        for (auto it = clients.begin(); it != clients.end(); ++it)
            if (&*it == &c) {
                clients.erase(it);
                return;
            }
    }

    template <class F>
    bool PumpUntil(F done, int maxFrames = 1500, std::chrono::milliseconds maxWall = std::chrono::seconds(15)) {
        const auto until = std::chrono::steady_clock::now() + maxWall;
        for (int i = 0; i < maxFrames && !done(); ++i) {
            if (std::chrono::steady_clock::now() > until)
                break;
            Frame();
            if (!done())
                std::this_thread::sleep_for(std::chrono::microseconds(300));
        }
        return done();
    }
    void Frames(int count) {
        for (int i = 0; i < count; ++i) {
            Frame();
            std::this_thread::sleep_for(std::chrono::microseconds(300));
        }
    }
    void Frame() {
        server.engine.Frame(kFrame);
        for (ClientEnd& c : clients)
            c.engine.Frame(kFrame);
    }

    static constexpr float kFrame = 0.02f;
    ServerEnd server;
    std::list<ClientEnd> clients;
    bool started = false;
};

}  // namespace ew::netplay::test
