// Plain cube kinds: fixed-tile kinds, whose atlas strip is a constant of the class, and the
// coloured families, whose instances carry their strip start (ColouredBlock). They keep the base
// cube meshing and override only tiles and flags.
#pragma once

#include "world/BasicBlocks.h"

namespace ew {

// A cube showing the strip at (X0, ROW) with the given flag overrides.
template <int X0, int ROW, bool Transparent = false, bool Solid = true, bool Flammable = false>
class FixedTileBlock : public Block {
public:
    static constexpr Tile kStripStart{X0, ROW};
    MeshShape Shape() const override { return MeshShape::cube; }
    bool IsTransparent() override { return Transparent; }
    bool IsFlammable() override { return Flammable; }
    bool IsSolid(Direction) override { return Solid; }
    Tile TexturePosition(Direction direction) override { return StripTile(X0, ROW, direction); }
};

#define EW_FIXED_TILE_BLOCK(Name, ...)          \
    class Name : public FixedTileBlock<__VA_ARGS__> { \
    public:                                     \
        EW_BLOCK_KIND(Name)                     \
    };

//                  class              x0  row transparent solid  flammable
EW_FIXED_TILE_BLOCK(BlockGlass,        0,  1,  true,       false)
EW_FIXED_TILE_BLOCK(BlockGrass,        0,  2)
EW_FIXED_TILE_BLOCK(BlockLeaves,       0,  3,  false,      false, true)
EW_FIXED_TILE_BLOCK(BlockWood,         0,  4,  false,      true,  true)
EW_FIXED_TILE_BLOCK(BlockSand,         0,  5)
EW_FIXED_TILE_BLOCK(BlockSnow,         0,  6)
EW_FIXED_TILE_BLOCK(BlockGravel,       0,  7)
EW_FIXED_TILE_BLOCK(BlockRoof,         0,  8)
EW_FIXED_TILE_BLOCK(BlockBark,         0,  9,  false,      true,  true)
EW_FIXED_TILE_BLOCK(BlockSandBrick,    0,  10)
EW_FIXED_TILE_BLOCK(BlockSandCobble,   0,  11)
EW_FIXED_TILE_BLOCK(BlockRockyEarth,   0,  12)
EW_FIXED_TILE_BLOCK(BlockSnowGrass,    0,  13)
EW_FIXED_TILE_BLOCK(BlockGravelGrass,  0,  13)
EW_FIXED_TILE_BLOCK(BlockAutumLeaves,  0,  15, false,      false, true)
EW_FIXED_TILE_BLOCK(BlockStoneCobble,  0,  16)
EW_FIXED_TILE_BLOCK(BlockStoneBrick,   0,  19)
EW_FIXED_TILE_BLOCK(BlockCrate,        6,  0,  false,      true,  true)
EW_FIXED_TILE_BLOCK(BlockObsidian,     42, 7)

#undef EW_FIXED_TILE_BLOCK

// Coloured families (BlockBase itself lives with the block base).
template <bool Transparent = false, bool Solid = true, bool Flammable = false>
class ColouredFamily : public ColouredBlock {
public:
    using ColouredBlock::ColouredBlock;
    bool IsTransparent() override { return Transparent; }
    bool IsFlammable() override { return Flammable; }
    bool IsSolid(Direction) override { return Solid; }
};

#define EW_COLOURED_BLOCK(Name, ...)                    \
    class Name : public ColouredFamily<__VA_ARGS__> {   \
    public:                                             \
        EW_BLOCK_KIND(Name)                             \
        using ColouredFamily::ColouredFamily;           \
    };

EW_COLOURED_BLOCK(BlockMetal)
EW_COLOURED_BLOCK(BlockBrick)
EW_COLOURED_BLOCK(BlockSparkle)
EW_COLOURED_BLOCK(BlockGem, true, false)
EW_COLOURED_BLOCK(BlockScale)
EW_COLOURED_BLOCK(BlockWool, false, true, true)
EW_COLOURED_BLOCK(BlockCrosshatch, false, true, true)
EW_COLOURED_BLOCK(BlockMulticolour)

#undef EW_COLOURED_BLOCK

}  // namespace ew
