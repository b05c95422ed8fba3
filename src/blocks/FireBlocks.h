// Fire. A burning block is a BlockFire that takes the block's place in its cell and wraps it: it
// meshes, collides and answers like the wrapped block (except that it does not burn again), shows
// a fire object over the cell, tries to set each flammable neighbour alight once a second (31 in
// 100), and after three seconds burns away into air, or water at or below the sea level.
//
// Every burning fire is in FireList (one list per running game, kept in its engine's services), which the game manager advances once per frame
// after all other per-frame work: call BlockFire::OnUpdate(deltaTime) there. Start a fire with
// BlockFire::Make (the dragon's breath, spreading), never with a bare NewBlock, so that it joins
// the list.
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

class BlockFire : public Block, public std::enable_shared_from_this<BlockFire> {
public:
    EW_BLOCK_KIND(BlockFire)

    static constexpr const char* kTemplate = "Objects/Fire";
    static constexpr float timeTillDestroyed = 3.0f;
    static constexpr float timeTillIgnite = 1.0f;

    Handle<GameObject> fireObject;  // not stored
    BlockRef overrideBlock;         // stored: the block that burns
    WorldPos worldPos;              // set on first meshing
    Handle<MoxVoxel::Chunk> chunk;  // set on first meshing
    float destroyCount = 0;
    float igniteCount = 0;
    int yRot = 0;  // stored: facing quarter turns * 90 - 90

    // In order of lighting. Outside OnUpdate it holds no empty slots; during the pass a fire that
    // burns away leaves an empty slot that the pass removes at its end.
    static std::vector<std::shared_ptr<BlockFire>>& FireList();

    // A new fire around `cloneBlock`, turned to the player's facing, appended to FireList.
    static std::shared_ptr<BlockFire> Make(BlockRef cloneBlock);

    // Readers of stored blocks build the bare object; Make is the way to light a fire.
    BlockFire() { isFire = true; }
    // Frees the burning block (and a chain of links behind it) in a loop.
    ~BlockFire() override;

    // The per-frame pass over every fire, including fires lit during the pass.
    static void OnUpdate(float deltaTime);
    // Advances one fire; true when it has burnt away (and left FireList) in this call.
    bool Update(float deltaTime);
    void MakeFire(MoxVoxel::Chunk* chunk, int x, int y, int z);

    // Asked of every cell while chunks load and mesh: answered through any fires the burning
    // block may be wrapped in, and false for fires that lead back to themselves (which the save
    // files refuse) rather than never returning.
    bool IsWater() override;
    bool IsTransparent() override { return overrideBlock ? overrideBlock->IsTransparent() : Block::IsTransparent(); }
    bool ShouldCollide() override { return overrideBlock ? overrideBlock->ShouldCollide() : Block::ShouldCollide(); }
    bool IsGrass() override { return overrideBlock ? overrideBlock->IsGrass() : Block::IsGrass(); }
    bool IsFlammable() override { return false; }
    MeshData& FaceDataUp(MoxVoxel::Chunk* chunk, int x, int y, int z, MeshData& meshData) override;
    MeshData& FaceDataDown(MoxVoxel::Chunk* chunk, int x, int y, int z, MeshData& meshData) override;
    MeshData& FaceDataNorth(MoxVoxel::Chunk* chunk, int x, int y, int z, MeshData& meshData) override;
    MeshData& FaceDataEast(MoxVoxel::Chunk* chunk, int x, int y, int z, MeshData& meshData) override;
    MeshData& FaceDataSouth(MoxVoxel::Chunk* chunk, int x, int y, int z, MeshData& meshData) override;
    MeshData& FaceDataWest(MoxVoxel::Chunk* chunk, int x, int y, int z, MeshData& meshData) override;
    MeshData& BlockData(MoxVoxel::Chunk* chunk, int x, int y, int z, MeshData& meshData) override;
    MeshData& CloudData(BlockGrid* cloud, int x, int y, int z, MeshData& meshData) override;
    std::array<Vector2, 4> FaceUVs(Direction direction) override;
    bool IsSolid(Direction direction) override;
    Tile TexturePosition(Direction direction) override;
    void OnDestroy() override;
    // A fire its chunk never showed has no place to burn away in: it leaves the list.
    void OnChunkUnloaded() override {
        if (!meshed_) LeaveList();
    }

private:
    void LeaveList();
    bool meshed_ = false;  // MakeFire has run: worldPos and chunk are known
};

// The world side of fire (the terrain's IgniteNeighbours): tries each of the six neighbours of
// `pos`, x - 1, x + 1, y - 1, y + 1, z - 1, z + 1; a flammable one above the bottom layer catches
// fire with a chance of 31 in 100 and is replaced through the user-edit path, so fire crosses
// chunk borders. Nothing happens without a chunk.
struct TerrainFire {
    static void IgniteNeighbours(const WorldPos& pos, MoxVoxel::Chunk* chunk);
};

}  // namespace ew
