// The save-file class registry.
#include "persistence/SaveClasses.h"

#include "blocks/CubeBlocks.h"
#include "blocks/DecorationBlocks.h"
#include "blocks/DoorBlocks.h"
#include "blocks/FenceBlocks.h"
#include "blocks/FireBlocks.h"
#include "blocks/PlantBlocks.h"
#include "blocks/StepBlocks.h"
#include "blocks/WaterBlocks.h"
#include "persistence/Save.h"
#include "world/BasicBlocks.h"

namespace ew {
namespace {

template <class T>
void Plain(nrbf::ClassMap& map, const char* name) {
    map.Class<T, Block>(name);
}

// The coloured families declare startX and startY as their own members.
template <class T>
void Coloured(nrbf::ClassMap& map, const char* name) {
    map.Class<T, Block>(name).template Field<int>("startX", &T::startX).template Field<int>("startY", &T::startY);
}

// Kinds that store their turn (yRot) as their only own member.
template <class T>
void Turned(nrbf::ClassMap& map, const char* name) {
    map.Class<T, Block>(name).template Field<int>("yRot", &T::yRot);
}

// Stairs and half roofs: pos, yRot and thirdVoxSize; qAngle is rebuilt before meshing.
template <class T>
void Stepped(nrbf::ClassMap& map, const char* name) {
    map.Class<T, Block>(name)
        .template Field<WorldPos>("pos", &T::pos)
        .template Field<int>("yRot", &T::yRot)
        .template Field<float>("thirdVoxSize", &T::thirdVoxSize);
}

}  // namespace

void RegisterSaveClasses(nrbf::ClassMap& map) {
    map.Struct<WorldPos>("WorldPos").Field("x", &WorldPos::x).Field("y", &WorldPos::y).Field("z", &WorldPos::z);

    map.Class<Block>("Block")
        .Field("changed", &Block::changed)
        .Field("isFire", &Block::isFire)
        .Field("halfVoxSizeX", &Block::halfVoxSizeX)
        .Field("halfVoxSizeY", &Block::halfVoxSizeY);

    Coloured<BlockBase>(map, "BlockBase");
    Coloured<BlockBrick>(map, "BlockBrick");
    Coloured<BlockCrosshatch>(map, "BlockCrosshatch");
    Coloured<BlockGem>(map, "BlockGem");
    Coloured<BlockMetal>(map, "BlockMetal");
    Coloured<BlockMulticolour>(map, "BlockMulticolour");
    Coloured<BlockScale>(map, "BlockScale");
    Coloured<BlockSparkle>(map, "BlockSparkle");
    Coloured<BlockWool>(map, "BlockWool");

    Turned<BlockDoor>(map, "BlockDoor");
    Turned<BlockDoorBlue>(map, "BlockDoorBlue");
    Turned<BlockDoorGreen>(map, "BlockDoorGreen");
    Turned<BlockDoorPink>(map, "BlockDoorPink");
    Turned<BlockDoorPurple>(map, "BlockDoorPurple");
    Turned<BlockDoorYellow>(map, "BlockDoorYellow");
    Turned<BlockTrapdoor>(map, "BlockTrapdoor");
    Turned<BlockLadder>(map, "BlockLadder");
    Turned<BlockRainbow>(map, "BlockRainbow");
    Turned<BlockTorchWall>(map, "BlockTorchWall");
    Stepped<BlockStairs>(map, "BlockStairs");
    Stepped<BlockHalfRoof>(map, "BlockHalfRoof");
    // A fence's target is stored as a reference: within one file it comes back as the same
    // object; a target in another chunk's file is written into this file too and comes back as
    // a stand-in copy at the same position (the live post takes over links to it when meshed).
    map.Class<BlockFence, Block>("BlockFence")
        .Field("targetFence", &BlockFence::targetFence)
        .Field("previousFence", &BlockFence::previousFence)
        .Field("pos", &BlockFence::pos)
        .Field("fencePanelHeight", &BlockFence::fencePanelHeight);
    // Cells that burn are saved as air; the class is still known so that its graph is readable.
    map.Class<BlockFire, Block>("BlockFire")
        .Field("overrideBlock", &BlockFire::overrideBlock)
        .Field("yRot", &BlockFire::yRot);

    map.Class<BlockWater, Block>("BlockWater").Field("waterHeightMod", &BlockWater::waterHeightMod);

    // kinds that store only the Block members (their scene objects are rebuilt when meshed)
    Plain<BlockAir>(map, "BlockAir");
    Plain<BlockAutumLeaves>(map, "BlockAutumLeaves");
    Plain<BlockBark>(map, "BlockBark");
    Plain<BlockBluebell>(map, "BlockBluebell");
    Plain<BlockCorn>(map, "BlockCorn");
    Plain<BlockCrabGrass>(map, "BlockCrabGrass");
    Plain<BlockCrate>(map, "BlockCrate");
    Plain<BlockDaffodil>(map, "BlockDaffodil");
    Plain<BlockDaisy>(map, "BlockDaisy");
    Plain<BlockFairyFlower>(map, "BlockFairyFlower");
    Plain<BlockFlower>(map, "BlockFlower");
    Plain<BlockGlass>(map, "BlockGlass");
    Plain<BlockGrass>(map, "BlockGrass");
    Plain<BlockGravel>(map, "BlockGravel");
    Plain<BlockGravelGrass>(map, "BlockGravelGrass");
    Plain<BlockLava>(map, "BlockLava");
    Plain<BlockLavaSmoke>(map, "BlockLavaSmoke");
    Plain<BlockLeaves>(map, "BlockLeaves");
    Plain<BlockPoop>(map, "BlockPoop");
    Plain<BlockTorch>(map, "BlockTorch");
    Plain<BlockNull>(map, "BlockNull");
    Plain<BlockObsidian>(map, "BlockObsidian");
    Plain<BlockRockyEarth>(map, "BlockRockyEarth");
    Plain<BlockRoof>(map, "BlockRoof");
    Plain<BlockRose>(map, "BlockRose");
    Plain<BlockSand>(map, "BlockSand");
    Plain<BlockSandBrick>(map, "BlockSandBrick");
    Plain<BlockSandCobble>(map, "BlockSandCobble");
    Plain<BlockSeaweed>(map, "BlockSeaweed");
    Plain<BlockSeaweedFish>(map, "BlockSeaweedFish");
    Plain<BlockSeaweedSeahorse>(map, "BlockSeaweedSeahorse");
    Plain<BlockSnow>(map, "BlockSnow");
    Plain<BlockSnowGrass>(map, "BlockSnowGrass");
    Plain<BlockStoneBrick>(map, "BlockStoneBrick");
    Plain<BlockStoneCobble>(map, "BlockStoneCobble");
    Plain<BlockWheat>(map, "BlockWheat");
    Plain<BlockWood>(map, "BlockWood");

    map.Class<Creature>("Creature")
        .Enum("Type", &Creature::Type, "Creature+CreatureType")
        .Field("CreatureName", &Creature::CreatureName)
        .Field("HasBeenMaxHappiness", &Creature::HasBeenMaxHappiness)
        .Field("worldPos", &Creature::worldPos)
        .Field("happiness", &Creature::happiness);

    map.Class<Save>("Save").Field("blocks", &Save::blocks).Field("creatures", &Save::creatures);
}

const nrbf::ClassMap& SaveClassMap() {
    static const nrbf::ClassMap* map = [] {
        auto* m = new nrbf::ClassMap();
        RegisterSaveClasses(*m);
        return m;
    }();
    return *map;
}

}  // namespace ew
