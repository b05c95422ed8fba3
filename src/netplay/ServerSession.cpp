// The server of playing together (see ServerSession.h).
#include "netplay/ServerSession.h"

#include <algorithm>
#include <cmath>

#include "blocks/BlockObj.h"
#include "blocks/Catalogue.h"
#include "blocks/FireBlocks.h"
#include "blocks/WaterBlocks.h"
#include "creatures/CreatureManager.h"
#include "engine/core/Log.h"
#include "engine/net/NetworkIdentity.h"
#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"
#include "netgame/Messages.h"
#include "netgame/NetworkPosition.h"
#include "netplay/Avatar.h"
#include "netplay/ChunkCodec.h"
#include "netplay/CreatureShare.h"
#include "netplay/PlayerName.h"
#include "shell/daynight/DayNightCycle.h"
#include "world/BasicBlocks.h"
#include "world/Chunk.h"
#include "world/LoadChunks.h"
#include "world/WaterLevel.h"
#include "world/World.h"

namespace ew::netplay {

using MoxVoxel::Chunk;

namespace {

// Moves an avatar and marks its position for sending, whether or not its own position ticks run
// (they wait on game time, which a paused host does not spend).
void MoveAvatar(GameObject& avatar, const Vector3& to, const Quaternion& facing) {
    // The old place is read before the move, because only a real change of position marks the
    // avatar for sending here.
    const Vector3 was = avatar.transform().position();
    avatar.transform().SetPositionAndRotation(to, facing);
    if (was != to)
        if (auto* p = avatar.GetComponent<netgame::NetworkPosition>())
            p->SetDirty();
}

// Ground-plane distance from a chunk's corner, as the chunk streaming measures it.
float CornerDistance(const WorldPos& origin, const Vector3& centre) {
    // Both heights are set to 0, so a player high above a chunk is as near to it as one on the
    // ground. A corner at x 16, z 0 and a centre at x 19, z 4 are 5 apart.
    return glm::distance(Vector3(static_cast<float>(origin.x), 0, static_cast<float>(origin.z)),
                         Vector3(centre.x, 0, centre.z));
}

Vector3 CellCentre(const WorldPos& p) {
    return Vector3(static_cast<float>(p.x), static_cast<float>(p.y), static_cast<float>(p.z));
}

}  // namespace

// Prepares the server without listening yet; Start does that. The player, day cycle, world and
// streaming may each be absent. They are kept as handles and looked up again at each use, so work
// that needs a missing one is left out.
ServerSession::ServerSession(Engine& engine, SessionLinks links, ServerSettings settings)
    : engine_(engine), settings_(std::move(settings)) {
    if (links.player)
        player_ = links.player->handle();
    if (links.dayNight)
        dayNight_ = links.dayNight->handle<DayNightCycle>();
    net::NetLimits limits;
    limits.maxMessageSize = settings_.maxMessageSize;
    limits.maxMessagesPerSecond = settings_.maxMessagesPerSecond;
    server_ = std::make_unique<net::NetworkServer>(engine_, limits);
    engine_.services().Provide<net::NetworkServer>(server_.get());
    RegisterAvatarTemplate(engine_.scene());

    // One block of each catalogue type is made just to learn its class name, which OnEdit later
    // compares with that of a placed block.
    for (const CatalogueEntry& entry : DefaultCatalogue()) {
        if (BlockRef b = BlockObj::CreateBlock(entry.type))
            placeable_.insert(b->ClassName());
    }

    if (World* w = links.world) {
        world_ = w->handle<World>();
        // The callback only notes the cells. SendChanges reads their content later, so several
        // edits of one cell in between cost one message per player.
        w->onUserEdit = [this](const WorldPos& p) {
            // a block placed onto a solid one goes into the cell above
            changed_.push_back(p);
            changed_.emplace_back(p.x, p.y + 1, p.z);
        };
    }
    if (LoadChunks* s = links.streaming) {
        streaming_ = s->handle<LoadChunks>();
        s->keepChunk = [this](const WorldPos& origin) { return Wanted(origin); };
    }

    server_->onConnected = [this](net::PeerId p) { OnConnected(p); };
    server_->onDisconnected = [this](net::PeerId p) { OnDisconnected(p); };
    server_->RegisterHandler<JoinMsg>([this](net::PeerId p, const JoinMsg& m) { OnJoin(p, m); });
    server_->RegisterHandler<PlayerStateMsg>([this](net::PeerId p, const PlayerStateMsg& m) { OnPlayerState(p, m); });
    server_->RegisterHandler<EditRequestMsg>([this](net::PeerId p, const EditRequestMsg& m) { OnEdit(p, m); });
    server_->RegisterHandler<SummonRequestMsg>([this](net::PeerId p, const SummonRequestMsg& m) { OnSummon(p, m); });
    hookId_ = engine_.AddFrameStartHook([this] { Update(); });
}

// The hooks that hold this session are taken back before its members go. The connection callbacks
// are cleared before Stop, so that stopping the server cannot call OnDisconnected on a session
// being torn down.
ServerSession::~ServerSession() {
    engine_.RemoveFrameStartHook(hookId_);
    if (World* w = world_.Get())
        w->onUserEdit = nullptr;
    if (LoadChunks* s = streaming_.Get())
        s->keepChunk = nullptr;
    server_->onConnected = nullptr;
    server_->onDisconnected = nullptr;
    server_->Stop();
    engine_.services().Withdraw<net::NetworkServer>(server_.get());
}

ServerSession* ServerSession::Of(Engine& engine) {
    return engine.services().Find<ServerSession>();
}

// False when listening fails, and then no host avatar is made. A further call makes no second one
// while the first lives.
bool ServerSession::Start() {
    // Four more connections than players: with 8 places, a ninth peer can still connect and be
    // told by OnJoin that the server is full.
    if (!server_->Listen(settings_.address, settings_.port, settings_.maxPlayers + 4))
        return false;
    if (GameObject* player = player_.Get(); player && !hostAvatar_.Get()) {
        if (GameObject* go = SpawnAvatar(settings_.hostName, player->transform().position(), std::nullopt)) {
            go->GetComponent<Avatar>()->hiddenHere = true;  // the host sees through its own eyes
            hostAvatar_ = go->handle();
        }
    }
    return true;
}

// Connections still logging in are not counted, nor is the host, who has no entry in clients_.
std::size_t ServerSession::playerCount() const {
    return static_cast<std::size_t>(
        std::count_if(clients_.begin(), clients_.end(), [](const auto& c) { return c.second.joined; }));
}

std::vector<PlayerView> ServerSession::players() const {
    std::vector<PlayerView> out;
    for (const auto& [peer, c] : clients_) {
        if (!c.joined)
            continue;
        PlayerView v{c.name, {0, 0, 0}};
        if (GameObject* a = c.avatar.Get())
            v.position = a->transform().position();
        out.push_back(v);
    }
    return out;
}

// OnJoin refuses a name in use, so the first joined player that matches settles the answer. An
// unknown name gives false.
bool ServerSession::PlayerHasChunk(const std::string& name, const WorldPos& origin) const {
    for (const auto& [peer, c] : clients_)
        if (c.joined && c.name == name)
            return c.chunks.count(origin) != 0;
    return false;
}

// The gate for handlers that need a joined player. After a null result the handler must return at
// once, since the drop may have removed the client's entry.
ServerSession::Client* ServerSession::Joined(net::PeerId peer) {
    auto it = clients_.find(peer);
    if (it == clients_.end() || !it->second.joined) {
        server_->Drop(peer, "a message before joining");
        return nullptr;
    }
    return &it->second;
}

// Starts the login limit that Update checks. Unscaled time keeps that clock running while the game
// is paused.
void ServerSession::OnConnected(net::PeerId peer) {
    clients_[peer].connectedAt = engine_.unscaledTime();
}

// Refuse has already erased its peer, so a refused connection finds no entry here and causes no
// save. Otherwise the avatar is destroyed first, as its handle is lost with the entry.
void ServerSession::OnDisconnected(net::PeerId peer) {
    auto it = clients_.find(peer);
    if (it == clients_.end())
        return;
    if (it->second.joined)
        Log::Info("ServerSession: " + it->second.name + " left");
    if (GameObject* a = it->second.avatar.Get())
        server_->Destroy(a);
    clients_.erase(it);
    // what the player changed is in the world already; write it out now rather than at the next
    // autosave, so that a server stopped hard keeps it too
    if (World* w = world_.Get())
        w->SaveAll();
}

// The reason is sent before the connection ends. Erasing the entry invalidates iterators and
// references to it, so callers return straight after.
void ServerSession::Refuse(net::PeerId peer, const std::string& why) {
    Log::Warning("ServerSession: refusing connection " + std::to_string(peer) + ": " + why);
    server_->Send(peer, netgame::ErrorMsg{why, true});
    clients_.erase(peer);
    server_->Disconnect(peer);
}

// All checks come before the first change to the client: protocol, name rules, name in use, then
// room. A failed one sends the player its reason, while a second join is simply dropped.
void ServerSession::OnJoin(net::PeerId peer, const JoinMsg& m) {
    auto it = clients_.find(peer);
    if (it == clients_.end())
        return;
    if (it->second.joined) {
        server_->Drop(peer, "joined twice");
        return;
    }
    if (m.protocol != kProtocolVersion)
        return Refuse(peer, "this server speaks protocol " + std::to_string(kProtocolVersion) + ", not " +
                                std::to_string(m.protocol));
    if (std::string why = PlayerNameProblem(m.name); !why.empty())
        return Refuse(peer, why);
    bool taken = player_.Get() && m.name == settings_.hostName;
    for (const auto& [p, c] : clients_)
        taken = taken || (c.joined && c.name == m.name);
    if (taken)
        return Refuse(peer, "the name " + m.name + " is taken");
    // The newcomer is not counted yet: with 4 places, 3 joined players let this one in and 4 do
    // not.
    if (playerCount() >= settings_.maxPlayers)
        return Refuse(peer, "the server is full");

    Client& c = it->second;
    // Set before the avatar is spawned, because the avatar's observer callback lists only joined
    // peers and the newcomer has to be among them.
    c.joined = true;
    c.name = m.name;
    GameObject* player = player_.Get();
    const Vector3 spawn = player ? player->transform().position() : Vector3(0, 50, 0);
    if (GameObject* go = SpawnAvatar(m.name, spawn, peer))
        c.avatar = go->handle();
    // Avatars spawned earlier got their observers before this player joined, so the observers are
    // worked out again.
    ShowAvatarsToTheJoined();
    WelcomeMsg welcome;
    welcome.spawn = spawn;
    // The welcome follows the spawn because it carries the avatar's net id. Without an avatar the
    // id stays 0.
    if (GameObject* a = c.avatar.Get())
        welcome.avatarNetId = a->GetComponent<net::NetworkIdentity>()->netId();
    server_->Send(peer, welcome);
    Log::Info("ServerSession: " + m.name + " joined");
    nextTimeOfDay_ = 0;  // the newcomer gets the sky at once
}

// The avatar's position set here is what chunk streaming, creature lists, summons and the reach of
// edits are measured from, so it is the server's own figure for where the player is.
void ServerSession::OnPlayerState(net::PeerId peer, const PlayerStateMsg& m) {
    Client* c = Joined(peer);
    if (!c)
        return;
    // chunk positions are whole numbers: a place beyond them names no chunk at all
    constexpr float kWorldEdge = 1.0e7f;
    if (std::abs(m.position.x) > kWorldEdge || std::abs(m.position.z) > kWorldEdge ||
        std::abs(m.position.y) > kWorldEdge) {
        server_->Drop(peer, "a position outside the world");
        return;
    }
    GameObject* a = c->avatar.Get();
    if (!a)
        return;
    Vector3 to = m.position;
    const double now = engine_.unscaledTime();
    if (c->reported) {
        const Vector3 from = a->transform().position();
        // The allowed distance grows with the time since the last report. The fixed leeway still
        // leaves some reach when two reports arrive at the same time.
        const float reach = kMaxPlayerSpeed * static_cast<float>(now - c->reportedAt) + kMoveLeeway;
        const Vector3 step = to - from;
        const float length = glm::length(step);
        // A longer step is shortened along its own direction: with a reach of 3 and a step of 12
        // the avatar goes a quarter of the way. The next report is measured from there.
        if (length > reach)
            to = from + step * (reach / length);
    }
    c->reported = true;
    c->reportedAt = now;
    MoveAvatar(*a, to, math::Euler(Vector3(0, m.yaw, 0)));
}

void ServerSession::OnSummon(net::PeerId peer, const SummonRequestMsg& m) {
    Client* c = Joined(peer);
    if (!c)
        return;
    // The kind travels unsigned, so 4294967295 arrives as -1. Both ends are therefore tested
    // before the cast to the enum below.
    if (m.kind < 0 || m.kind >= Creature::kCreatureTypeCount) {
        server_->Drop(peer, "a summons of a kind the game lacks");
        return;
    }
    GameObject* avatar = c->avatar.Get();
    CreatureManager* manager = engine_.services().Find<CreatureManager>();
    if (avatar && manager)
        manager->PlaceCreature(avatar->transform().position(), static_cast<Creature::CreatureType>(m.kind));
}

// Nothing is answered to the client here. An accepted edit changes the world, and players learn of
// it through the cells noted in changed_ and sent by SendChanges.
void ServerSession::OnEdit(net::PeerId peer, const EditRequestMsg& m) {
    Client* c = Joined(peer);
    if (!c)
        return;
    World* world = world_.Get();
    GameObject* avatar = c->avatar.Get();
    BlockRef placed;
    if (m.op == EditOp::Place) {
        std::vector<BlockRef> blocks;
        std::string why;
        // Decoding comes before the check for world and avatar, so a malformed block costs the
        // connection in either case. For digging and burning, placed stays empty.
        if (!DecodeBlocks(m.block, 1, blocks, why) || blocks.size() != 1) {
            server_->Drop(peer, "an edit with a bad block: " + (why.empty() ? std::string("no block") : why));
            return;
        }
        placed = std::move(blocks.front());
    }
    if (!world || !avatar)
        return;
    // the refusals below are ordinary in play (a lagging client, a chunk just taken back), so
    // they cost the player the edit, not the connection
    auto refuse = [&](const char* why) {
        Log::Warning("ServerSession: refused an edit of " + c->name + " at " + std::to_string(m.pos.x) + "," +
                     std::to_string(m.pos.y) + "," + std::to_string(m.pos.z) + ": " + why);
    };
    // The bottom layer, y = 0, cannot be edited. The top one can; the cell noted above it lies
    // outside the chunk and is skipped by SendChanges.
    if (m.pos.y < 1 || m.pos.y >= Chunk::chunkSizeY)
        return refuse("outside the editable layers");
    const WorldPos origin = World::ChunkOrigin(m.pos.x, m.pos.y, m.pos.z);
    Chunk* chunk = world->chunks.Find(origin);
    // A loaded chunk is not enough: it must be in the set StreamChunks keeps for this player. A
    // missing chunk is refused, not created.
    if (!chunk || !c->chunks.count(origin))
        return refuse("a chunk the player does not hold");
    const Vector3 at = avatar->transform().position();
    if (glm::distance(at, CellCentre(m.pos)) > settings_.reach)
        return refuse("out of reach");

    switch (m.op) {
        case EditOp::Dig: {
            // Only a cell exactly at the water height turns to water. Were that height 30, digging
            // y = 30 would leave water, and y = 29 or 31 air.
            BlockRef replacement = static_cast<float>(m.pos.y) == WaterHeight() ? BlockRef(NewBlock<BlockWater>())
                                                                                : BlockRef(NewBlock<BlockAir>());
            world->SetBlockFromUser(m.pos, std::move(replacement));
            break;
        }
        case EditOp::Place:
            if (!placeable_.count(placed->ClassName()))
                return refuse("a block the block menu does not offer");
            // Measured from the avatar's position to the cell's centre. For an avatar at a cell's
            // centre, that cell is at distance 0 and refused, while the one beside it is at 1 and
            // allowed.
            if (glm::distance(at, CellCentre(m.pos)) <= 0.8f)
                return refuse("inside the player");
            world->SetBlockFromUser(m.pos, std::move(placed));
            break;
        case EditOp::Burn: {
            BlockRef burning = world->GetBlock(m.pos);
            // Tested before the block is moved into the fire made from it, since burning no longer
            // holds it after that.
            if (!burning || !burning->IsFlammable())
                return refuse("nothing there burns");
            world->SetBlockFromUser(m.pos, BlockFire::Make(std::move(burning)));
            break;
        }
    }
}

// The host's avatar has no owner, a client's has its peer. Null when the template gives no object;
// callers then carry on without an avatar.
GameObject* ServerSession::SpawnAvatar(const std::string& name, const Vector3& at, std::optional<net::PeerId> owner) {
    GameObject* go = engine_.scene().Instantiate(kAvatarTemplate, at, Quaternion(1, 0, 0, 0));
    if (!go)
        return nullptr;
    go->name = name;
    // Set before Spawn, so that the callback is in place when observers are worked out. It reads
    // clients_ at each call, so later joins and departures count.
    go->GetComponent<AvatarObservers>()->joined = [this](std::set<net::PeerId>& out) {
        for (const auto& [peer, c] : clients_)
            if (c.joined)
                out.insert(peer);
    };
    server_->Spawn(go, owner);
    return go;
}

void ServerSession::ShowAvatarsToTheJoined() {
    std::vector<GameObject*> avatars;
    if (GameObject* h = hostAvatar_.Get())
        avatars.push_back(h);
    for (auto& [peer, c] : clients_)
        if (GameObject* a = c.avatar.Get())
            avatars.push_back(a);
    for (GameObject* a : avatars)
        if (auto* id = a->GetComponent<net::NetworkIdentity>())
            server_->RebuildObservers(*id, false);
}

bool ServerSession::Wanted(const WorldPos& origin) const {
    for (const auto& [peer, c] : clients_)
        if (c.joined && c.chunks.count(origin))
            return true;
    return false;
}

// Changes go out before chunks. A chunk sent in the same frame is encoded afterwards and already
// holds the edits, so its new holder needs no separate message for them.
void ServerSession::Update() {
    if (!server_->active())
        return;
    const double now = engine_.unscaledTime();
    // Late peers are collected first and dropped after the loop, because OnDisconnected erases
    // from clients_ and must not do so during the iteration.
    std::vector<net::PeerId> late;
    for (const auto& [peer, c] : clients_)
        if (!c.joined && now - c.connectedAt > settings_.loginSeconds)
            late.push_back(peer);
    for (net::PeerId p : late)
        server_->Drop(p, "did not join in time");

    if (GameObject* a = hostAvatar_.Get(); a && player_.Get()) {
        // Only the turn about the vertical axis is passed on, so the figure stays upright when the
        // host's own object tilts.
        const Transform& t = player_.Get()->transform();
        MoveAvatar(*a, t.position(), math::Euler(Vector3(0, t.eulerAngles().y, 0)));
    }
    SendChanges();
    StreamChunks();
    if (now >= nextTimeOfDay_) {
        SendTimeOfDay();
        // Counted from now and not from the time that was due, so a long frame is followed by one
        // message, not a burst.
        nextTimeOfDay_ = now + settings_.timeOfDayInterval;
    }
    if (now >= nextCreatures_) {
        SendCreatures();
        nextCreatures_ = now + settings_.creatureInterval;
    }
}

void ServerSession::SendCreatures() {
    // a server without a creature manager (the dedicated one) has no creatures to show
    CreatureManager* manager = engine_.services().Find<CreatureManager>();
    if (!manager)
        return;
    for (const auto& [peer, c] : clients_) {
        const GameObject* avatar = c.avatar.Get();
        if (!c.joined || !avatar)
            continue;
        // An empty list is sent too: the client removes the copies a list lacks, so silence would
        // leave the old ones standing.
        server_->Send(peer, CreaturesNear(*manager, avatar->transform().position(), settings_.creatureRadius));
    }
}

void ServerSession::SendChanges() {
    World* world = world_.Get();
    if (!world || changed_.empty()) {
        changed_.clear();
        return;
    }
    std::vector<WorldPos> cells;
    // The swap empties changed_, so a cell noted while this runs waits for the next update and
    // cannot disturb the loop.
    cells.swap(changed_);
    std::unordered_set<WorldPos> done;
    for (const WorldPos& p : cells) {
        // Skips heights outside the chunk and cells already handled in this pass. One message with
        // the present content covers all edits of a cell.
        if (p.y < 0 || p.y >= Chunk::chunkSizeY || !done.insert(p).second)
            continue;
        const WorldPos origin = World::ChunkOrigin(p.x, p.y, p.z);
        Chunk* chunk = world->chunks.Find(origin);
        if (!chunk)
            continue;
        // encoded once for everybody; each player gets a state's encoding the first time only
        std::string encoding;
        // An empty cell leaves the encoding empty, and its message then keeps number 0.
        if (const BlockRef& b = chunk->Cell(p.x - origin.x, p.y - origin.y, p.z - origin.z)) {
            const std::vector<std::uint8_t> bytes = EncodeBlocks({b});
            encoding.assign(bytes.begin(), bytes.end());
        }
        for (auto& [peer, c] : clients_) {
            if (!c.joined || !c.chunks.count(origin))
                continue;
            BlockChangeMsg m;
            m.pos = p;
            if (!encoding.empty()) {
                // Numbers are kept per player and found by the encoded bytes. A state's first
                // message carries a new number and the bytes, the next one the number alone.
                auto known = c.blockIds.find(encoding);
                if (known != c.blockIds.end()) {
                    m.blockId = known->second;
                } else if (c.nextBlockId <= BlockChangeMsg::kMaxDefinitions) {
                    m.blockId = c.nextBlockId++;
                    c.blockIds.emplace(encoding, m.blockId);
                    m.block.assign(encoding.begin(), encoding.end());
                } else {
                    // every number is taken: the state goes whole, as a number for this once
                    m.blockId = BlockChangeMsg::kMaxDefinitions;
                    m.block.assign(encoding.begin(), encoding.end());
                }
            }
            server_->Send(peer, m);
        }
    }
}

// Takes back chunks beyond forgetRadius, then sends missing ones within sendRadius. forgetRadius
// must not be the smaller, or a chunk between the two would be sent and taken back again and
// again.
void ServerSession::StreamChunks() {
    World* world = world_.Get();
    if (!world)
        return;
    std::vector<net::PeerId> order;
    for (const auto& [peer, c] : clients_)
        if (c.joined && c.avatar.Get())
            order.push_back(peer);
    if (order.empty())
        return;
    // One budget for all players: with 4 chunks a frame, the first player in turn may use up all
    // 4.
    int budget = settings_.chunksPerFrame;
    for (std::size_t k = 0; k < order.size(); ++k) {
        const net::PeerId peer = order[(streamTurn_ + k) % order.size()];
        Client& c = clients_[peer];
        const Vector3 centre = c.avatar.Get()->transform().position();
        // Gathered first, since erasing from the set while walking it would invalidate the
        // iterator.
        std::vector<WorldPos> gone;
        for (const WorldPos& origin : c.chunks)
            if (CornerDistance(origin, centre) > settings_.forgetRadius)
                gone.push_back(origin);
        for (const WorldPos& origin : gone) {
            c.chunks.erase(origin);
            server_->Send(peer, ChunkForgetMsg{origin});
        }
        // Goes on to the next player instead of ending the loop, so that far chunks are still
        // taken back from everyone.
        if (budget <= 0)
            continue;
        // Rounded down and not towards zero: x = -0.5 belongs to cell -1, where a plain cast would
        // give 0.
        const WorldPos here =
            World::ChunkOrigin(static_cast<int>(std::floor(centre.x)), 0, static_cast<int>(std::floor(centre.z)));
        for (const WorldPos& o : LoadChunks::chunkPositions()) {
            const WorldPos origin(here.x + o.x * Chunk::chunkSizeX, 0, here.z + o.z * Chunk::chunkSizeZ);
            if (c.chunks.count(origin) || CornerDistance(origin, centre) > settings_.sendRadius)
                continue;
            Chunk* chunk = world->chunks.Find(origin);
            // A player may walk where no chunk exists yet, so it is made on demand and looked up
            // again. If there is still none, it is skipped without using the budget.
            if (!chunk) {
                world->CreateChunk(origin.x, origin.y, origin.z);
                chunk = world->chunks.Find(origin);
            }
            if (!chunk)
                continue;
            server_->Send(peer, EncodeChunk(*chunk));
            // From here on SendChanges sends this player the chunk's edits, and Wanted answers yes
            // for it.
            c.chunks.insert(origin);
            if (--budget <= 0)
                break;
        }
    }
    // The starting place moves on each frame, so three players are served 0 1 2, then 1 2 0, then
    // 2 0 1, and none is starved by the shared budget.
    streamTurn_ = (streamTurn_ + 1) % order.size();
}

void ServerSession::SendTimeOfDay() {
    DayNightCycle* cycle = dayNight_.Get();
    if (!cycle)
        return;
    TimeOfDayMsg m;
    m.time = cycle->time;
    m.delayCount = cycle->delayCount;
    m.lerp = cycle->prevLerp;
    m.dayDelay = cycle->dayDelay;
    m.nightDelay = cycle->nightDelay;
    // One message serves all joined players; connections still logging in are passed over.
    for (const auto& [peer, c] : clients_)
        if (c.joined)
            server_->Send(peer, m);
}

}  // namespace ew::netplay
