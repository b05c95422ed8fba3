// The server of playing together: it owns the world and its save files. It accepts logins (the
// protocol version, a cap on players, names checked as chat names are, one player per name),
// gives each player an avatar whose position the player reports, streams each player the chunks
// near that avatar a few a frame (making them in its own world when they are not loaded, and
// keeping them loaded while a player holds them), applies the players' edit requests after its
// own checks (reach from the avatar, the bottom layer, a loaded chunk, blocks the block menu
// offers, not into the player's own body) through the world's edit path, so they are saved like
// the host's own edits, and sends every changed cell to every player holding its chunk, the
// host's edits included. It sends its time of day every second, and each player the creatures
// its creature manager simulates near them ten times a second (CreatureShare.h).
//
// A service of its engine, run from a frame-start hook after the network server's, so what
// arrived this frame is applied before the changes go out. Nothing a player sends names a file:
// chunk positions only ever select chunks of the world, and the save files stay the world
// store's business.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/net/NetworkServer.h"
#include "engine/scene/Handle.h"
#include "netplay/Protocol.h"
#include "netplay/Session.h"
#include "world/WorldPos.h"

class DayNightCycle;

namespace ew {
class Engine;
}

namespace ew::netplay {

struct ServerSettings {
    std::string address = "0.0.0.0";
    std::uint16_t port = kDefaultPort;  // 0: the system picks one
    std::size_t maxPlayers = 8;
    std::uint32_t maxMessagesPerSecond = 200;
    std::size_t maxMessageSize = 16 * 1024;
    std::string hostName = "Host";  // the host player's name on the others' screens
    float sendRadius = 45;          // chunks whose corner is this near a player go to that player
    float forgetRadius = 65;        // and are taken back beyond this
    int chunksPerFrame = 2;         // chunks sent a frame, over all players
    float reach = 10;               // the farthest cell a player may edit (the game's own is 8)
    float loginSeconds = 10;        // a connection that has not joined by then is dropped
    float timeOfDayInterval = 1;
    float creatureRadius = 64;  // creatures this near a player (on the ground plane) are shown to them
    float creatureInterval = 0.1f;
};

class ServerSession {
public:
    ServerSession(Engine& engine, SessionLinks links, ServerSettings settings = {});
    ~ServerSession();
    ServerSession(const ServerSession&) = delete;
    ServerSession& operator=(const ServerSession&) = delete;

    static ServerSession* Of(Engine& engine);

    // Listens; false (with the reason in lastError) when the address cannot be bound.
    bool Start();
    std::uint16_t port() const { return server_->port(); }
    const std::string& lastError() const { return server_->lastError(); }
    net::NetworkServer& network() { return *server_; }

    std::size_t playerCount() const;
    // The joined players (the host not among them).
    std::vector<PlayerView> players() const;
    // Whether the player of that name has been sent the chunk at that origin.
    bool PlayerHasChunk(const std::string& name, const WorldPos& origin) const;

    void Update();

private:
    struct Client {
        double connectedAt = 0;
        bool joined = false;
        std::string name;
        Handle<GameObject> avatar;
        std::unordered_set<WorldPos> chunks;  // sent and not taken back
        // the block states this player has been given, by their encoding, and the next number
        std::unordered_map<std::string, std::uint32_t> blockIds;
        std::uint32_t nextBlockId = 1;
        // the place last reported (the first report is taken as it is) and when, for the limit
        // on how fast a player can move
        bool reported = false;
        double reportedAt = 0;
    };

    // The fastest a player moves (a fall or a dragon flat out), in units a second, and the leeway
    // of a late report; a report beyond that moves the avatar only that far toward it, so edits
    // are checked from where the player can really be.
    static constexpr float kMaxPlayerSpeed = 60;
    static constexpr float kMoveLeeway = 2;

    void OnConnected(net::PeerId peer);
    void OnDisconnected(net::PeerId peer);
    void OnJoin(net::PeerId peer, const JoinMsg& m);
    void OnPlayerState(net::PeerId peer, const PlayerStateMsg& m);
    void OnEdit(net::PeerId peer, const EditRequestMsg& m);
    void OnSummon(net::PeerId peer, const SummonRequestMsg& m);
    void Refuse(net::PeerId peer, const std::string& why);
    Client* Joined(net::PeerId peer);
    void StreamChunks();
    void SendChanges();
    void SendTimeOfDay();
    void SendCreatures();
    bool Wanted(const WorldPos& origin) const;
    // Spawns an avatar seen by the joined players only.
    GameObject* SpawnAvatar(const std::string& name, const Vector3& at, std::optional<net::PeerId> owner);
    void ShowAvatarsToTheJoined();

    Engine& engine_;
    Handle<World> world_;
    Handle<LoadChunks> streaming_;
    Handle<GameObject> player_;
    Handle<DayNightCycle> dayNight_;
    ServerSettings settings_;
    std::unique_ptr<net::NetworkServer> server_;
    std::map<net::PeerId, Client> clients_;
    std::vector<WorldPos> changed_;  // cells edited since the last send
    std::unordered_set<std::string> placeable_;
    Handle<GameObject> hostAvatar_;
    double nextTimeOfDay_ = 0;
    double nextCreatures_ = 0;
    std::size_t streamTurn_ = 0;
    int hookId_ = 0;
};

}  // namespace ew::netplay
