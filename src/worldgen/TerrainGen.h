// Terrain generation for one chunk: column heights from 2-D Perlin noise (flat land, hills, sea
// floor, volcanoes where a hill would grow too tall), ground layers down to the bottom, the
// one-block water surface at the sea level, grass tufts, flowers and trees on land, seaweed under
// water, and now and then a cave carved by a random walker. Heights use noise with a fixed seed,
// so the landscape is the same on every run; layer jitter, rare plants, lava smoke and caves
// draw from the engine's shared random generator. Generation writes through the chunk's
// SetBlock, so the chunk rebuilds its meshes afterwards.
#pragma once

#include <vector>

#include "world/ChunkHooks.h"
#include "world/Chunk.h"
#include "world/Structure.h"
#include "world/WaterLevel.h"

namespace ew {

class MoxWorm {
public:
    // p + (-1 or 0 on each axis), each with equal chance.
    static Vector3 RandomNextPos(const Vector3& currentPos);
};

class TerrainGen {
public:
    // The sea level of the running game, read when the generator is made and at each chunk.
    float waterHeight = ew::WaterHeight();
    static constexpr int waterHeightAddition = ew::waterHeightAddition;

    float stoneBaseHeight = 1;
    float sandHeight = 9;
    float lowerStoneHeight = 21;
    float lowerGravelMudHeight = 29;
    float mudHeight = 35;
    float gravelMudHeight = 41;
    float volcanoHeight = 32;
    float flatlandFrequency = 0.008f;
    float mountainFrequency = 0.035f;
    float treeFrequency = 0.05f;
    float treeMagnitude = 30;
    int seed = 1337;
    int minWormLength = 10;
    int maxWormLength = 30;
    float wormChance = 0.1f;
    int minHeightForCave = 15;

    const std::vector<Structure>* Trees = nullptr;
    const std::vector<Structure>* PineTrees = nullptr;
    const std::vector<Structure>* Grass = nullptr;
    const std::vector<Structure>* Seaweed = nullptr;

    MoxVoxel::Chunk& ChunkGen(MoxVoxel::Chunk& chunk);
    MoxVoxel::Chunk& ChunkColumnGen(MoxVoxel::Chunk& chunk, int x, int z);
    MoxVoxel::Chunk& GenerateWorm(MoxVoxel::Chunk& chunk);
    void GenerateTree(int x, int y, int z, MoxVoxel::Chunk& chunk, float maxSeed, float treeSeed, bool isPine,
                      bool isGrass);
    bool CheckFits(int sizeX, int sizeZ, int x, int y, int z, const MoxVoxel::Chunk& chunk) const;

    // The column top for a base height h: hills are scaled, a hill that grows too tall becomes a
    // volcano of top 21, the sea floor is lowered (but not below 3).
    int ColumnTop(float h, bool& volcano) const;

    static int GetNoise(int x, int z, int seed, float frequency, float amplitude);
    static float GetNoiseFloat(int x, int z, int seed, float frequency, float amplitude);

    static void SetBlock(int x, int y, int z, BlockRef block, MoxVoxel::Chunk& chunk, bool replaceBlocks);
    static void SetBlockNoCheck(int x, int y, int z, BlockRef block, MoxVoxel::Chunk& chunk, bool replaceBlocks);
    static void SetBlockIfNull(int x, int y, int z, BlockRef block, MoxVoxel::Chunk& chunk, bool replaceBlocks);

private:
    const Structure* ChooseModel(int y, float maxSeed, float treeSeed, bool isPine, bool isGrass) const;
};

// The world's generator hook: one TerrainGen with default tuning per chunk, handed the world's
// block models.
class TerrainChunkGenerator final : public ChunkGenerator {
public:
    void ChunkGen(MoxVoxel::Chunk& chunk) override;
};

}  // namespace ew
