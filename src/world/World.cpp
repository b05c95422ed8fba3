// World-level block access, chunk creation and destruction.
#include "world/World.h"

#include <cmath>

#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Mesh.h"
#include "world/BasicBlocks.h"
#include "world/Chunk.h"
#include "world/Cloud.h"

namespace ew {

using MoxVoxel::Chunk;

// Maps world coordinates to loaded chunks and runs block access and the lifetime of chunks and
// clouds on top of that. Reads and writes find the chunk by its origin and subtract worldPos to
// get the local cell. An edit flags its chunk and any loaded neighbour that touches the cell, with
// one flag for user edits and another for the rest. Chunks are registered under their origin, so
// creation and destruction must be given exactly that position.
WorldPos World::ChunkOrigin(int x, int y, int z) {
    auto origin = [](int v, int size) {
        // Integer division would truncate towards zero and put -1 in the chunk at 0. With a size
        // of 10, -1 gives -0.1, floor makes it -1, and the origin is -10.
        return static_cast<int>(std::floor(static_cast<float>(v) / static_cast<float>(size))) * size;
    };
    return {origin(x, Chunk::chunkSizeX), origin(y, Chunk::chunkSizeY), origin(z, Chunk::chunkSizeZ)};
}

Chunk* World::GetChunk(int x, int y, int z) const { return chunks.Find(ChunkOrigin(x, y, z)); }

BlockRef World::GetBlock(int x, int y, int z) const {
    if (Chunk* c = GetChunk(x, y, z)) return c->GetBlock(x - c->worldPos.x, y - c->worldPos.y, z - c->worldPos.z);
    return NewBlock<BlockAir>();
}

// The plain pointer shares no ownership, so it should not be kept across an edit of that cell or
// the unloading of its chunk.
Block* World::PeekBlock(int x, int y, int z) const {
    if (Chunk* c = GetChunk(x, y, z)) {
        return c->Cell(x - c->worldPos.x, y - c->worldPos.y, z - c->worldPos.z).get();
    }
    return nullptr;
}

// The two values are a local coordinate and the border value it is tested against; pos is the cell
// just across that border. An unloaded neighbour is skipped.
void World::UpdateIfEqual(int value1, int value2, const WorldPos& pos) {
    if (value1 != value2) return;
    if (Chunk* c = GetChunk(pos.x, pos.y, pos.z)) c->update = true;
}

void World::UpdateIfEqualFromUser(int value1, int value2, const WorldPos& pos) {
    if (value1 != value2) return;
    if (Chunk* c = GetChunk(pos.x, pos.y, pos.z)) c->updateFromUser = true;
}

template <class Flag>
void World::FlagNeighbours(int x, int y, int z, const Chunk& c, Flag flag) {
    const int lx = x - c.worldPos.x, ly = y - c.worldPos.y, lz = z - c.worldPos.z;
    flag(lx, 0, WorldPos(x - 1, y, z));
    flag(lx, Chunk::chunkSizeX - 1, WorldPos(x + 1, y, z));
    flag(ly, 0, WorldPos(x, y - 1, z));
    flag(ly, Chunk::chunkSizeY - 1, WorldPos(x, y + 1, z));
    flag(lz, 0, WorldPos(x, y, z - 1));
    flag(lz, Chunk::chunkSizeZ - 1, WorldPos(x, y, z + 1));
}

void World::SetBlock(int x, int y, int z, BlockRef block, bool onlyIfEmpty) {
    Chunk* c = GetChunk(x, y, z);
    if (!c) return;
    c->SetBlock(x - c->worldPos.x, y - c->worldPos.y, z - c->worldPos.z, std::move(block), onlyIfEmpty);
    // Set whatever became of the write, since SetBlock's outcome with onlyIfEmpty is not looked at
    // here.
    c->update = true;
    FlagNeighbours(x, y, z, *c, [this](int a, int b, const WorldPos& p) { UpdateIfEqual(a, b, p); });
}

void World::SetBlockFromUser(int x, int y, int z, BlockRef block) {
    // Asked before the chunk lookup, so an edit can be taken even where no chunk is loaded. A
    // taken edit changes nothing here and does not reach onUserEdit.
    if (takeUserEdit && takeUserEdit(WorldPos(x, y, z), block)) return;
    Chunk* c = GetChunk(x, y, z);
    if (!c) return;
    // x and z are local to the chunk, but the height is passed as a world y.
    c->RaiseHeight(x - c->worldPos.x, y, z - c->worldPos.z);
    c->SetBlockFromUser(x - c->worldPos.x, y - c->worldPos.y, z - c->worldPos.z, std::move(block));
    c->updateFromUser = true;
    FlagNeighbours(x, y, z, *c, [this](int a, int b, const WorldPos& p) { UpdateIfEqualFromUser(a, b, p); });
    if (onUserEdit) onUserEdit(WorldPos(x, y, z));
}

void World::CreateChunk(int x, int y, int z) {
    Scene& s = scene();
    GameObject* go = chunkTemplate ? s.Instantiate(chunkTemplate, Vector3(x, y, z), math::Identity()) : nullptr;
    // Also reached when instantiating the template gave no object.
    if (!go) {
        go = s.CreateObject("Chunk");
        go->AddComponent<MeshFilter>();
        go->AddComponent<MeshRenderer>()->material = Chunk::kOpaqueMaterial;
        go->AddComponent<MeshCollider>();
        go->AddComponent<Chunk>();
        go->transform().SetPosition(Vector3(x, y, z));
    }
    Chunk* chunk = go->GetComponent<Chunk>();
    if (!chunk) {
        Log::Error("World: the chunk template has no Chunk component");
        s.DestroyImmediate(go);
        return;
    }
    chunk->world = this;
    chunk->worldPos = WorldPos(x, y, z);
    // Registered before the generator runs, so that world lookups made during generation already
    // find this chunk.
    chunks.Set(chunk->worldPos, chunk);
    if (generator) generator->ChunkGen(*chunk);
    // Has to stand between generating and loading: after Load the mark would also cover the stored
    // blocks.
    chunk->SetBlocksUnmodified();
    if (store) store->Load(*chunk);
}

void World::DestroyChunk(int x, int y, int z) {
    // An exact lookup, unlike GetChunk: a position inside the chunk other than its origin finds
    // nothing.
    Chunk* chunk = chunks.Find(WorldPos(x, y, z));
    if (!chunk) return;
    if (store) store->SaveChunk(*chunk);
    chunk->NotifyUnloaded();
    for (Transform* child : chunk->transform().children()) {
        GameObject* go = child->gameObject();
        if (auto* f = go->GetComponent<MeshFilter>()) f->mesh.reset();
        if (auto* c = go->GetComponent<MeshCollider>()) c->sharedMesh.reset();
    }
    // Removed before the object is destroyed, so the dictionary is not left with a pointer to a
    // dead chunk.
    chunks.Remove(WorldPos(x, y, z));
    scene().DestroyImmediate(chunk->gameObject());
}

void World::SaveAll() {
    if (!store) return;
    for (const auto& [pos, chunk] : chunks.Entries()) store->SaveChunk(*chunk);
}

MoxVoxel::Cloud* World::CreateCloud(int x, int y, int z) {
    Vector3 at(static_cast<float>(x), static_cast<float>(y + 40), static_cast<float>(z));
    GameObject* go = cloudTemplate ? scene().Instantiate(cloudTemplate, at, math::Identity()) : nullptr;
    if (!go) {
        go = scene().CreateObject("Cloud");
        go->AddComponent<MeshFilter>();
        go->AddComponent<MeshRenderer>()->material = "Cloud";
        go->AddComponent<MoxVoxel::Cloud>();
        go->transform().SetPosition(at);
    }
    auto* cloud = go->GetComponent<MoxVoxel::Cloud>();
    if (!cloud) {
        Log::Error("World: the cloud template has no Cloud component");
        scene().DestroyImmediate(go);
        return nullptr;
    }
    cloud->world = this;
    cloud->worldPos = WorldPos(x, y + 40, z);
    // Runs after worldPos is set, because a filler may work out its cells from it, as CloudGen
    // does.
    if (cloudFiller) cloudFiller(*cloud);
    return cloud;
}

}  // namespace ew
