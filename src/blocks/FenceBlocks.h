// Fences and ladders. A fence is a thin post that, when first meshed, registers in the static
// fence list and joins itself with a two-sided panel to the nearest other post on its level
// (below 5 cells, the earlier post winning a tie, never both ways). A ladder is an invisible
// climbing cell in the chunk's no-walk mesh, shown by a ladder object turned to the placer.
#pragma once

#include <memory>
#include <vector>

#include "engine/scene/GameObject.h"
#include "engine/scene/Handle.h"
#include "world/Block.h"
#include "world/WorldPos.h"

namespace ew {

namespace MoxVoxel {
class Chunk;
}

class BlockFence : public Block, public std::enable_shared_from_this<BlockFence> {
public:
    EW_BLOCK_KIND(BlockFence)

    bool hasFence = false;                      // not used by the logic
    bool added = false;                         // registered in fenceList, pos known
    std::shared_ptr<BlockFence> targetFence;    // stored
    std::shared_ptr<BlockFence> previousFence;  // stored; always none
    std::shared_ptr<BlockFence> targetFence2;   // not used by the logic
    WorldPos pos;                               // stored; set on first meshing
    Handle<MoxVoxel::Chunk> chunk;              // the chunk that meshed the post
    float fencePanelHeight = 0.1f;              // stored

    // Every fence meshed and not removed, in order of first meshing.
    // Every fence of the running game (one list per engine, kept in its services).
    static std::vector<std::shared_ptr<BlockFence>>& fenceList();

    // Blocks just read from a save file: the fences among them and those they link to (stand-in
    // copies included) are watched, and links that only keep a cycle of unused posts alive are
    // cut, now and at each later call, and when the game ends. Posts in the list, in a cell or
    // otherwise held are never touched.
    static void AdoptLoaded(const std::vector<BlockRef>& blocks);

    BlockFence();
    // Frees a chain of links in a loop, not one nested destructor per post.
    ~BlockFence() override;

    bool IsTransparent() override { return true; }
    bool IsFlammable() override { return true; }
    MeshData& FaceDataWest(MoxVoxel::Chunk* chunk, int x, int y, int z, MeshData& meshData) override;
    MeshData& BlockData(MoxVoxel::Chunk* chunk, int x, int y, int z, MeshData& meshData) override;
    bool IsSolid(Direction) override { return false; }
    Tile TexturePosition(Direction direction) override {
        return direction == Direction::west ? Tile{2, 14} : Tile{4, 14};
    }
    void OnDestroy() override;

private:
    void Register(MoxVoxel::Chunk* chunk, int x, int y, int z);
    void FindTarget();
};

class BlockLadder : public Block {
public:
    EW_BLOCK_KIND(BlockLadder)

    static constexpr const char* kTemplate = "Objects/Ladder";
    Handle<GameObject> ladderObject;  // not stored
    int yRot = 0;                     // stored: 0, 90, 180, 270 or 360

    BlockLadder();                            // takes the player's facing
    explicit BlockLadder(int turnDegrees);    // a fixed turn (stored blocks, tests)

    bool IsTransparent() override { return true; }
    bool ShouldCollide() override { return false; }
    bool IsFlammable() override { return true; }
    MeshData& BlockData(MoxVoxel::Chunk* chunk, int x, int y, int z, MeshData& meshData) override;
    bool IsSolid(Direction) override { return false; }
    Tile TexturePosition(Direction direction) override { return StripTile(42, 19, direction); }
    void OnDestroy() override;
};

// Adds the six cube faces in the order up, down, north, east, south, west, each unless the
// neighbour on that side is solid towards the block, with no bottom-layer rule (the meshing of
// kinds that must show in the chunk's lowest layer too).
MeshData& AllUnhiddenFaces(Block& block, MoxVoxel::Chunk* chunk, int x, int y, int z, MeshData& meshData);

}  // namespace ew
