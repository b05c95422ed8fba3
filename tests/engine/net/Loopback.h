// Test helper: a server engine and a client engine in one process, joined over ENet on
// 127.0.0.1 with a port the system picks, and a pump that runs both engines' frames until a
// condition holds. Every pump is bounded in frames and in wall time, so a broken connection
// fails the test instead of hanging it.
#pragma once

#include <chrono>
#include <memory>
#include <thread>

#include "engine/net/NetworkClient.h"
#include "engine/net/NetworkServer.h"
#include "engine/scene/Engine.h"

namespace ew::net::test {

inline constexpr float kFrame = 0.02f;

class Loopback {
public:
    explicit Loopback(NetLimits serverLimits = {}, NetLimits clientLimits = {})
        : server(serverEngine.services().Emplace<NetworkServer>(serverEngine, serverLimits)),
          client(clientEngine.services().Emplace<NetworkClient>(clientEngine, clientLimits)) {}

    // Runs a frame of each engine until `done()` or the bounds; answers done().
    template <class F>
    bool PumpUntil(F done, int maxFrames = 3000, std::chrono::milliseconds maxWall = std::chrono::seconds(10)) {
        auto until = std::chrono::steady_clock::now() + maxWall;
        for (int i = 0; i < maxFrames && !done(); ++i) {
            if (std::chrono::steady_clock::now() > until)
                break;
            Frame();
            if (!done())
                std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
        return done();
    }

    void Frames(int count) {
        for (int i = 0; i < count; ++i)
            Frame();
    }

    void Frame() {
        serverEngine.Frame(kFrame);
        for (Engine* e : extraEngines)
            e->Frame(kFrame);
        clientEngine.Frame(kFrame);
    }

    // Listens on a free port and connects the client; answers whether both ends see it.
    bool Start() {
        if (!server.Listen("127.0.0.1", 0))
            return false;
        if (!client.Connect("127.0.0.1", server.port()))
            return false;
        return PumpUntil([&] { return client.isConnected() && server.connections().size() == 1; });
    }

    PeerId clientPeer() const { return server.connections().empty() ? 0 : server.connections().front(); }

    Engine serverEngine;
    Engine clientEngine;  // made last: the current engine outside frames, as a game's client is
    NetworkServer& server;
    NetworkClient& client;
    std::vector<Engine*> extraEngines;  // more clients' engines, run between the two
};

}  // namespace ew::net::test
