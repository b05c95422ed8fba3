// Burning, spreading and burning away.
#include "blocks/FireBlocks.h"

#include <algorithm>

#include "blocks/BlockLinks.h"
#include "blocks/BlockObject.h"
#include "blocks/PlayerFacing.h"
#include "engine/scene/Services.h"
#include "blocks/WaterBlocks.h"
#include "engine/core/Random.h"
#include "world/BasicBlocks.h"
#include "world/Chunk.h"
#include "world/Terrain.h"
#include "world/WaterLevel.h"
#include "world/World.h"

namespace ew {

using MoxVoxel::Chunk;

namespace {

// While the pass walks the list, the fire being advanced is at walkIndex; one that burns away
// there only empties its slot, and the pass closes the gaps at its end, so a pass over n fires
// costs O(n) however many burn away in it.
struct FireState {
    std::vector<std::shared_ptr<BlockFire>> list;
    bool walking = false;
    std::size_t walkIndex = 0;
};

// The fires of the running game: each engine has its own list.
FireState& State() { return Services::Current().Get<FireState>(); }

}  // namespace

std::shared_ptr<BlockFire> BlockFire::Make(BlockRef cloneBlock) {
    auto fire = NewBlock<BlockFire>();
    fire->overrideBlock = std::move(cloneBlock);
    fire->yRot = PlayerFacing::RoundedYRot() - 90;
    State().list.push_back(fire);
    return fire;
}


BlockFire::~BlockFire() {
    std::vector<BlockRef> links;
    TakeLinks(*this, links);
    ReleaseLinks(links);
}

bool BlockFire::IsWater() {
    // fires inside fires are walked here, not by recursion. The game never wraps a fire in a fire
    // (a burning block does not burn), so a walk this long has met a cycle.
    constexpr int kMaxWrapping = 64;
    Block* burning = overrideBlock.get();
    for (int depth = 0; burning; ++depth) {
        auto* fire = dynamic_cast<BlockFire*>(burning);
        if (!fire) return burning->IsWater();
        if (fire == this || depth >= kMaxWrapping) return false;
        burning = fire->overrideBlock.get();
    }
    return Block::IsWater();
}

void BlockFire::OnUpdate(float deltaTime) {
    // The list grows (spreading) and shrinks (burning away) while it is walked: the end is read
    // again at every step, so fires lit during the pass are advanced in it too, and every fire
    // that was in the list at the start is advanced exactly once.
    FireState& state = State();
    auto& list = state.list;
    if (state.walking) return;  // a pass never starts inside another
    state.walking = true;
    for (state.walkIndex = 0; state.walkIndex < list.size(); ++state.walkIndex) {
        std::shared_ptr<BlockFire> fire = list[state.walkIndex];  // kept alive through its own removal
        if (fire) fire->Update(deltaTime);
    }
    state.walking = false;
    list.erase(std::remove(list.begin(), list.end(), nullptr), list.end());
}

bool BlockFire::Update(float deltaTime) {
    // burning away drops the cell's and the list's references: stay alive to the end of the call
    const std::shared_ptr<BlockFire> self = weak_from_this().lock();
    destroyCount += deltaTime;
    igniteCount += deltaTime;
    if (igniteCount >= timeTillIgnite) {
        igniteCount = 0;
        TerrainFire::IgniteNeighbours(worldPos, chunk.Get());
    }
    if (destroyCount < timeTillDestroyed) return false;
    // Not meshed yet: the cell is not known, so the fire keeps burning until its chunk shows it.
    if (!meshed_) return false;
    destroyCount = 0;
    Chunk* c = chunk.Get();
    World* world = c ? c->world : nullptr;
    // A fire whose chunk went (unloaded: the cell was saved as air), or whose cell now holds
    // something else, has nothing left to replace; it leaves the list instead of staying forever.
    if (!world || world->PeekBlock(worldPos.x, worldPos.y, worldPos.z) != this) {
        LeaveList();
        return true;
    }
    BlockRef replacement;
    if (WaterHeight() >= static_cast<float>(worldPos.y)) {
        replacement = NewBlock<BlockWater>();
    } else {
        replacement = NewBlock<BlockAir>();
    }
    // the chunk replaces a fire in place and calls its OnDestroy, which leaves the list
    world->SetBlockFromUser(worldPos, std::move(replacement));
    LeaveList();
    return true;
}

void BlockFire::MakeFire(Chunk* c, int x, int y, int z) {
    if (fireObject) return;
    if (!c || !c->gameObject()) return;
    chunk = c->handle<Chunk>();
    BlockObjectRequest request;
    request.templatePath = kTemplate;
    request.name = "FIRE";
    request.localPosition = Vector3(static_cast<float>(x), static_cast<float>(y), static_cast<float>(z));
    request.copyEuler = Vector3(0, static_cast<float>(yRot), 0);
    request.ownerClass = ClassName();
    if (GameObject* h = CreateBlockObject(c, request)) {
        fireObject = h->handle();
        worldPos = Terrain::GetBlockPos(h->transform().position());
        meshed_ = true;
    }
}

std::vector<std::shared_ptr<BlockFire>>& BlockFire::FireList() { return State().list; }

void BlockFire::LeaveList() {
    FireState& state = State();
    auto& list = state.list;
    if (state.walking && state.walkIndex < list.size() && list[state.walkIndex].get() == this) {
        list[state.walkIndex].reset();
        return;
    }
    auto it = std::find_if(list.begin(), list.end(), [this](const auto& f) { return f.get() == this; });
    if (it == list.end()) return;
    if (state.walking) {
        it->reset();
    } else {
        list.erase(it);
    }
}

void BlockFire::OnDestroy() {
    LeaveList();
    DestroyBlockObject(fireObject);
    if (overrideBlock) {
        BlockRef burnt = std::move(overrideBlock);
        burnt->OnDestroy();
    }
}

MeshData& BlockFire::BlockData(Chunk* c, int x, int y, int z, MeshData& meshData) {
    MakeFire(c, x, y, z);
    return overrideBlock ? overrideBlock->BlockData(c, x, y, z, meshData) : meshData;
}

#define EW_FIRE_FORWARD_FACE(Face)                                                        \
    MeshData& BlockFire::Face(Chunk* c, int x, int y, int z, MeshData& meshData) {        \
        return overrideBlock ? overrideBlock->Face(c, x, y, z, meshData) : meshData;       \
    }
EW_FIRE_FORWARD_FACE(FaceDataUp)
EW_FIRE_FORWARD_FACE(FaceDataDown)
EW_FIRE_FORWARD_FACE(FaceDataNorth)
EW_FIRE_FORWARD_FACE(FaceDataEast)
EW_FIRE_FORWARD_FACE(FaceDataSouth)
EW_FIRE_FORWARD_FACE(FaceDataWest)
#undef EW_FIRE_FORWARD_FACE

MeshData& BlockFire::CloudData(BlockGrid* cloud, int x, int y, int z, MeshData& meshData) {
    return overrideBlock ? overrideBlock->CloudData(cloud, x, y, z, meshData) : meshData;
}

std::array<Vector2, 4> BlockFire::FaceUVs(Direction direction) {
    return overrideBlock ? overrideBlock->FaceUVs(direction) : Block::FaceUVs(direction);
}

bool BlockFire::IsSolid(Direction direction) {
    return overrideBlock ? overrideBlock->IsSolid(direction) : false;
}

Block::Tile BlockFire::TexturePosition(Direction direction) {
    return overrideBlock ? overrideBlock->TexturePosition(direction) : Block::TexturePosition(direction);
}

// ---- spreading -----------------------------------------------------------------------------

void TerrainFire::IgniteNeighbours(const WorldPos& pos, Chunk* chunk) {
    static constexpr int kSteps[6][3] = {{-1, 0, 0}, {1, 0, 0}, {0, -1, 0}, {0, 1, 0}, {0, 0, -1}, {0, 0, 1}};
    for (const auto& s : kSteps) {
        const WorldPos n(pos.x + s[0], pos.y + s[1], pos.z + s[2]);
        if (n.y < 1 || !chunk || !chunk->world) continue;
        BlockRef b = chunk->world->GetBlock(n);
        if (!b || !b->IsFlammable()) continue;
        if (Random::Range(0, 100) > 30) continue;
        Terrain::SetBlockFromUser(n, chunk, BlockFire::Make(std::move(b)), false);
    }
}

}  // namespace ew
