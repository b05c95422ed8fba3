// Ray-hit conversion and the hit-based edit path.
#include "world/Terrain.h"

#include <cmath>

#include "engine/scene/GameObject.h"
#include "world/Chunk.h"
#include "world/World.h"

namespace ew {

using MoxVoxel::Chunk;

// Turns ray hits into block cells and passes reads and edits on to the world of the chunk that was
// hit. ChunkOf finds the chunk, MoveWithinBlock shifts each coordinate off the face, and rounding
// then picks the cell. Blocks are centred on whole coordinates, so their faces lie at halves,
// where rounding alone could not choose a side.
WorldPos Terrain::GetBlockPos(const Vector3& pos) {
    return {math::RoundToInt(pos.x), math::RoundToInt(pos.y), math::RoundToInt(pos.z)};
}

float Terrain::MoveWithinBlock(float pos, float norm, bool adjacent) {
    float f = pos - std::trunc(pos);
    // With a hit at x = 2.5 and normal +1, adjacent gives 3.0 (the cell in front) and otherwise
    // 2.0 (the block hit). trunc keeps the sign, so -2.5 leaves -0.5 and needs its own test.
    if (f == 0.5f || f == -0.5f) return adjacent ? pos + norm * 0.5f : pos - norm * 0.5f;
    return pos;
}

WorldPos Terrain::GetBlockPos(const RayHit& hit, bool adjacent) {
    Vector3 p(MoveWithinBlock(hit.point.x, hit.normal.x, adjacent), MoveWithinBlock(hit.point.y, hit.normal.y, adjacent),
              MoveWithinBlock(hit.point.z, hit.normal.z, adjacent));
    return GetBlockPos(p);
}

Chunk* Terrain::ChunkOf(const RayHit& hit) {
    if (!hit.collider || !hit.collider->gameObject()) return nullptr;
    return hit.collider->gameObject()->GetComponentInParent<Chunk>();
}

// True means that a chunk was hit, not that a block changed: a hit on the bottom layer also
// returns true.
bool Terrain::SetBlockFromUser(const RayHit& hit, BlockRef block, bool adjacent) {
    Chunk* chunk = ChunkOf(hit);
    if (!chunk) return false;
    WorldPos pos = GetBlockPos(hit, adjacent);
    // the bottom layer of the world cannot be edited
    if (pos.y >= 1 && chunk->world) chunk->world->SetBlockFromUser(pos, std::move(block));
    return true;
}

bool Terrain::SetBlockFromUser(const WorldPos& pos, Chunk* chunk, BlockRef block, bool) {
    if (!chunk) return false;
    if (pos.y < 1) return true;
    chunk->maxHeight = std::max(chunk->maxHeight, pos.y);
    int lx = pos.x - chunk->worldPos.x, lz = pos.z - chunk->worldPos.z;
    // The position may lie across the chunk's border, where this chunk has no column to raise.
    if (Chunk::InRangeX(lx) && Chunk::InRangeZ(lz)) chunk->BlockHeight(lx, lz) = std::max(chunk->BlockHeight(lx, lz), pos.y);
    if (chunk->world) chunk->world->SetBlockFromUser(pos, std::move(block));
    return true;
}

BlockRef Terrain::GetBlock(const RayHit& hit, bool adjacent) {
    Chunk* chunk = ChunkOf(hit);
    if (!chunk || !chunk->world) return nullptr;
    return chunk->world->GetBlock(GetBlockPos(hit, adjacent));
}

}  // namespace ew
