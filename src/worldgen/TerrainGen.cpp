// Terrain generation: column heights, ground layers, sea, vegetation and caves.
#include "worldgen/TerrainGen.h"

#include <algorithm>
#include <cmath>

#include "blocks/BlockObj.h"
#include "blocks/CubeBlocks.h"
#include "blocks/PlantBlocks.h"
#include "blocks/WaterBlocks.h"
#include "engine/core/Random.h"
#include "engine/noise/PerlinNoise.h"
#include "world/World.h"

namespace ew {

using MoxVoxel::Chunk;
using BT = BlockObj::BlockType;

namespace {

// The kinds generation stores that have no state of their own: each chunk holds one shared
// object per kind for all its cells (Chunk::SharedKind). The kinds with scene objects (fairy
// flowers, seaweed with fish or seahorses) get an object per cell, as player-placed blocks do.
enum Plain : int {
    // These values index kMake and the chunk's shared slots, so a new kind needs an entry at the
    // same position in kMake, and kPlainCount must stay last.
    kSand, kLava, kLavaSmoke, kGravelGrass, kSnowGrass, kGrass, kSnow, kGravel, kRockyEarth, kStone,
    kWater, kAir, kLeaves, kBark, kCrabGrass, kFlower, kSeaweed, kPlainCount
};
static_assert(kPlainCount <= Chunk::kSharedSlots);

// Gives each block class a function of the same signature, so that kMake can hold them in one
// table.
template <class T>
BlockRef Make() {
    return NewBlock<T>();
}

// In the order of Plain. A kind added there without an entry here still compiles, but leaves a
// null pointer at the end of the table.
constexpr BlockRef (*kMake[kPlainCount])() = {
    Make<BlockSand>,  Make<BlockLava>,   Make<BlockLavaSmoke>,  Make<BlockGravelGrass>, Make<BlockSnowGrass>,
    Make<BlockGrass>, Make<BlockSnow>,   Make<BlockGravel>,     Make<BlockRockyEarth>,  Make<Block>,
    Make<BlockWater>, Make<BlockAir>,    Make<BlockLeaves>,     Make<BlockBark>,        Make<BlockCrabGrass>,
    Make<BlockFlower>, Make<BlockSeaweed>,
};

// Ask again for each chunk rather than carrying the result over, as the shared objects belong to
// the chunk.
inline std::uint16_t Kind(Chunk& chunk, Plain k) { return chunk.SharedKind(k, kMake[k]); }

// Stores a plain kind only into an empty cell (local coordinates inside the box); its shared object
// is made only when first stored. The chunk's update flag is set either way, as SetBlock does.
inline void StoreIfEmpty(Chunk& chunk, int lx, int ly, int lz, Plain k) {
    if (chunk.IsEmptyCell(lx, ly, lz)) chunk.PutKind(lx, ly, lz, Kind(chunk, k), false);
    chunk.update = true;
}

// The ground layers' jitter, Random::Range(-2, 2): that draw is -2 + NextUInt() % 4, taken here
// without the general range arithmetic (a 64-bit division) since every ground cell draws it.
inline float LayerJitter() { return static_cast<float>(static_cast<int>(Random::NextUInt() & 3u) - 2); }

// TerrainGen::SetBlock with a plain kind: world coordinates, dropped outside the chunk.
void Store(Chunk& chunk, int x, int y, int z, Plain k, bool replaceBlocks) {
    const int lx = x - chunk.worldPos.x, ly = y - chunk.worldPos.y, lz = z - chunk.worldPos.z;
    if (!Chunk::InRange(lx, ly, lz)) return;
    if (replaceBlocks) chunk.PutKind(lx, ly, lz, Kind(chunk, k), false);
    else StoreIfEmpty(chunk, lx, ly, lz, k);
}

}  // namespace

// The upper bound of Range is exclusive, so a worm never moves towards higher coordinates and
// averages half a cell down, west and south per step. The draws need separate variables because
// the order in which constructor arguments are evaluated is not fixed.
Vector3 MoxWorm::RandomNextPos(const Vector3& currentPos) {
    // draws in x, y, z order
    float dx = static_cast<float>(Random::Range(-1, 1));
    float dy = static_cast<float>(Random::Range(-1, 1));
    float dz = static_cast<float>(Random::Range(-1, 1));
    return currentPos + Vector3(dx, dy, dz);
}

// Floors instead of truncating, so that -0.5 becomes -1 and the values around zero do not share
// one double-width step.
int TerrainGen::GetNoise(int x, int z, int seed, float frequency, float amplitude) {
    return static_cast<int>(std::floor(GetNoiseFloat(x, z, seed, frequency, amplitude)));
}

// Takes world coordinates, so neighbouring chunks sample one continuous field and their heights
// meet at the border. The seed shifts both axes equally. At frequency 0.008 one noise unit spans
// 125 blocks.
float TerrainGen::GetNoiseFloat(int x, int z, int seed, float frequency, float amplitude) {
    float px = static_cast<float>(x + seed) * frequency;
    float pz = static_cast<float>(z + seed) * frequency;
    return PerlinNoise(px, pz) * amplitude;
}

// World coordinates; a cell outside the chunk is silently dropped. The last argument is inverted
// on the way, as the chunk's flag asks for the opposite of replacing.
void TerrainGen::SetBlock(int x, int y, int z, BlockRef block, Chunk& chunk, bool replaceBlocks) {
    int lx = x - chunk.worldPos.x, ly = y - chunk.worldPos.y, lz = z - chunk.worldPos.z;
    if (!Chunk::InRange(lx, ly, lz)) return;
    chunk.SetBlock(lx, ly, lz, std::move(block), !replaceBlocks);
}

// Checks only y: the caller must guarantee that x and z lie in this chunk. The unnamed flag is
// ignored and existing blocks are kept.
void TerrainGen::SetBlockNoCheck(int x, int y, int z, BlockRef block, Chunk& chunk, bool) {
    int ly = y - chunk.worldPos.y;
    if (!Chunk::InRangeY(ly)) return;
    chunk.SetBlock(x - chunk.worldPos.x, ly, z - chunk.worldPos.z, std::move(block), true);
}

// Like SetBlock with replaceBlocks false, whatever the caller passes for the flag.
void TerrainGen::SetBlockIfNull(int x, int y, int z, BlockRef block, Chunk& chunk, bool) {
    int lx = x - chunk.worldPos.x, ly = y - chunk.worldPos.y, lz = z - chunk.worldPos.z;
    if (!Chunk::InRange(lx, ly, lz)) return;
    chunk.SetBlock(lx, ly, lz, std::move(block), true);
}

// x and z are the model's low corner, not its centre. A width of 5 fits up to a local x of
// chunkSizeX - 5; one further would cross the border. Height is not tested.
bool TerrainGen::CheckFits(int sizeX, int sizeZ, int x, int, int z, const Chunk& chunk) const {
    int dx = x - chunk.worldPos.x, dz = z - chunk.worldPos.z;
    return dx >= 0 && dx <= Chunk::chunkSizeX - sizeX && dz >= 0 && dz <= Chunk::chunkSizeZ - sizeZ;
}

Chunk& TerrainGen::ChunkGen(Chunk& chunk) {
    waterHeight = ew::WaterHeight();
    for (int x = chunk.worldPos.x; x < chunk.worldPos.x + Chunk::chunkSizeX; ++x) {
        for (int z = chunk.worldPos.z; z < chunk.worldPos.z + Chunk::chunkSizeZ; ++z) ChunkColumnGen(chunk, x, z);
    }
    // Must follow the column loop, which raises maxHeight. The height test comes first, so a chunk
    // that is too low draws no random number here.
    if (chunk.maxHeight >= minHeightForCave && Random::Range(0.0f, 1.0f) <= wormChance) GenerateWorm(chunk);
    return chunk;
}

// With the default tuning, a hill of h = 22 becomes 27.6 and its top is 28. One of h = 26 becomes
// 32.8, passes volcanoHeight and is cut to 20, giving top 21. On the low branch h = 5 is held at
// 3, giving top 4.
int TerrainGen::ColumnTop(float h, bool& volcano) const {
    volcano = false;
    if (h > waterHeight - static_cast<float>(waterHeightAddition)) {
        h = h * 1.3f - 1.0f;
        if (h > volcanoHeight) {
            volcano = true;
            h = 20;
        }
    } else {
        h = std::max(h - 3.0f, 3.0f);
    }
    return static_cast<int>(h + stoneBaseHeight);
}

// x and z are world coordinates. The order matters: the height decides the layers, plants go in
// once their surface block is stored, and the sea comes last so that it fills around them.
Chunk& TerrainGen::ChunkColumnGen(Chunk& chunk, int x, int z) {
    const int lx = x - chunk.worldPos.x, lz = z - chunk.worldPos.z;

    // base height
    // the three flat-land amplitudes scale one noise sample (GetNoise(x, z, seed, f, A) is
    // floor(P * A) of the same P), so it is taken once
    float h;
    const float flat = GetNoiseFloat(x, z, seed, flatlandFrequency, 1);
    auto scaled = [flat](float amplitude) { return static_cast<int>(std::floor(flat * amplitude)); };
    int a = scaled(80);
    if (a < 0) {
        h = static_cast<float>(scaled(16));
    } else {
        int b = scaled(20);
        // For flat = 0.5, a is 40 and b is 10, so the mountain noise gets amplitude 40 - 16 = 24.
        // If that noise is also 0.5, c is 12 and h = max(8, 6) = 8: mountains show only where they
        // rise above the flat land.
        int c = GetNoise(x, z, seed, mountainFrequency, static_cast<float>(a - std::max(b, 16)));
        h = static_cast<float>(std::max(b - 2, c - 6));
    }

    bool volcano = false;
    const int top = ColumnTop(h, volcano);

    // height bookkeeping: a column under the sea is scanned up to the water surface
    const int water = static_cast<int>(waterHeight);
    // Heights count the water surface only when it is strictly above the ground; a top exactly at
    // sea level keeps its own height.
    if (chunk.maxHeight < top) {
        chunk.maxHeight = top;
        if (waterHeight > static_cast<float>(top)) chunk.maxHeight = water;
    }
    if (Chunk::InRangeX(lx) && Chunk::InRangeZ(lz)) {
        int& columnHeight = chunk.BlockHeight(lx, lz);
        if (columnHeight < top) {
            columnHeight = top;
            if (waterHeight > static_cast<float>(top)) columnHeight = water;
        }
    }

    // the tree noise, taken only where a tree may grow
    auto treeNoise = [&] { return GetNoise(x, z, seed, treeFrequency, treeMagnitude); };
    const float ftop = static_cast<float>(top);
    const bool inBox = Chunk::InRangeX(lx) && Chunk::InRangeZ(lz);
    // The 0 for a column outside the box is never used as an index, since the ground loop tests
    // inBox first.
    const int column = inBox ? Chunk::Index(lx, 0, lz) : 0;  // the column's first cell

    // ground
    for (int y = 0; y <= top; ++y) {
        // Drawn for every y, even where no layer boundary is near. The generator is shared, so
        // skipping draws would shift all later ones, such as rare plants and caves.
        const float r = LayerJitter();
        const float fy = static_cast<float>(y);
        // The jitter (-2 to 1) blurs the borders between surfaces. At top 20, r = 0 or 1 gives
        // gravel grass because 20 < 21, while r = -2 or -1 falls through to snow grass. The sand
        // border has no jitter: tops up to 8 are always sand.
        if (y == top) {
            Plain surface;
            if (ftop < sandHeight) surface = kSand;
            else if (volcano) surface = Random::Range(0, 30) == 9 ? kLavaSmoke : kLava;
            else if (ftop < lowerStoneHeight + r) surface = kGravelGrass;
            else if (ftop < lowerGravelMudHeight + r) surface = kSnowGrass;
            else if (ftop < mudHeight + r) surface = kGrass;
            else if (ftop < gravelMudHeight + r) surface = kSnowGrass;
            else surface = kSnow;
            Store(chunk, x, y, z, surface, true);

            // Nothing is planted on lava.
            if (!volcano) {
                const int above = top + 1;
                // Both bounds are strict, so a top of exactly 9 falls to the next branch and can
                // only carry seaweed.
                if (sandHeight < ftop && ftop < mudHeight) {
                    const int t = treeNoise();
                    // Noise below 6, negative values included, plants grass or, under water,
                    // seaweed. From 6 to 14 a tree may grow, and above 14 the ground stays bare.
                    // The second noise, at frequency 0.9, changes almost from block to block and
                    // thins the trees; t = 10 passes tree seed 4 of 8.
                    if (t < 6) {
                        GenerateTree(x, above, z, chunk, 6, static_cast<float>(t), false, true);
                    } else if (t <= 14 && GetNoiseFloat(x, z, 2 * seed, 0.9f, 1) <= 0.1f) {
                        GenerateTree(x, above, z, chunk, 8, static_cast<float>(t - 6), false, false);
                    }
                } else if (ftop <= gravelMudHeight) {
                    // Needs top + 1 to be below the water surface, so the plant's first cell does
                    // not take the place of the surface block.
                    if (ftop < waterHeight - 1) {
                        if (const int t = treeNoise(); t < 6) GenerateTree(x, above, z, chunk, 6, static_cast<float>(t), false, true);
                    }
                } else if (const int t = treeNoise(); t < 2) {
                    GenerateTree(x, above, z, chunk, 2, static_cast<float>(t), true, false);
                }
            }
        } else if (inBox && Chunk::InRangeY(y - chunk.worldPos.y)) {
            // One step up in y is chunkSizeZ cells further in the chunk's storage. This must agree
            // with Chunk::Index, as the direct writes below bypass the range-checked path.
            const int i = column + (y - chunk.worldPos.y) * Chunk::chunkSizeZ;
            // put overwrites and putIfEmpty keeps what is there, so the choice per layer decides
            // whether a block stored earlier in this cell survives.
            auto put = [&](Plain k) { chunk.PutKindAt(i, Kind(chunk, k), false); };
            auto putIfEmpty = [&](Plain k) {
                if (chunk.IsEmptyAt(i)) chunk.PutKindAt(i, Kind(chunk, k), false);
                chunk.update = true;
            };
            // The same ladder as the surface, but tested against this cell's own height. At y =
            // 28, r = 0 gives rocky earth (28 < 29) and r = -2 gives stone. A volcano is lava from
            // sandHeight upwards and sand below.
            if (fy < sandHeight) putIfEmpty(kSand);
            else if (volcano) put(kLava);
            else if (fy < lowerStoneHeight + r) put(kGravel);
            else if (fy < lowerGravelMudHeight + r) put(kRockyEarth);
            else if (fy < mudHeight + r) putIfEmpty(kStone);
            else if (fy < gravelMudHeight + r) putIfEmpty(kRockyEarth);
            else putIfEmpty(kGravel);
        }
    }

    // sea: air up to the surface, water on it, only where nothing is yet (the ground loop has
    // filled every cell of this column up to its top)
    if (inBox) {
        // The max keeps the scan from starting below 0. Only a cell exactly at waterHeight becomes
        // water, so the sea level must be a whole number for a surface to appear. Seaweed already
        // planted stays, as only empty cells are filled.
        for (int y = std::max(top + 1, 0); static_cast<float>(y) <= waterHeight; ++y) {
            const int ly = y - chunk.worldPos.y;
            if (!Chunk::InRangeY(ly)) continue;
            StoreIfEmpty(chunk, lx, ly, lz, static_cast<float>(y) == waterHeight ? kWater : kAir);
        }
    }
    return chunk;
}

// Returns a pointer into one of the borrowed lists, or null when that list is missing or empty, so
// it must not outlive them.
const Structure* TerrainGen::ChooseModel(int y, float maxSeed, float treeSeed, bool isPine, bool isGrass) const {
    auto pick = [](const std::vector<Structure>* list, int index) -> const Structure* {
        if (!list || list->empty()) return nullptr;
        // Takes in the out-of-range indices the callers produce: a negative tree seed, or count -
        // 2 on a list with one model, both give the first model.
        index = std::clamp(index, 0, static_cast<int>(list->size()) - 1);
        return &(*list)[static_cast<std::size_t>(index)];
    };
    auto count = [](const std::vector<Structure>* list) { return list ? static_cast<int>(list->size()) : 0; };
    const float fy = static_cast<float>(y);
    if (isGrass && waterHeight < fy) {
        // Spreads the seed over all models but the last. With 6 models, seed 3 of 6 gives 3 / 6 *
        // 4 = 2. The next line then swaps in the last one with a chance of 2 in 400.
        int i = math::RoundToInt(treeSeed / maxSeed * static_cast<float>(count(Grass) - 2));
        if (Random::Range(0, 400) <= 1) i = count(Grass) - 1;  // the rare last model: the fairy flower
        return pick(Grass, i);
    }
    if (isGrass) {
        // Shallow water takes the plain first model and returns before any random draw.
        if (fy > waterHeight - static_cast<float>(waterHeightAddition)) return pick(Seaweed, 0);
        // A chance of 2 in 200, then an even choice between the last two models.
        if (Random::Range(0, 200) <= 1) {
            // deep water, rarely: the last model or the one before it (fish and seahorses)
            return Random::Range(0, 2) == 0 ? pick(Seaweed, count(Seaweed) - 1) : pick(Seaweed, count(Seaweed) - 2);
        }
        return pick(Seaweed, 0);
    }
    const std::vector<Structure>* list = isPine ? PineTrees : Trees;
    // Here the last model is part of the normal range: with 5 trees, seed 4 of 8 gives index 2 and
    // seed 8 gives index 4.
    return pick(list, math::RoundToInt(treeSeed / maxSeed * static_cast<float>(count(list) - 1)));
}

// x and z are the planting column and y the model's lowest layer, one above the ground. Plants
// nothing if no model is found or it is invalid.
void TerrainGen::GenerateTree(int x, int y, int z, Chunk& chunk, float maxSeed, float treeSeed, bool isPine,
                              bool isGrass) {
    const Structure* model = ChooseModel(y, maxSeed, treeSeed, isPine, isGrass);
    if (!model || !model->IsValid()) return;
    const int hw = model->width / 2, hd = model->depth / 2;
    // A model wider than one cell is planted whole or not at all, since cells past the chunk
    // border would be dropped and leave a cut-off tree.
    if (model->width != 1 && !CheckFits(model->width, model->depth, x - hw, y, z - hd, chunk)) return;
    for (int j = 0; j < model->height; ++j) {
        for (int i = 0; i < model->width; ++i) {
            for (int k = 0; k < model->depth; ++k) {
                const int e = model->voxels[static_cast<std::size_t>(model->CalcIndex(i, j, k))];
                const int px = x + i - hw, py = y + j, pz = z + k - hd;
                if (e == Structure::kEmpty) {
                    int lx = px - chunk.worldPos.x, ly = py - chunk.worldPos.y, lz = pz - chunk.worldPos.z;
                    // Empty model cells claim only unused space as air, so the corners of a crown
                    // do not erase a neighbouring tree or the hillside.
                    if (Chunk::InRange(lx, ly, lz)) StoreIfEmpty(chunk, lx, ly, lz, kAir);
                } else {
                    switch (static_cast<BT>(e)) {
                        case BT::Leaves: Store(chunk, px, py, pz, kLeaves, true); break;
                        case BT::Bark: Store(chunk, px, py, pz, kBark, true); break;
                        // plants are placed without the centring offsets
                        case BT::GrassPlant: Store(chunk, x + i, py, z + k, kCrabGrass, true); break;
                        case BT::FlowerPlant: Store(chunk, x + i, py, z + k, kFlower, true); break;
                        // A new object per cell, as this kind has scene objects and cannot share
                        // one.
                        case BT::Fairy: SetBlock(x + i, py, z + k, NewBlock<BlockFairyFlower>(), chunk, true); break;
                        case BT::Seaweed: Store(chunk, x + i, py, z + k, kSeaweed, true); break;
                        case BT::SeaweedSeahorse:
                            SetBlock(x + i, py, z + k, NewBlock<BlockSeaweedSeahorse>(), chunk, true);
                            break;
                        case BT::SeaweedFish: SetBlock(x + i, py, z + k, NewBlock<BlockSeaweedFish>(), chunk, true); break;
                        // A kind not listed here stores nothing, though its cell still raises the
                        // height below.
                        default: break;
                    }
                }
                // Runs for every cell of the model's box, empty ones too. x and z are local but
                // the height is a world y, as in the columns' own bookkeeping.
                chunk.RaiseHeight(px - chunk.worldPos.x, py, pz - chunk.worldPos.z);
            }
        }
    }
}

// Carves a random walk of boxes out of finished terrain. The walker may leave the chunk; those
// cells are skipped, so a cave ends at the border and does not continue in the neighbour.
Chunk& TerrainGen::GenerateWorm(Chunk& chunk) {
    const int cx = chunk.worldPos.x, cz = chunk.worldPos.z;
    // draws in x, y, z order
    float sx = static_cast<float>(Random::Range(cx, cx + Chunk::chunkSizeX));
    float sy = static_cast<float>(Random::Range(0, Chunk::chunkSizeY));
    float sz = static_cast<float>(Random::Range(cz, cz + Chunk::chunkSizeZ));
    Vector3 p(sx, sy, sz);
    const int steps = Random::Range(minWormLength, maxWormLength);
    for (int s = 0; s < steps; ++s) {
        // Box sides of 1 to 4 cells, drawn anew at each step, so a step clears at most 64 cells.
        const int a = Random::Range(1, 5);
        const int b = Random::Range(1, 5);
        const int c = Random::Range(1, 5);
        for (int i = 0; i < a; ++i) {
            for (int j = 0; j < b; ++j) {
                for (int k = 0; k < c; ++k) {
                    WorldPos q(static_cast<int>(std::floor(p.x + static_cast<float>(i))),
                               static_cast<int>(std::floor(p.y + static_cast<float>(j))),
                               static_cast<int>(std::floor(p.z + static_cast<float>(k))));
                    // Leaves the bottom layer at y = 0 intact, so a cave cannot open the world's
                    // floor.
                    if (q.y < 1) continue;
                    int lx = q.x - cx, ly = q.y - chunk.worldPos.y, lz = q.z - cz;
                    if (!Chunk::InRange(lx, ly, lz)) continue;  // SetBlock would drop it
                    // An empty cell gives null, which passes both casts below and is filled with
                    // air.
                    Block* old = chunk.Cell(lx, ly, lz).get();
                    // trees are left standing
                    if (dynamic_cast<BlockBark*>(old) || dynamic_cast<BlockLeaves*>(old)) continue;
                    // A cave cell at sea level becomes water instead of air, so carving leaves no
                    // hole in the water surface.
                    chunk.PutKind(lx, ly, lz, Kind(chunk, static_cast<float>(q.y) == waterHeight ? kWater : kAir), false);
                }
            }
        }
        // Moves at most one cell per axis, so successive boxes touch at least at a corner.
        p = MoxWorm::RandomNextPos(p);
    }
    return chunk;
}

// The generator only borrows the world's lists, for the length of this call. A chunk without a
// world leaves them null: ChooseModel then finds nothing, and the terrain is still built, without
// plants.
void TerrainChunkGenerator::ChunkGen(Chunk& chunk) {
    TerrainGen gen;
    if (World* w = chunk.world) {
        gen.Trees = &w->Trees;
        gen.PineTrees = &w->PineTrees;
        gen.Grass = &w->Grass;
        gen.Seaweed = &w->Seaweed;
    }
    gen.ChunkGen(chunk);
}

}  // namespace ew
