// The tile painters, one per look. Each paints a whole 16 × 16 tile from a seed; the atlas
// painter decides which tile gets which look. Side tiles are painted upright: row 0 of a tile is
// the top edge of a block's side.
#pragma once

#include <cstdint>

#include "blocks/art/TileCanvas.h"

namespace ew::art {

// ground and nature (NaturalTiles.cpp)
void PaintStone(TileCanvas& t, std::uint64_t seed, const Rgb& base = Hex(0x8A8A8C));
void PaintDirt(TileCanvas& t, std::uint64_t seed);
void PaintGrassTop(TileCanvas& t, std::uint64_t seed, const Rgb& base = Hex(0x5FA83A));
void PaintGrassSide(TileCanvas& t, std::uint64_t seed, const Rgb& grass = Hex(0x5FA83A), bool gravelSoil = false);
void PaintSand(TileCanvas& t, std::uint64_t seed);
void PaintSnowTop(TileCanvas& t, std::uint64_t seed);
void PaintSnowSide(TileCanvas& t, std::uint64_t seed);
void PaintGravel(TileCanvas& t, std::uint64_t seed);
void PaintRockyEarth(TileCanvas& t, std::uint64_t seed);
void PaintLeaves(TileCanvas& t, std::uint64_t seed, const Rgb& light, const Rgb& dark);
void PaintBark(TileCanvas& t, std::uint64_t seed);
void PaintLogEnd(TileCanvas& t, std::uint64_t seed);
void PaintLava(TileCanvas& t, std::uint64_t seed);
void PaintObsidian(TileCanvas& t, std::uint64_t seed);
void PaintWater(TileCanvas& t, std::uint64_t seed);
void PaintCloud(TileCanvas& t, std::uint64_t seed, const Rgb& base);

// built things (BuiltTiles.cpp)
void PaintPlanks(TileCanvas& t, std::uint64_t seed, const Rgb& base = Hex(0xB08850));
void PaintCrateTop(TileCanvas& t, std::uint64_t seed);
void PaintCrateSide(TileCanvas& t, std::uint64_t seed);
void PaintGlass(TileCanvas& t, std::uint64_t seed);
void PaintRoof(TileCanvas& t, std::uint64_t seed);
void PaintBricks(TileCanvas& t, std::uint64_t seed, const Rgb& brick, const Rgb& mortar);
void PaintCobble(TileCanvas& t, std::uint64_t seed, const Rgb& stone, const Rgb& gaps);
void PaintStoneBricks(TileCanvas& t, std::uint64_t seed);
void PaintMetal(TileCanvas& t, std::uint64_t seed, const Rgb& base);
void PaintBase(TileCanvas& t, std::uint64_t seed, const Rgb& base);
void PaintWool(TileCanvas& t, std::uint64_t seed, const Rgb& base);
void PaintCrosshatch(TileCanvas& t, std::uint64_t seed, const Rgb& base);
void PaintSparkle(TileCanvas& t, std::uint64_t seed, const Rgb& base);
void PaintGem(TileCanvas& t, std::uint64_t seed, const Rgb& base);
void PaintScale(TileCanvas& t, std::uint64_t seed, const Rgb& base);
void PaintStripes(TileCanvas& t, std::uint64_t seed, bool vertical);

// plant sprites with clear backgrounds (PlantTiles.cpp)
enum class PlantKind { CrabGrass, Flower, Seaweed, Daffodil, Wheat, Daisy, Bluebell, Corn, Rose };
void PaintPlantSide(TileCanvas& t, std::uint64_t seed, PlantKind kind);
void PaintPlantTop(TileCanvas& t, std::uint64_t seed, PlantKind kind);

}  // namespace ew::art
