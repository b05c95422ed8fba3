// The save-file class registry.
#include "persistence/saves/SaveClasses.h"

#include "blocks/CubeBlocks.h"
#include "blocks/PlantBlocks.h"
#include "blocks/WaterBlocks.h"
#include "persistence/saves/Save.h"
#include "world/BasicBlocks.h"

namespace ew {
namespace {

// Binds the names used in save files to the C++ types and members that hold their data.
// SaveClassMap builds the map on first use by running RegisterSaveClasses, and then returns that
// same map. Block's shared members are registered once; each block kind names Block as its base
// and adds just its own members, through the two templates or directly. A kind that gains a stored
// member needs a Field call here, as Plain registers none.
template <class T>
void Plain(nrbf::ClassMap& map, const char* name) {
    map.Class<T, Block>(name);
}

// The coloured families declare startX and startY as their own members.
template <class T>
void Coloured(nrbf::ClassMap& map, const char* name) {
    // The type returned by Class depends on T, so the word template is needed for the compiler to
    // read the angle bracket after Field as a template argument list.
    map.Class<T, Block>(name).template Field<int>("startX", &T::startX).template Field<int>("startY", &T::startY);
}

}  // namespace

// The strings are separate from the C++ identifiers: renaming a C++ member leaves the file format
// alone, while changing a string changes the name looked for in existing saves.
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

    map.Class<BlockWater, Block>("BlockWater").Field("waterHeightMod", &BlockWater::waterHeightMod);

    // kinds that store only the Block members (their scene objects are rebuilt when meshed)
    Plain<BlockAir>(map, "BlockAir");
    // The spelling is part of the stored name and must stay as it is.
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

    // Type is an enum, so it also needs its own type name; the plus sign is the .NET notation for
    // a nested type.
    map.Class<Creature>("Creature")
        .Enum("Type", &Creature::Type, "Creature+CreatureType")
        .Field("CreatureName", &Creature::CreatureName)
        .Field("HasBeenMaxHappiness", &Creature::HasBeenMaxHappiness)
        .Field("worldPos", &Creature::worldPos)
        .Field("happiness", &Creature::happiness);

    map.Class<Save>("Save").Field("blocks", &Save::blocks).Field("creatures", &Save::creatures);
}

// Initialisation of the local static runs once, even with several threads calling. The map is
// never deleted, so the reference stays valid during program exit.
const nrbf::ClassMap& SaveClassMap() {
    static const nrbf::ClassMap* map = [] {
        auto* m = new nrbf::ClassMap();
        RegisterSaveClasses(*m);
        return m;
    }();
    return *map;
}

}  // namespace ew
