// The client of playing together (see ClientSession.h).
#include "netplay/ClientSession.h"

#include "blocks/FireBlocks.h"
#include "creatures/CreatureManager.h"
#include "engine/core/Log.h"
#include "engine/net/NetworkIdentity.h"
#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"
#include "netgame/Messages.h"
#include "netplay/Avatar.h"
#include "netplay/ChunkCodec.h"
#include "shell/daynight/DayNightCycle.h"
#include "world/BasicBlocks.h"
#include "world/Chunk.h"
#include "world/LoadChunks.h"
#include "world/World.h"

namespace ew::netplay {

using MoxVoxel::Chunk;

// Prepares the client and turns the linked world into a mirror, but connects nothing: that is left
// to Start. Each link may be null, and its part is then skipped. What is hooked up here with a
// captured `this` has to be undone in the destructor.
ClientSession::ClientSession(Engine& engine, SessionLinks links, ClientSettings settings)
    : engine_(engine), settings_(std::move(settings)), creatures_(engine) {
    net::NetLimits limits;
    // a chunk full of placed blocks, each with its own state, is the largest thing a server sends
    limits.maxMessageSize = 2 * 1024 * 1024;
    // A chunk in which no two neighbouring cells match needs one run per cell, so counts up to a
    // whole chunk must pass.
    limits.maxCount = Chunk::kCellCount;
    client_ = std::make_unique<net::NetworkClient>(engine_, limits);
    engine_.services().Provide<net::NetworkClient>(client_.get());
    RegisterAvatarTemplate(engine_.scene());

    if (links.player)
        player_ = links.player->handle();
    if (links.dayNight)
        dayNight_ = links.dayNight->handle<DayNightCycle>();
    if (World* w = links.world) {
        world_ = w->handle<World>();
        // the server's world replaces this one: nothing of it is made, kept or saved here
        w->generator.reset();
        // Put in place before the chunks are destroyed, so that anything stored through the world
        // on the way out goes to this store and not to the player's own.
        w->store = std::make_shared<NullChunkStore>();
        for (const auto& [origin, chunk] : w->chunks.Entries())
            w->DestroyChunk(origin.x, origin.y, origin.z);
        w->takeUserEdit = [this](const WorldPos& p, const BlockRef& b) { return TakeEdit(p, b); };
    }
    if (LoadChunks* s = links.streaming) {
        streaming_ = s->handle<LoadChunks>();
        s->remoteWorld = true;
    }
    // May find no creature manager yet; Update tries again each frame until it does.
    LeaveCreaturesToServer();

    // The connection alone does not let the client play. It sends its protocol and name, then
    // waits in Joining until OnWelcome moves it on.
    client_->onConnected = [this] {
        state_ = State::Joining;
        client_->Send(JoinMsg{settings_.protocol, settings_.name});
    };
    client_->onDisconnected = [this] {
        // A refusal keeps its state when the connection ends, so the player still sees why.
        // Otherwise the reason is the first one found: a text already in lastError_, then the
        // network client's own error, then the plain sentence.
        if (state_ != State::Refused) {
            state_ = State::Disconnected;
            if (lastError_.empty())
                lastError_ = client_->lastError().empty() ? "the connection ended" : client_->lastError();
        }
        // the chunks and creatures were the server's: without it they are stale
        creatures_.Clear();
        if (World* w = world_.Get())
            for (const auto& [origin, chunk] : w->chunks.Entries())
                w->DestroyChunk(origin.x, origin.y, origin.z);
    };
    client_->RegisterHandler<WelcomeMsg>([this](const WelcomeMsg& m) { OnWelcome(m); });
    client_->RegisterHandler<netgame::ErrorMsg>(
        [this](const netgame::ErrorMsg& m) { OnError(m.text, m.causesDisconnect); });
    client_->RegisterHandler<ChunkDataMsg>([this](const ChunkDataMsg& m) { OnChunk(m); });
    client_->RegisterHandler<ChunkForgetMsg>([this](const ChunkForgetMsg& m) { OnForget(m); });
    client_->RegisterHandler<BlockChangeMsg>([this](const BlockChangeMsg& m) { OnChange(m); });
    client_->RegisterHandler<TimeOfDayMsg>([this](const TimeOfDayMsg& m) { OnTimeOfDay(m); });
    client_->RegisterHandler<CreaturesNearMsg>([this](const CreaturesNearMsg& m) { OnCreatures(m); });
    hookId_ = engine_.AddFrameStartHook([this] { Update(); });
}

// Detaches the session from what outlives it: the frame hook, the world's edit callback and the
// service entry.
ClientSession::~ClientSession() {
    engine_.RemoveFrameStartHook(hookId_);
    if (World* w = world_.Get())
        w->takeUserEdit = nullptr;
    if (LoadChunks* s = streaming_.Get())
        s->remoteWorld = false;
    // Cleared while the session is still whole. client_ is declared before lastError_ and
    // creatures_ and so is destroyed after them; a callback fired during its destruction would
    // touch members that are already gone.
    client_->onConnected = nullptr;
    client_->onDisconnected = nullptr;
    engine_.services().Withdraw<net::NetworkClient>(client_.get());
}

ClientSession* ClientSession::Of(Engine& engine) {
    return engine.services().Find<ClientSession>();
}

// True means only that the attempt has begun. The rest arrives through callbacks: onConnected
// sends the join and OnWelcome starts play. The old error is cleared first, since onDisconnected
// keeps a text it finds there.
bool ClientSession::Start() {
    lastError_.clear();
    if (!client_->Connect(settings_.host, settings_.port)) {
        state_ = State::Disconnected;
        lastError_ = client_->lastError();
        return false;
    }
    state_ = State::Connecting;
    return true;
}

void ClientSession::Leave() {
    client_->Disconnect();
}

const char* ClientSession::stateName() const {
    switch (state_) {
        case State::Idle:
            return "idle";
        case State::Connecting:
            return "connecting";
        case State::Joining:
            return "joining";
        case State::Playing:
            return "playing";
        case State::Refused:
            return "refused";
        case State::Disconnected:
            return "disconnected";
    }
    return "idle";
}

// An avatar without a network identity, one not live on the client side, and the player's own are
// left out.
std::vector<PlayerView> ClientSession::players() const {
    std::vector<PlayerView> out;
    for (Avatar* a : engine_.scene().FindObjectsOfType<Avatar>()) {
        const auto* id = a->gameObject()->GetComponent<net::NetworkIdentity>();
        if (!id || !id->isClient() || a->isOwn())
            continue;
        out.push_back({a->gameObject()->name, a->transform().position()});
    }
    return out;
}

void ClientSession::LeaveCreaturesToServer() {
    // the server's creatures are the ones this game shows; a scene built but not yet awake
    // offers its creature manager a frame later
    if (creaturesLeft_)
        return;
    if (auto* manager = engine_.services().Find<CreatureManager>()) {
        manager->LeaveCreaturesToServer();
        // the block menu's summons becomes a request (looked up each time: the session may go)
        Engine* engine = &engine_;
        // Captures the engine and not the session, because the destructor does not take this
        // callback back. The position is ignored: the request carries only the kind.
        manager->summonOnServer = [engine](const Vector3&, CreatureManager::CreatureType type) {
            if (ClientSession* session = ClientSession::Of(*engine)) session->RequestSummon(type);
        };
        creaturesLeft_ = true;
    }
}

// Outside Playing the request is dropped silently, neither queued nor reported as an error.
void ClientSession::RequestSummon(Creature::CreatureType type) {
    if (state_ == State::Playing)
        client_->Send(SummonRequestMsg{static_cast<std::int32_t>(type)});
}

// Reports the player's place at a limited rate. With an interval of 0.1, a report at 5.00 sets the
// next to 5.10, so a frame at 5.04 sends nothing.
void ClientSession::Update() {
    LeaveCreaturesToServer();
    if (state_ != State::Playing)
        return;
    GameObject* player = player_.Get();
    const double now = engine_.unscaledTime();
    if (!player || now < nextState_)
        return;
    // Counted from now and not from the missed time, so a long frame is not followed by a burst of
    // reports.
    nextState_ = now + settings_.stateInterval;
    PlayerStateMsg m;
    m.position = player->transform().position();
    m.yaw = player->transform().eulerAngles().y;
    // A lost report needs no resending, since the next one replaces it.
    client_->Send(m, net::kChannelUnreliable);
}

// Only a client that has sent its join and is still waiting accepts a welcome, so a second one
// ends the connection.
void ClientSession::OnWelcome(const WelcomeMsg&) {
    if (state_ != State::Joining)
        return client_->Drop("a welcome out of turn");
    state_ = State::Playing;
    // Zero lets the next Update report the position at once.
    nextState_ = 0;
}

// The text is kept even when the connection goes on. For a fatal error, Refused is set here, ahead
// of the disconnect, so that onDisconnected leaves both state and text alone.
void ClientSession::OnError(const std::string& text, bool causesDisconnect) {
    Log::Warning("ClientSession: the server says: " + text);
    lastError_ = text;
    if (causesDisconnect)
        state_ = State::Refused;
}

// Checks the state and position, makes an empty chunk and lets FillChunk fill it. A failure at any
// check ends the connection, while a world that is already gone just ignores the message.
void ClientSession::OnChunk(const ChunkDataMsg& m) {
    World* world = world_.Get();
    if (state_ != State::Playing)
        return client_->Drop("a chunk before the welcome");
    if (!world)
        return;
    // A true origin maps to itself, so a position inside a chunk is caught here. y must be 0
    // because the world is a single layer of chunks.
    if (!(World::ChunkOrigin(m.origin.x, m.origin.y, m.origin.z) == m.origin) || m.origin.y != 0)
        return client_->Drop("a chunk at a position that is no chunk's");
    // A chunk already held is replaced by a fresh one, since FillChunk needs it empty. This does
    // not count against the limit: with 1024 chunks held, a resent one passes and a new one is
    // refused.
    if (world->chunks.Find(m.origin)) {
        world->DestroyChunk(m.origin.x, m.origin.y, m.origin.z);
    } else if (world->chunks.size() >= settings_.maxChunks) {
        return client_->Drop("more chunks than a client keeps");
    }
    // While this is set, TakeEdit declines edits, so the session's own writes are not sent back to
    // the server as requests.
    applying_ = true;
    world->CreateChunk(m.origin.x, m.origin.y, m.origin.z);
    Chunk* chunk = world->chunks.Find(m.origin);
    std::string why;
    const bool filled = chunk && FillChunk(*chunk, m, why);
    applying_ = false;
    // `why` stays empty when the chunk could not be made at all.
    if (!filled) {
        if (chunk)
            world->DestroyChunk(m.origin.x, m.origin.y, m.origin.z);
        return client_->Drop("a chunk that does not decode: " + why);
    }
    // built at once rather than spread over frames: the player may be standing on it
    chunk->updateFromUser = true;
    // the neighbours' border faces were drawn against nothing
    for (const WorldPos& n : {WorldPos(m.origin.x - Chunk::chunkSizeX, 0, m.origin.z),
                              WorldPos(m.origin.x + Chunk::chunkSizeX, 0, m.origin.z),
                              WorldPos(m.origin.x, 0, m.origin.z - Chunk::chunkSizeZ),
                              WorldPos(m.origin.x, 0, m.origin.z + Chunk::chunkSizeZ)})
        if (Chunk* c = world->chunks.Find(n))
            c->update = true;
    // Counts chunks applied, replacements included, and never goes down, so it is not the number
    // held now.
    ++chunksReceived_;
}

// A chunk that is not held is no error: the message is ignored.
void ClientSession::OnForget(const ChunkForgetMsg& m) {
    if (World* world = world_.Get(); world && world->chunks.Find(m.origin))
        world->DestroyChunk(m.origin.x, m.origin.y, m.origin.z);
}

// A change comes in three forms. Number 0 without bytes empties the cell; a number with bytes
// defines that state and places it; a number alone places a state defined earlier. So after number
// 7 has come once with its bytes, 7 alone is enough.
void ClientSession::OnChange(const BlockChangeMsg& m) {
    World* world = world_.Get();
    if (!world)
        return;
    if (m.pos.y < 0 || m.pos.y >= Chunk::chunkSizeY)
        return client_->Drop("a change outside the world's layers");
    BlockRef block;
    if (m.blockId != 0 || !m.block.empty()) {
        if (m.blockId == 0)
            return client_->Drop("a change with a block but no number for it");
        // Stored before the chunk is looked up: even if that chunk is gone, later changes may name
        // this state by number alone. A number sent again with new bytes takes the new meaning.
        if (!m.block.empty())
            blockDefinitions_[m.blockId] = m.block;
        auto defined = blockDefinitions_.find(m.blockId);
        if (defined == blockDefinitions_.end())
            return client_->Drop("a change to a block number never given");
        // every cell gets a block of its own, made from the state's encoding
        std::vector<BlockRef> blocks;
        std::string why;
        if (!DecodeBlocks(defined->second, 1, blocks, why) || blocks.size() != 1)
            return client_->Drop("a change that does not decode: " + why);
        block = std::move(blocks.front());
    }
    Chunk* chunk = world->GetChunk(m.pos.x, m.pos.y, m.pos.z);
    if (!chunk)
        return;  // taken back meanwhile
    const int lx = m.pos.x - chunk->worldPos.x, ly = m.pos.y - chunk->worldPos.y, lz = m.pos.z - chunk->worldPos.z;
    applying_ = true;
    // as a local edit does: what leaves the cell goes properly, unless a fire now covers it
    Block* old = chunk->Cell(lx, ly, lz).get();
    // Must run before the assignment below, which lets go of the cell's reference and could free
    // the block that `old` points to. Under a fire the old block is only covered, so it is not
    // told that it is destroyed.
    if (old && old != block.get() && !(block && block->isFire))
        old->OnDestroy();
    chunk->Cell(lx, ly, lz) = std::move(block);
    chunk->RaiseHeight(lx, m.pos.y, lz);
    chunk->updateFromUser = true;
    // A cell on the chunk's edge also affects the faces drawn next door. Each call pairs a local
    // coordinate with one edge and the cell just past it: lx 0 goes with x - 1, the last lx with x
    // + 1, and z likewise.
    world->UpdateIfEqualFromUser(lx, 0, WorldPos(m.pos.x - 1, m.pos.y, m.pos.z));
    world->UpdateIfEqualFromUser(lx, Chunk::chunkSizeX - 1, WorldPos(m.pos.x + 1, m.pos.y, m.pos.z));
    world->UpdateIfEqualFromUser(lz, 0, WorldPos(m.pos.x, m.pos.y, m.pos.z - 1));
    world->UpdateIfEqualFromUser(lz, Chunk::chunkSizeZ - 1, WorldPos(m.pos.x, m.pos.y, m.pos.z + 1));
    applying_ = false;
}

// Takes over the server's values as they come; without a day and night cycle the message has no
// effect.
void ClientSession::OnTimeOfDay(const TimeOfDayMsg& m) {
    DayNightCycle* cycle = dayNight_.Get();
    if (!cycle)
        return;
    cycle->time = m.time;
    cycle->delayCount = m.delayCount;
    cycle->prevLerp = m.lerp;
    cycle->dayDelay = m.dayDelay;
    cycle->nightDelay = m.nightDelay;
}

// A list that fails a check takes all the copies with it before the connection is dropped, so none
// is left standing without updates.
void ClientSession::OnCreatures(const CreaturesNearMsg& m) {
    if (state_ != State::Playing)
        return client_->Drop("creatures before the welcome");
    std::string why;
    if (!creatures_.Apply(m, why)) {
        creatures_.Clear();
        client_->Drop(why);
    }
}

// Returns true when the session has taken the edit over and false for its own writes. A true
// result does not mean that the cell changed: the new block, if the server agrees, arrives later
// through OnChange.
bool ClientSession::TakeEdit(const WorldPos& pos, const BlockRef& block) {
    if (applying_)
        return false;
    // every other edit belongs to the server; before joining there is nothing to edit
    if (state_ != State::Playing)
        return true;
    EditRequestMsg m;
    m.pos = pos;
    if (block && block->isFire) {
        m.op = EditOp::Burn;
        // the fire that was lit here never takes a cell: the server lights its own, and only its
        // fires burn (a fire received from it is not in this game's fire list)
        auto& fires = BlockFire::FireList();
        // Matched by address, so only this very fire leaves the list and other fires keep burning.
        std::erase_if(fires, [&](const std::shared_ptr<BlockFire>& f) { return f.get() == block.get(); });
    } else if (!block || dynamic_cast<const BlockAir*>(block.get()) || block->IsWater()) {
        m.op = EditOp::Dig;  // digging leaves air, or water at the sea surface
    } else {
        m.op = EditOp::Place;
        // Sent as a list of one, so the block's own state travels with it. Dig and Burn leave this
        // field unset.
        m.block = EncodeBlocks({block});
    }
    client_->Send(m);
    return true;
}

}  // namespace ew::netplay
