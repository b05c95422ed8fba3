// The client of playing together: it joins a server and mirrors the server's world instead of
// making its own. Its world neither generates nor saves chunks: the chunks come from the server
// (and go when the server takes them back), and so does every change of a cell. The local
// player's edits become requests to the server, which answers with the changed cells (or with
// nothing, when its rules refuse the edit). It reports its player's position ten times a second,
// sets its day and night cycle to the server's, and shows the other players' avatars and the
// server's creatures near its player (CreatureShare.h): its own creature manager then neither
// spawns, loads nor saves a creature.
//
// What the server sends is checked like what a client sends: a chunk or a cell that does not
// decode, a chunk position that is not a chunk's, a creature list that does not add up, and more
// chunks than a client keeps end the connection. A service of its engine, run from a frame-start
// hook after the network client's.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "creatures/record/Creature.h"
#include "engine/net/NetworkClient.h"
#include "engine/scene/Handle.h"
#include "netplay/CreatureShare.h"
#include "netplay/Protocol.h"
#include "netplay/Session.h"
#include "world/Block.h"

class DayNightCycle;

namespace ew {
class Engine;
}

namespace ew::netplay {

struct ClientSettings {
    std::string host = "127.0.0.1";
    std::uint16_t port = kDefaultPort;
    std::string name = "Player";
    std::uint32_t protocol = kProtocolVersion;  // what the join message claims (tests vary it)
    float stateInterval = 0.1f;
    std::size_t maxChunks = 1024;  // far more than a server sends in its radius
};

class ClientSession {
public:
    enum class State { Idle, Connecting, Joining, Playing, Refused, Disconnected };

    ClientSession(Engine& engine, SessionLinks links, ClientSettings settings = {});
    ~ClientSession();
    ClientSession(const ClientSession&) = delete;
    ClientSession& operator=(const ClientSession&) = delete;

    static ClientSession* Of(Engine& engine);
    // Asks the server to bring the creatures of that kind to this player (the block menu's
    // summons in a joined game).
    void RequestSummon(Creature::CreatureType type);

    // Starts connecting; false when the address is not one (see lastError).
    bool Start();
    void Leave();
    State state() const { return state_; }
    const char* stateName() const;
    // The server's refusal or the reason the connection ended.
    const std::string& lastError() const { return lastError_; }
    net::NetworkClient& network() { return *client_; }

    // The other players whose avatars this end shows.
    std::vector<PlayerView> players() const;
    std::size_t chunksReceived() const { return chunksReceived_; }
    // The server's creatures this end shows now.
    std::vector<CreatureSeen> creatures() const { return creatures_.seen(); }

    void Update();

private:
    void OnWelcome(const WelcomeMsg& m);
    void OnError(const std::string& text, bool causesDisconnect);
    void OnChunk(const ChunkDataMsg& m);
    void OnForget(const ChunkForgetMsg& m);
    void OnChange(const BlockChangeMsg& m);
    void OnTimeOfDay(const TimeOfDayMsg& m);
    void OnCreatures(const CreaturesNearMsg& m);
    bool TakeEdit(const WorldPos& pos, const BlockRef& block);
    void LeaveCreaturesToServer();

    Engine& engine_;
    ClientSettings settings_;
    Handle<World> world_;
    Handle<LoadChunks> streaming_;
    Handle<GameObject> player_;
    Handle<DayNightCycle> dayNight_;
    std::unique_ptr<net::NetworkClient> client_;
    State state_ = State::Idle;
    std::string lastError_;
    double nextState_ = 0;
    std::size_t chunksReceived_ = 0;
    CreatureMirror creatures_;
    bool creaturesLeft_ = false;  // the game's creature manager was told
    bool applying_ = false;  // the session itself is writing the world
    // the block states the server has numbered for this player (see BlockChangeMsg)
    std::unordered_map<std::uint32_t, std::vector<std::uint8_t>> blockDefinitions_;
    int hookId_ = 0;
};

}  // namespace ew::netplay
