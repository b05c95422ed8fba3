// The block factory of the catalogue.
#include "blocks/BlockObj.h"

#include "persistence/prefs/Serialization.h"

#include <string>

#include "blocks/CubeBlocks.h"
#include "blocks/DecorationBlocks.h"
#include "blocks/DoorBlocks.h"
#include "blocks/FenceBlocks.h"
#include "blocks/PlantBlocks.h"
#include "blocks/StepBlocks.h"
#include "blocks/WaterBlocks.h"
#include "engine/core/Log.h"

namespace ew {

BlockRef BlockObj::GetEquippedBlock() const { return CreateBlock(type); }

// Families of coloured kinds are handled first by arithmetic: the distance from a family's first
// enumerator gives the atlas row, so the enumerators inside each range must stay consecutive and
// in atlas order. Inserting a kind inside a range would shift the tiles of those after it. Kinds
// outside the ranges go on to the switch, where each is listed by name.
BlockRef BlockObj::CreateBlock(BlockType type) {
    using T = BlockType;
    const int v = static_cast<int>(type);
    // the coloured families step one atlas row per colour (Metal, Brick, Base of one colour)
    if (v >= static_cast<int>(T::MetalSilver) && v <= static_cast<int>(T::BaseRed)) {
        // BrickPink (36) gives i = 4, so row 5, and 4 % 3 = 1 picks BlockBrick at (6, 5). Rows
        // start at 1 because the crate's strip already holds (6, 0).
        int i = v - static_cast<int>(T::MetalSilver);
        int row = 1 + i;
        switch (i % 3) {
            case 0: return NewBlock<BlockMetal>(6, row);
            case 1: return NewBlock<BlockBrick>(6, row);
            default: return NewBlock<BlockBase>(6, row);
        }
    }
    // The same three-way cycle resumes after the plants Daffodil to Rose, which sit between
    // BaseRed and MetalOrange in the enumeration. Rows carry on from the first group, which ended
    // at 9: BrickYellow (51) gives i = 4 and row 14.
    if (v >= static_cast<int>(T::MetalOrange) && v <= static_cast<int>(T::BaseGreen)) {
        int i = v - static_cast<int>(T::MetalOrange);
        int row = 10 + i;
        switch (i % 3) {
            case 0: return NewBlock<BlockMetal>(6, row);
            case 1: return NewBlock<BlockBrick>(6, row);
            default: return NewBlock<BlockBase>(6, row);
        }
    }
    // The last fifteen of these kinds move to column 12 and start at row 0, so i serves as the row
    // itself: MetalBlue is (12, 0) and BaseBrown (12, 14).
    if (v >= static_cast<int>(T::MetalBlue) && v <= static_cast<int>(T::BaseBrown)) {
        int i = v - static_cast<int>(T::MetalBlue);
        switch (i % 3) {
            case 0: return NewBlock<BlockMetal>(12, i);
            case 1: return NewBlock<BlockBrick>(12, i);
            default: return NewBlock<BlockBase>(12, i);
        }
    }
    // Wool uses the plain BlockBase class and differs only in its tiles: WoolBlack is at (24, 12)
    // and WoolBlue, four further on, at (24, 16).
    if (v >= static_cast<int>(T::WoolBlack) && v <= static_cast<int>(T::WoolBlue)) {
        return NewBlock<BlockBase>(24, 12 + v - static_cast<int>(T::WoolBlack));
    }
    // Also plain BlockBase, ten kinds on rows 9 to 18 of column 30.
    if (v >= static_cast<int>(T::CrosshatchWhite) && v <= static_cast<int>(T::CrosshatchBurgundy)) {
        return NewBlock<BlockBase>(30, 9 + v - static_cast<int>(T::CrosshatchWhite));
    }
    if (v >= static_cast<int>(T::SparkleRed) && v <= static_cast<int>(T::SparkleBlack)) {
        return NewBlock<BlockSparkle>(36, v - static_cast<int>(T::SparkleRed));
    }
    // Gems and scales share column 42: gems take rows 0 to 5, obsidian has row 7 as a fixed tile
    // of its class, and scales begin at row 8.
    if (v >= static_cast<int>(T::GemGreen) && v <= static_cast<int>(T::GemOrange)) {
        return NewBlock<BlockGem>(42, v - static_cast<int>(T::GemGreen));
    }
    if (v >= static_cast<int>(T::ScaleBlack) && v <= static_cast<int>(T::ScaleGreen)) {
        return NewBlock<BlockScale>(42, 8 + v - static_cast<int>(T::ScaleBlack));
    }
    switch (type) {
        case T::Leaves: return NewBlock<BlockLeaves>();
        case T::Bark: return NewBlock<BlockBark>();
        case T::GrassPlant: return NewBlock<BlockCrabGrass>();
        case T::FlowerPlant: return NewBlock<BlockFlower>();
        case T::GrassBlock: return NewBlock<BlockGrass>();
        case T::Sand: return NewBlock<BlockSand>();
        case T::Stone: return NewBlock<BlockSnow>();
        case T::Glass: return NewBlock<BlockGlass>();
        case T::Fairy: return NewBlock<BlockFairyFlower>();
        case T::Roof: return NewBlock<BlockRoof>();
        case T::AutumLeaves: return NewBlock<BlockAutumLeaves>();
        case T::SandBrick: return NewBlock<BlockSandBrick>();
        case T::SandCobble: return NewBlock<BlockSandCobble>();
        case T::Wood: return NewBlock<BlockWood>();
        case T::StoneCobble: return NewBlock<BlockStoneCobble>();
        case T::StoneBrick: return NewBlock<BlockStoneBrick>();
        case T::Crate: return NewBlock<BlockCrate>();
        case T::Daffodil: return NewBlock<BlockDaffodil>();
        case T::Wheat: return NewBlock<BlockWheat>();
        case T::Daisy: return NewBlock<BlockDaisy>();
        case T::Bluebell: return NewBlock<BlockBluebell>();
        case T::Corn: return NewBlock<BlockCorn>();
        case T::Rose: return NewBlock<BlockRose>();
        // The two multicolour kinds reuse family classes on the rows right after BaseBrown's row
        // 14 in column 12.
        case T::MulticolourHor: return NewBlock<BlockBrick>(12, 15);
        case T::MulticolourVer: return NewBlock<BlockBase>(12, 16);
        case T::Seaweed: return NewBlock<BlockSeaweed>();
        case T::SeaweedSeahorse: return NewBlock<BlockSeaweedSeahorse>();
        case T::SeaweedFish: return NewBlock<BlockSeaweedFish>();
        case T::Water: return NewBlock<BlockWater>();
        case T::Lava: return NewBlock<BlockLava>();
        case T::Obsidian: return NewBlock<BlockObsidian>();
        case T::Gravel: return NewBlock<BlockGravel>();
        case T::GravelGrass: return NewBlock<BlockGravelGrass>();
        case T::Torch: return NewBlock<BlockTorch>();
        case T::Fence: return NewBlock<BlockFence>();
        case T::Door: return NewBlock<BlockDoor>();
        case T::Trapdoor: return NewBlock<BlockTrapdoor>();
        case T::Rainbow: return NewBlock<BlockRainbow>();
        case T::Stairs: return NewBlock<BlockStairs>();
        case T::Ladder: return NewBlock<BlockLadder>();
        case T::Poop: return NewBlock<BlockPoop>();
        case T::HalfRoof: return NewBlock<BlockHalfRoof>();
        case T::DoorBlue: return NewBlock<BlockDoorBlue>();
        case T::DoorGreen: return NewBlock<BlockDoorGreen>();
        case T::DoorYellow: return NewBlock<BlockDoorYellow>();
        case T::DoorPink: return NewBlock<BlockDoorPink>();
        case T::DoorPurple: return NewBlock<BlockDoorPurple>();
        case T::WallTorch: return NewBlock<BlockTorchWall>();
        // A kind added to the enumeration without a range or a case here also ends up as air, with
        // no message. HasBlockClass has to agree with this function about which kinds are real.
        default: return NewBlock<BlockAir>();
    }
}

bool BlockObj::CheckIfUnlocked() const { return Serialization::GetBlockUnlocked(*this, false); }

}  // namespace ew
