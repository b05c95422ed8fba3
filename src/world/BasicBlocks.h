// The three trivial block kinds kept with the base: air (empty space that must be an object),
// the invisible but solid null block, and BlockBase, a cube that shows one six-tile atlas strip
// (with ColouredBlock, the shared base of all strip-coloured families).
#pragma once

#include "world/Block.h"

namespace ew {

class BlockAir : public Block {
public:
    EW_BLOCK_KIND(BlockAir)
    MeshShape Shape() const override { return MeshShape::nothing; }
    bool IsFlammable() override { return false; }
    MeshData& BlockData(MoxVoxel::Chunk*, int, int, int, MeshData& meshData) override { return meshData; }
    bool IsSolid(Direction) override { return false; }
};

class BlockNull : public Block {
public:
    EW_BLOCK_KIND(BlockNull)
    MeshShape Shape() const override { return MeshShape::nothing; }
    MeshData& BlockData(MoxVoxel::Chunk*, int, int, int, MeshData& meshData) override { return meshData; }
    bool IsSolid(Direction) override { return true; }
};

// A cube whose six faces are the atlas strip starting at (startX, startY): the base of the
// coloured block families (Metal, Brick, Base, Gem, ...), which store both fields.
class ColouredBlock : public Block {
public:
    int startX = 0;
    int startY = 0;

    ColouredBlock() = default;  // for readers of stored blocks, which set the fields afterwards
    ColouredBlock(int sx, int sy) : startX(sx), startY(sy) {}

    MeshShape Shape() const override { return MeshShape::cube; }
    Tile TexturePosition(Direction direction) override { return StripTile(startX, startY, direction); }
};

class BlockBase : public ColouredBlock {
public:
    EW_BLOCK_KIND(BlockBase)
    using ColouredBlock::ColouredBlock;
    bool IsFlammable() override { return true; }
};

}  // namespace ew
