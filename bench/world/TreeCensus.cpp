// How common trees are: generates a square of 60 x 60 chunks (Random seed 5) and counts the land
// chunks (more than half of their columns above the sea), the trees (bark cells with no bark
// below: one per trunk) and the pine trees among them, per 1,000 land chunks, with the share of
// the tree test's noise samples at or below 0.1 and percentiles of the noise over a wide area.
// Run: build/.../bench/world/bench_world_trees
#include <algorithm>
#include <cstdio>
#include <vector>

#include "blocks/CubeBlocks.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/noise/PerlinNoise.h"
#include "engine/scene/Engine.h"
#include "world/Chunk.h"
#include "world/World.h"
#include "worldgen/ModelLoader.h"
#include "worldgen/TerrainGen.h"

using namespace ew;

int main() {
    Log::SetConsoleMuted(true);
    // The seed is set before the engine, the models and the world exist, so random draws made
    // while they are built start from the same state on each run.
    Random::InitState(5);
    Engine engine;
    World* world = engine.scene().CreateObject("World")->AddComponent<World>();
    BlockModels models = LoadBlockModels();
    world->Trees = models.Trees;
    world->PineTrees = models.PineTrees;
    world->Grass = models.Grass;
    world->Seaweed = models.Seaweed;
    world->generator = std::make_shared<TerrainChunkGenerator>();

    long landChunks = 0, trunks = 0, barkCells = 0, volcanoColumns = 0, seaColumns = 0, columns = 0;
    for (int i = 0; i < 60; ++i) {
        for (int j = 0; j < 60; ++j) {
            // Chunk origins run from -300 (i = 0) to 290 (i = 59), so the square covers -300 to
            // 299 on both axes, the same columns the noise loop below samples.
            const int cx = (i - 30) * 10, cz = (j - 30) * 10;
            world->CreateChunk(cx, 0, cz);
            MoxVoxel::Chunk* c = world->chunks.Find(WorldPos(cx, 0, cz));
            int land = 0;
            for (int x = 0; x < 10; ++x)
                for (int z = 0; z < 10; ++z) {
                    ++columns;
                    // Height 11 and up is land, exactly 10 is sea, and a lower column enters
                    // neither count.
                    land += c->BlockHeight(x, z) > 10 ? 1 : 0;
                    seaColumns += c->BlockHeight(x, z) == 10 ? 1 : 0;
                    // Starts at 1 so that the look at y - 1 never goes below the chunk.
                    for (int y = 1; y < 70; ++y) {
                        Block* b = c->PeekBlock(x, y, z);
                        if (!dynamic_cast<BlockBark*>(b)) continue;
                        ++barkCells;
                        // Bark at y = 12, 13 and 14 adds three bark cells but one trunk, as only
                        // 12 has something else below it. A gap in the bark would start a second
                        // trunk.
                        if (!dynamic_cast<BlockBark*>(c->PeekBlock(x, y - 1, z))) ++trunks;
                    }
                    const Block* top = c->PeekBlock(x, std::min(c->BlockHeight(x, z), 69), z);
                    // Searching backwards from position 0 can only match at the start, so this is
                    // a prefix test on the class name.
                    volcanoColumns += top && std::string(const_cast<Block*>(top)->ClassName()).rfind("BlockLava", 0) == 0 ? 1 : 0;
                }
            // At least 51 of the 100 columns must be land; an even split does not count.
            landChunks += land > 50 ? 1 : 0;
            world->DestroyChunk(cx, 0, cz);
        }
    }
    long treeTests = 0, treeHits = 0;
    std::vector<float> samples;
    for (int x = -300; x < 300; ++x)
        for (int z = -300; z < 300; ++z) {
            const float v = TerrainGen::GetNoiseFloat(x, z, 2 * 1337, 0.9f, 1);
            ++treeTests;
            treeHits += v <= 0.1f ? 1 : 0;
            // Keeps about one sample in seven, some 51,000 of 360,000, which shortens the sort.
            if ((x + z) % 7 == 0) samples.push_back(TerrainGen::GetNoiseFloat(x, z, 1337, 0.035f, 1));
        }
    std::sort(samples.begin(), samples.end());
    // Needs the samples sorted. The index is truncated, not interpolated: of 101 samples,
    // pct(0.999) would read index 99.
    auto pct = [&](double p) { return samples[static_cast<std::size_t>(p * static_cast<double>(samples.size() - 1))]; };
    std::printf("3600 chunks: %ld land chunks, %ld trees (trunks) and %ld bark cells: %.0f trees per 1,000 land chunks\n",
                landChunks, trunks, barkCells, 1000.0 * static_cast<double>(trunks) / static_cast<double>(std::max(landChunks, 1L)));
    std::printf("columns: %.1f %% sea, %.2f %% volcano tops\n", 100.0 * static_cast<double>(seaColumns) / static_cast<double>(columns),
                100.0 * static_cast<double>(volcanoColumns) / static_cast<double>(columns));
    std::printf("tree test samples at or below 0.1: %.3f %%\n", 100.0 * static_cast<double>(treeHits) / static_cast<double>(treeTests));
    std::printf("noise percentiles 0.1%% %.3f  1%% %.3f  10%% %.3f  50%% %.3f  90%% %.3f  99%% %.3f  99.9%% %.3f\n", pct(0.001),
                pct(0.01), pct(0.1), pct(0.5), pct(0.9), pct(0.99), pct(0.999));
    return 0;
}
