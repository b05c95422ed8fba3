// The sea surface and the volcano surface. Water is one sheet 0.3 above its cell's centre, drawn
// into the chunk's water mesh and never into a collider; lava and lava smoke are opaque cubes
// with the lava strip (lava smoke differs only in its class, which stored chunks keep).
#pragma once

#include "blocks/CubeBlocks.h"

namespace ew {

class BlockWater : public Block {
public:
    EW_BLOCK_KIND(BlockWater)
    float waterHeightMod = -0.2f;

    bool IsWater() override { return true; }
    MeshData& FaceDataUp(MoxVoxel::Chunk* chunk, int x, int y, int z, MeshData& meshData) override;
    MeshData& BlockData(MoxVoxel::Chunk* chunk, int x, int y, int z, MeshData& meshData) override;
    bool IsSolid(Direction) override { return false; }
    Tile TexturePosition(Direction direction) override { return StripTile(0, 11, direction); }
};

class BlockLava : public Block {
public:
    EW_BLOCK_KIND(BlockLava)
    MeshShape Shape() const override { return MeshShape::cube; }
    Tile TexturePosition(Direction direction) override { return StripTile(42, 6, direction); }
};

class BlockLavaSmoke : public Block {
public:
    EW_BLOCK_KIND(BlockLavaSmoke)
    MeshShape Shape() const override { return MeshShape::cube; }
    Tile TexturePosition(Direction direction) override { return StripTile(42, 6, direction); }
};

}  // namespace ew
