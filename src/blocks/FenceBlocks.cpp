// Fence joining and ladder objects.
#include "blocks/FenceBlocks.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <unordered_set>

#include "blocks/BlockLinks.h"
#include "blocks/BlockObject.h"
#include "blocks/FireBlocks.h"
#include "blocks/PlayerFacing.h"
#include "engine/scene/Services.h"
#include "world/Chunk.h"

namespace ew {

using MoxVoxel::Chunk;

namespace {
struct FenceState {
    std::vector<std::shared_ptr<BlockFence>> list;
    std::vector<std::weak_ptr<BlockFence>> loaded;  // fences read from files, see AdoptLoaded

    FenceState() = default;
    FenceState(const FenceState&) = delete;
    FenceState& operator=(const FenceState&) = delete;
    // The scene (and every chunk) has gone before the services: what the list and the loaded
    // posts still hold among themselves is freed, cycles included.
    ~FenceState() {
        std::vector<BlockRef> all(list.begin(), list.end());
        list.clear();
        for (const auto& w : loaded) {
            if (auto f = w.lock()) all.push_back(std::move(f));
        }
        loaded.clear();
        ReleaseUnreachable(all);
    }
    void Sweep() {
        std::vector<BlockRef> watched;
        std::vector<std::weak_ptr<BlockFence>> still;
        for (const auto& w : loaded) {
            if (auto f = w.lock()) {
                still.push_back(w);
                watched.push_back(std::move(f));
            }
        }
        loaded = std::move(still);
        ReleaseUnreachable(watched);
    }
};

// Cuts a post's own links once it can no longer be meshed (removed, or a stale copy of a
// reloaded post): nothing reads them any more, and a cycle through them would never be freed.
void CutLinks(BlockFence& fence) {
    std::vector<BlockRef> links;
    TakeLinks(fence, links);
    ReleaseLinks(links);
}
}  // namespace

// The fences of the running game: each engine has its own list.
std::vector<std::shared_ptr<BlockFence>>& BlockFence::fenceList() { return Services::Current().Get<FenceState>().list; }

MeshData& AllUnhiddenFaces(Block& b, Chunk* chunk, int x, int y, int z, MeshData& meshData) {
    using D = Block::Direction;
    meshData.useRenderDataForCol = true;
    MeshData* m = &meshData;
    if (!NeighbourIsSolid(chunk, x, y + 1, z, D::down)) m = &b.FaceDataUp(chunk, x, y, z, *m);
    if (!NeighbourIsSolid(chunk, x, y - 1, z, D::up)) m = &b.FaceDataDown(chunk, x, y, z, *m);
    if (!NeighbourIsSolid(chunk, x, y, z + 1, D::south)) m = &b.FaceDataNorth(chunk, x, y, z, *m);
    if (!NeighbourIsSolid(chunk, x + 1, y, z, D::west)) m = &b.FaceDataEast(chunk, x, y, z, *m);
    if (!NeighbourIsSolid(chunk, x, y, z - 1, D::north)) m = &b.FaceDataSouth(chunk, x, y, z, *m);
    if (!NeighbourIsSolid(chunk, x - 1, y, z, D::east)) m = &b.FaceDataWest(chunk, x, y, z, *m);
    return *m;
}

// ---- fence ---------------------------------------------------------------------------------

BlockFence::BlockFence() {
    fencePanelHeight = 0.1f;
    halfVoxSizeX = 0.1f;
}

BlockFence::~BlockFence() {
    std::vector<BlockRef> links;
    TakeLinks(*this, links);
    ReleaseLinks(links);
}

void BlockFence::AdoptLoaded(const std::vector<BlockRef>& blocks) {
    FenceState& state = Services::Current().Get<FenceState>();
    // every fence reachable from the loaded blocks, each once
    std::vector<Block*> stack;
    std::unordered_set<Block*> seen;
    for (const BlockRef& b : blocks) {
        // only kinds with links lead anywhere; a chunk file holds thousands of plain blocks
        const bool linked = dynamic_cast<BlockFence*>(b.get()) || dynamic_cast<BlockFire*>(b.get());
        if (linked && seen.insert(b.get()).second) stack.push_back(b.get());
    }
    std::vector<Block*> found;
    while (!stack.empty()) {
        Block* b = stack.back();
        stack.pop_back();
        if (auto* fence = dynamic_cast<BlockFence*>(b)) {
            if (auto self = fence->weak_from_this().lock()) state.loaded.push_back(self);
        }
        found.clear();
        LinkedBlocks(*b, found);
        for (Block* next : found) {
            if (seen.insert(next).second) stack.push_back(next);
        }
    }
    state.Sweep();
}

MeshData& BlockFence::BlockData(Chunk* c, int x, int y, int z, MeshData& meshData) {
    meshData.useRenderDataForCol = true;
    MeshData* m = &FaceDataUp(c, x, y, z, meshData);
    m = &FaceDataDown(c, x, y, z, *m);
    m = &FaceDataNorth(c, x, y, z, *m);
    m = &FaceDataEast(c, x, y, z, *m);
    m = &FaceDataSouth(c, x, y, z, *m);
    return FaceDataWest(c, x, y, z, *m);
}

void BlockFence::Register(Chunk* c, int x, int y, int z) {
    if (c) chunk = c->handle<Chunk>();
    pos = c ? WorldPos(x + c->worldPos.x, y + c->worldPos.y, z + c->worldPos.z) : WorldPos(x, y, z);
    added = true;
    std::shared_ptr<BlockFence> self = weak_from_this().lock();
    if (!self) return;  // not owned by a cell: nothing can refer to it
    // A post read back from a save file is a new object at the place of the one that was there
    // when its chunk unloaded. The old one (its chunk gone) leaves the list, and links to it or
    // to a stand-in copy at this place now name this post, so that removing it clears them; a
    // stand-in this post points at gives way to the live post at its place in the same way.
    auto stale = [&](const std::shared_ptr<BlockFence>& f) {
        return f.get() != this && f->pos == pos && f->added && !f->chunk;
    };
    auto firstStale = std::stable_partition(fenceList().begin(), fenceList().end(), [&](const auto& f) { return !stale(f); });
    std::vector<std::shared_ptr<BlockFence>> gone(std::make_move_iterator(firstStale), std::make_move_iterator(fenceList().end()));
    fenceList().erase(firstStale, fenceList().end());
    for (const auto& f : fenceList()) {
        const auto& t = f->targetFence;
        if (t && t != self && t->pos == pos && f.get() != this && (!t->added || !t->chunk)) f->targetFence = self;
    }
    if (targetFence && (!targetFence->added || !targetFence->chunk)) {
        for (const auto& f : fenceList()) {
            if (f != targetFence && f->pos == targetFence->pos && f->chunk) {
                targetFence = f;
                break;
            }
        }
    }
    fenceList().push_back(self);
    for (const auto& f : gone) CutLinks(*f);
}

void BlockFence::FindTarget() {
    std::shared_ptr<BlockFence> best;
    float bestDistance = 0;
    const Vector3 here(static_cast<float>(pos.x), static_cast<float>(pos.y), static_cast<float>(pos.z));
    for (const auto& d : fenceList()) {
        if (d.get() == this || d->pos == pos) continue;
        if (d->pos.y != pos.y) continue;
        const Vector3 there(static_cast<float>(d->pos.x), static_cast<float>(d->pos.y), static_cast<float>(d->pos.z));
        const float distance = glm::distance(here, there);
        if (!(distance < 5.0f)) continue;
        if (best && !(distance < bestDistance)) continue;  // a tie keeps the earlier post
        // two posts never join each other both ways
        if (d->targetFence && (d->targetFence.get() == this || d->targetFence->pos == pos)) continue;
        best = d;
        bestDistance = distance;
    }
    if (!best) return;
    targetFence = best;
    if (Chunk* tc = best->chunk.Get()) tc->updateFromUser = true;
}

MeshData& BlockFence::FaceDataWest(Chunk* c, int x, int y, int z, MeshData& m) {
    if (!added) Register(c, x, y, z);
    if (!targetFence) FindTarget();
    const float hx = halfVoxSizeX, hy = halfVoxSizeY, fx = static_cast<float>(x), fy = static_cast<float>(y),
                fz = static_cast<float>(z);
    if (targetFence) {
        const WorldPos origin = c ? c->worldPos : WorldPos();
        const float tx = static_cast<float>(targetFence->pos.x - origin.x);
        const float tz = static_cast<float>(targetFence->pos.z - origin.z);
        const float ax = fx - hx / 2, az = fz - hx;
        const float lo = fy - hy + fencePanelHeight, hi = fy + hy - fencePanelHeight;
        m.AddQuad({tx, lo, tz}, {tx, hi, tz}, {ax, hi, az}, {ax, lo, az});
        AddFaceUVs(Direction::west, m);
        m.AddQuad({ax, lo, az}, {ax, hi, az}, {tx, hi, tz}, {tx, lo, tz});
        AddFaceUVs(Direction::west, m);
    }
    m.AddQuad({fx - hx, fy - hy, fz + hx}, {fx - hx, fy + hy, fz + hx}, {fx - hx, fy + hy, fz - hx},
              {fx - hx, fy - hy, fz - hx});
    AddFaceUVs(Direction::up, m);  // the post looks the same on all six sides
    return m;
}

void BlockFence::OnDestroy() {
    for (const auto& f : fenceList()) {
        if (f.get() != this && f->targetFence.get() == this) f->targetFence.reset();
    }
    fenceList().erase(std::remove_if(fenceList().begin(), fenceList().end(), [this](const auto& f) { return f.get() == this; }),
                    fenceList().end());
    CutLinks(*this);
}

// ---- ladder --------------------------------------------------------------------------------

BlockLadder::BlockLadder() : BlockLadder(PlayerFacing::RoundedYRot()) {}

BlockLadder::BlockLadder(int turnDegrees) : yRot(turnDegrees) { halfVoxSizeX = 0.5f; }

MeshData& BlockLadder::BlockData(Chunk* c, int x, int y, int z, MeshData& meshData) {
    MeshData& m = AllUnhiddenFaces(*this, c, x, y, z, meshData);
    if (!ladderObject) {
        BlockObjectRequest request;
        request.templatePath = kTemplate;
        request.name = "LADDER";
        request.localPosition = Vector3(static_cast<float>(x), static_cast<float>(y), static_cast<float>(z));
        request.copyEuler = Vector3(0, static_cast<float>(yRot), 0);
        request.ownerClass = ClassName();
        if (GameObject* h = CreateBlockObject(c, request)) ladderObject = h->handle();
    }
    return m;
}

void BlockLadder::OnDestroy() { DestroyBlockObject(ladderObject); }

}  // namespace ew
