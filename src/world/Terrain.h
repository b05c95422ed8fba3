// Block access from a ray hit: turning a hit point and surface normal into the block that was hit
// (or the empty cell in front of its face), and reading or writing that block. The hit may be on
// a chunk's own collider or on one of its child colliders (the no-walk mesh).
#pragma once

#include "engine/scene/Collider.h"
#include "world/Block.h"
#include "world/WorldPos.h"

namespace ew {

namespace MoxVoxel {
class Chunk;
}

// What a ray cast reports; the physics layer fills it in.
struct RayHit {
    Vector3 point{0, 0, 0};
    Vector3 normal{0, 0, 0};
    Collider* collider = nullptr;
};

class Terrain {
public:
    Terrain() = delete;

    // Each coordinate rounded to the nearest integer, halves to even.
    static WorldPos GetBlockPos(const Vector3& pos);
    static WorldPos GetBlockPos(const RayHit& hit, bool adjacent);
    static float MoveWithinBlock(float pos, float norm, bool adjacent);

    static bool SetBlockFromUser(const RayHit& hit, BlockRef block, bool adjacent);
    static bool SetBlockFromUser(const WorldPos& pos, MoxVoxel::Chunk* chunk, BlockRef block, bool adjacent);
    static BlockRef GetBlock(const RayHit& hit, bool adjacent);

    // The chunk on the hit collider's object or on one of its ancestors.
    static MoxVoxel::Chunk* ChunkOf(const RayHit& hit);
};

}  // namespace ew
