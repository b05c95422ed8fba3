// A cloud made of blocks: an 8 x 55 x 8 box that meshes itself with its blocks' CloudData (no
// collider). Reads and writes outside the box go to the world, as for a chunk. Nothing in the game
// makes one today; World::CreateCloud is the way to.
#pragma once

#include <array>

#include "engine/scene/Component.h"
#include "world/Block.h"
#include "world/WorldPos.h"

namespace ew {

class World;
class MeshFilter;

namespace MoxVoxel {

class Cloud : public Component, public BlockGrid {
public:
    static constexpr int CloudSizeX = 8;
    static constexpr int CloudSizeY = 55;
    static constexpr int CloudSizeZ = 8;
    static constexpr int kCellCount = CloudSizeX * CloudSizeY * CloudSizeZ;

    static bool InRange(int x, int y, int z) {
        return x >= 0 && x < CloudSizeX && y >= 0 && y < CloudSizeY && z >= 0 && z < CloudSizeZ;
    }
    static constexpr int Index(int x, int y, int z) { return (x * CloudSizeY + y) * CloudSizeZ + z; }

    std::array<BlockRef, kCellCount> blocks{};
    World* world = nullptr;
    WorldPos worldPos;
    bool rendered = true;
    MeshFilter* filter = nullptr;  // found on the object when not set

    BlockRef GetBlock(int x, int y, int z) override;
    void SetBlock(int x, int y, int z, BlockRef block, bool onlyIfEmpty);

    void Update() override;
    // Builds the mesh now (the per-frame step does this when `rendered` is false).
    void Rebuild();
};

}  // namespace MoxVoxel
}  // namespace ew
