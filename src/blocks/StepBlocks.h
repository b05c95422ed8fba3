// Stairs and half roofs: three steps, each a third of a block high and deep, rising away from
// the player who placed them. Both mesh the same fourteen quads in a local frame (steps rising
// towards north) turned about the vertical axis through the cell's centre by yRot; they differ
// only in their atlas strip (stairs (0, 7), half roofs the roof strip (0, 8)). They draw every
// quad whatever their neighbours, and are solid on no side, so neighbours keep their faces.
#pragma once

#include "world/Block.h"
#include "world/WorldPos.h"

namespace ew {

// The shape shared by both kinds; not itself a stored kind.
class StepBlock : public Block {
public:
    WorldPos pos;            // carried in stored data; the shape does not use it
    int yRot = 0;            // 0, 90, 180, 270 or 360 degrees
    Quaternion qAngle{1, 0, 0, 0};  // rebuilt from yRot before every meshing; not stored
    float thirdVoxSize = 0.33333334f;

    // Takes the player's facing (see PlayerFacing).
    StepBlock();
    // For readers of stored blocks and for tests: a fixed turn.
    explicit StepBlock(int turnDegrees);

    void SetQuat();

    MeshData& FaceDataUp(MoxVoxel::Chunk* chunk, int x, int y, int z, MeshData& meshData) override;
    MeshData& FaceDataNorth(MoxVoxel::Chunk* chunk, int x, int y, int z, MeshData& meshData) override;
    MeshData& FaceDataEast(MoxVoxel::Chunk* chunk, int x, int y, int z, MeshData& meshData) override;
    MeshData& FaceDataSouth(MoxVoxel::Chunk* chunk, int x, int y, int z, MeshData& meshData) override;
    MeshData& FaceDataWest(MoxVoxel::Chunk* chunk, int x, int y, int z, MeshData& meshData) override;
    MeshData& BlockData(MoxVoxel::Chunk* chunk, int x, int y, int z, MeshData& meshData) override;
    bool IsSolid(Direction) override { return false; }

private:
    // A quad with the corner order of the base face of `dir`, over the box (lo, hi) given as
    // offsets from the cell's centre, turned by qAngle, with the full tile of `dir`.
    void TurnedQuad(Direction dir, const Vector3& centre, const Vector3& lo, const Vector3& hi, MeshData& m);
    void SideQuads(Direction dir, float x, const Vector3& centre, MeshData& m);
};

class BlockStairs : public StepBlock {
public:
    EW_BLOCK_KIND(BlockStairs)
    using StepBlock::StepBlock;
    Tile TexturePosition(Direction direction) override { return StripTile(0, 7, direction); }
};

class BlockHalfRoof : public StepBlock {
public:
    EW_BLOCK_KIND(BlockHalfRoof)
    using StepBlock::StepBlock;
    Tile TexturePosition(Direction direction) override { return StripTile(0, 8, direction); }
};

}  // namespace ew
