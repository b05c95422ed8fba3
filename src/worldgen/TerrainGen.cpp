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

// Stores a block made by `make` only into an empty cell; the block is made only when it is
// stored (an object that is never stored cannot be observed). The chunk's update flag is set
// either way, as its SetBlock does.
template <class Make>
void StoreIfEmpty(Chunk& chunk, int lx, int ly, int lz, Make&& make) {
    BlockRef& cell = chunk.Cell(lx, ly, lz);
    if (!cell) cell = make();
    chunk.update = true;
}

}  // namespace

Vector3 MoxWorm::RandomNextPos(const Vector3& currentPos) {
    // draws in x, y, z order
    float dx = static_cast<float>(Random::Range(-1, 1));
    float dy = static_cast<float>(Random::Range(-1, 1));
    float dz = static_cast<float>(Random::Range(-1, 1));
    return currentPos + Vector3(dx, dy, dz);
}

int TerrainGen::GetNoise(int x, int z, int seed, float frequency, float amplitude) {
    return static_cast<int>(std::floor(GetNoiseFloat(x, z, seed, frequency, amplitude)));
}

float TerrainGen::GetNoiseFloat(int x, int z, int seed, float frequency, float amplitude) {
    float px = static_cast<float>(x + seed) * frequency;
    float pz = static_cast<float>(z + seed) * frequency;
    return PerlinNoise(px, pz) * amplitude;
}

void TerrainGen::SetBlock(int x, int y, int z, BlockRef block, Chunk& chunk, bool replaceBlocks) {
    int lx = x - chunk.worldPos.x, ly = y - chunk.worldPos.y, lz = z - chunk.worldPos.z;
    if (!Chunk::InRange(lx, ly, lz)) return;
    chunk.SetBlock(lx, ly, lz, std::move(block), !replaceBlocks);
}

void TerrainGen::SetBlockNoCheck(int x, int y, int z, BlockRef block, Chunk& chunk, bool) {
    int ly = y - chunk.worldPos.y;
    if (!Chunk::InRangeY(ly)) return;
    chunk.SetBlock(x - chunk.worldPos.x, ly, z - chunk.worldPos.z, std::move(block), true);
}

void TerrainGen::SetBlockIfNull(int x, int y, int z, BlockRef block, Chunk& chunk, bool) {
    int lx = x - chunk.worldPos.x, ly = y - chunk.worldPos.y, lz = z - chunk.worldPos.z;
    if (!Chunk::InRange(lx, ly, lz)) return;
    chunk.SetBlock(lx, ly, lz, std::move(block), true);
}

bool TerrainGen::CheckFits(int sizeX, int sizeZ, int x, int, int z, const Chunk& chunk) const {
    int dx = x - chunk.worldPos.x, dz = z - chunk.worldPos.z;
    return dx >= 0 && dx <= Chunk::chunkSizeX - sizeX && dz >= 0 && dz <= Chunk::chunkSizeZ - sizeZ;
}

Chunk& TerrainGen::ChunkGen(Chunk& chunk) {
    waterHeight = ew::WaterHeight();
    for (int x = chunk.worldPos.x; x < chunk.worldPos.x + Chunk::chunkSizeX; ++x) {
        for (int z = chunk.worldPos.z; z < chunk.worldPos.z + Chunk::chunkSizeZ; ++z) ChunkColumnGen(chunk, x, z);
    }
    if (chunk.maxHeight >= minHeightForCave && Random::Range(0.0f, 1.0f) <= wormChance) GenerateWorm(chunk);
    return chunk;
}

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

Chunk& TerrainGen::ChunkColumnGen(Chunk& chunk, int x, int z) {
    const int lx = x - chunk.worldPos.x, lz = z - chunk.worldPos.z;

    // base height
    float h;
    int a = GetNoise(x, z, seed, flatlandFrequency, 80);
    if (a < 0) {
        h = static_cast<float>(GetNoise(x, z, seed, flatlandFrequency, 16));
    } else {
        int b = GetNoise(x, z, seed, flatlandFrequency, 20);
        int c = GetNoise(x, z, seed, mountainFrequency, static_cast<float>(a - std::max(b, 16)));
        h = static_cast<float>(std::max(b - 2, c - 6));
    }

    bool volcano = false;
    const int top = ColumnTop(h, volcano);

    // height bookkeeping: a column under the sea is scanned up to the water surface
    const int water = static_cast<int>(waterHeight);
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

    const int t = volcano ? 0 : GetNoise(x, z, seed, treeFrequency, treeMagnitude);
    const float ftop = static_cast<float>(top);

    // ground
    for (int y = 0; y <= top; ++y) {
        const float r = static_cast<float>(Random::Range(-2, 2));
        const float fy = static_cast<float>(y);
        if (y == top) {
            BlockRef surface;
            if (ftop < sandHeight) surface = NewBlock<BlockSand>();
            else if (volcano) surface = Random::Range(0, 30) == 9 ? BlockRef(NewBlock<BlockLavaSmoke>()) : NewBlock<BlockLava>();
            else if (ftop < lowerStoneHeight + r) surface = NewBlock<BlockGravelGrass>();
            else if (ftop < lowerGravelMudHeight + r) surface = NewBlock<BlockSnowGrass>();
            else if (ftop < mudHeight + r) surface = NewBlock<BlockGrass>();
            else if (ftop < gravelMudHeight + r) surface = NewBlock<BlockSnowGrass>();
            else surface = NewBlock<BlockSnow>();
            SetBlock(x, y, z, std::move(surface), chunk, true);

            if (!volcano) {
                const int above = top + 1;
                if (sandHeight < ftop && ftop < mudHeight) {
                    if (t < 6) {
                        GenerateTree(x, above, z, chunk, 6, static_cast<float>(t), false, true);
                    } else if (t <= 14 && GetNoiseFloat(x, z, 2 * seed, 0.9f, 1) <= 0.1f) {
                        GenerateTree(x, above, z, chunk, 8, static_cast<float>(t - 6), false, false);
                    }
                } else if (ftop <= gravelMudHeight) {
                    if (t < 6 && ftop < waterHeight - 1) GenerateTree(x, above, z, chunk, 6, static_cast<float>(t), false, true);
                } else if (t < 2) {
                    GenerateTree(x, above, z, chunk, 2, static_cast<float>(t), true, false);
                }
            }
        } else if (Chunk::InRange(lx, y - chunk.worldPos.y, lz)) {
            const int ly = y - chunk.worldPos.y;
            if (fy < sandHeight) StoreIfEmpty(chunk, lx, ly, lz, [] { return NewBlock<BlockSand>(); });
            else if (volcano) SetBlock(x, y, z, NewBlock<BlockLava>(), chunk, true);
            else if (fy < lowerStoneHeight + r) SetBlock(x, y, z, NewBlock<BlockGravel>(), chunk, true);
            else if (fy < lowerGravelMudHeight + r) SetBlock(x, y, z, NewBlock<BlockRockyEarth>(), chunk, true);
            else if (fy < mudHeight + r) StoreIfEmpty(chunk, lx, ly, lz, [] { return NewBlock<Block>(); });
            else if (fy < gravelMudHeight + r) StoreIfEmpty(chunk, lx, ly, lz, [] { return NewBlock<BlockRockyEarth>(); });
            else StoreIfEmpty(chunk, lx, ly, lz, [] { return NewBlock<BlockGravel>(); });
        }
    }

    // sea: air up to the surface, water on it, only where nothing is yet
    if (Chunk::InRangeX(lx) && Chunk::InRangeZ(lz)) {
        for (int y = 0; static_cast<float>(y) <= waterHeight; ++y) {
            const int ly = y - chunk.worldPos.y;
            if (!Chunk::InRangeY(ly)) continue;
            if (static_cast<float>(y) == waterHeight) StoreIfEmpty(chunk, lx, ly, lz, [] { return NewBlock<BlockWater>(); });
            else StoreIfEmpty(chunk, lx, ly, lz, [] { return NewBlock<BlockAir>(); });
        }
    }
    return chunk;
}

const Structure* TerrainGen::ChooseModel(int y, float maxSeed, float treeSeed, bool isPine, bool isGrass) const {
    auto pick = [](const std::vector<Structure>* list, int index) -> const Structure* {
        if (!list || list->empty()) return nullptr;
        index = std::clamp(index, 0, static_cast<int>(list->size()) - 1);
        return &(*list)[static_cast<std::size_t>(index)];
    };
    auto count = [](const std::vector<Structure>* list) { return list ? static_cast<int>(list->size()) : 0; };
    const float fy = static_cast<float>(y);
    if (isGrass && waterHeight < fy) {
        int i = math::RoundToInt(treeSeed / maxSeed * static_cast<float>(count(Grass) - 2));
        if (Random::Range(0, 400) <= 1) i = count(Grass) - 1;  // the rare last model: the fairy flower
        return pick(Grass, i);
    }
    if (isGrass) {
        if (fy > waterHeight - static_cast<float>(waterHeightAddition)) return pick(Seaweed, 0);
        if (Random::Range(0, 200) <= 1) {
            // deep water, rarely: the last model or the one before it (fish and seahorses)
            return Random::Range(0, 2) == 0 ? pick(Seaweed, count(Seaweed) - 1) : pick(Seaweed, count(Seaweed) - 2);
        }
        return pick(Seaweed, 0);
    }
    const std::vector<Structure>* list = isPine ? PineTrees : Trees;
    return pick(list, math::RoundToInt(treeSeed / maxSeed * static_cast<float>(count(list) - 1)));
}

void TerrainGen::GenerateTree(int x, int y, int z, Chunk& chunk, float maxSeed, float treeSeed, bool isPine,
                              bool isGrass) {
    const Structure* model = ChooseModel(y, maxSeed, treeSeed, isPine, isGrass);
    if (!model || !model->IsValid()) return;
    const int hw = model->width / 2, hd = model->depth / 2;
    if (model->width != 1 && !CheckFits(model->width, model->depth, x - hw, y, z - hd, chunk)) return;
    for (int j = 0; j < model->height; ++j) {
        for (int i = 0; i < model->width; ++i) {
            for (int k = 0; k < model->depth; ++k) {
                const int e = model->voxels[static_cast<std::size_t>(model->CalcIndex(i, j, k))];
                const int px = x + i - hw, py = y + j, pz = z + k - hd;
                if (e == Structure::kEmpty) {
                    int lx = px - chunk.worldPos.x, ly = py - chunk.worldPos.y, lz = pz - chunk.worldPos.z;
                    if (Chunk::InRange(lx, ly, lz)) StoreIfEmpty(chunk, lx, ly, lz, [] { return NewBlock<BlockAir>(); });
                } else {
                    switch (static_cast<BT>(e)) {
                        case BT::Leaves: SetBlock(px, py, pz, NewBlock<BlockLeaves>(), chunk, true); break;
                        case BT::Bark: SetBlock(px, py, pz, NewBlock<BlockBark>(), chunk, true); break;
                        // plants are placed without the centring offsets
                        case BT::GrassPlant: SetBlock(x + i, py, z + k, NewBlock<BlockCrabGrass>(), chunk, true); break;
                        case BT::FlowerPlant: SetBlock(x + i, py, z + k, NewBlock<BlockFlower>(), chunk, true); break;
                        case BT::Fairy: SetBlock(x + i, py, z + k, NewBlock<BlockFairyFlower>(), chunk, true); break;
                        case BT::Seaweed: SetBlock(x + i, py, z + k, NewBlock<BlockSeaweed>(), chunk, true); break;
                        case BT::SeaweedSeahorse:
                            SetBlock(x + i, py, z + k, NewBlock<BlockSeaweedSeahorse>(), chunk, true);
                            break;
                        case BT::SeaweedFish: SetBlock(x + i, py, z + k, NewBlock<BlockSeaweedFish>(), chunk, true); break;
                        default: break;
                    }
                }
                chunk.RaiseHeight(px - chunk.worldPos.x, py, pz - chunk.worldPos.z);
            }
        }
    }
}

Chunk& TerrainGen::GenerateWorm(Chunk& chunk) {
    const int cx = chunk.worldPos.x, cz = chunk.worldPos.z;
    // draws in x, y, z order
    float sx = static_cast<float>(Random::Range(cx, cx + Chunk::chunkSizeX));
    float sy = static_cast<float>(Random::Range(0, Chunk::chunkSizeY));
    float sz = static_cast<float>(Random::Range(cz, cz + Chunk::chunkSizeZ));
    Vector3 p(sx, sy, sz);
    const int steps = Random::Range(minWormLength, maxWormLength);
    for (int s = 0; s < steps; ++s) {
        const int a = Random::Range(1, 5);
        const int b = Random::Range(1, 5);
        const int c = Random::Range(1, 5);
        for (int i = 0; i < a; ++i) {
            for (int j = 0; j < b; ++j) {
                for (int k = 0; k < c; ++k) {
                    WorldPos q(static_cast<int>(std::floor(p.x + static_cast<float>(i))),
                               static_cast<int>(std::floor(p.y + static_cast<float>(j))),
                               static_cast<int>(std::floor(p.z + static_cast<float>(k))));
                    if (q.y < 1) continue;
                    int lx = q.x - cx, ly = q.y - chunk.worldPos.y, lz = q.z - cz;
                    if (!Chunk::InRange(lx, ly, lz)) continue;  // SetBlock would drop it
                    Block* old = chunk.Cell(lx, ly, lz).get();
                    // trees are left standing
                    if (dynamic_cast<BlockBark*>(old) || dynamic_cast<BlockLeaves*>(old)) continue;
                    if (static_cast<float>(q.y) == waterHeight) SetBlock(q.x, q.y, q.z, NewBlock<BlockWater>(), chunk, true);
                    else SetBlock(q.x, q.y, q.z, NewBlock<BlockAir>(), chunk, true);
                }
            }
        }
        p = MoxWorm::RandomNextPos(p);
    }
    return chunk;
}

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
