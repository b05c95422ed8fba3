// Per-chunk costs: terrain generation (ChunkGen over 200 positions) and the full rebuild of a
// generated land chunk (mesh data for all four meshes, no upload). Prints median, p90, mean.
#include <chrono>
#include <cstdio>

#include "BenchUtil.h"
#include "engine/core/Random.h"
#include "engine/scene/Engine.h"
#include "world/Chunk.h"
#include "world/World.h"
#include "worldgen/ModelLoader.h"
#include "worldgen/TerrainGen.h"

using namespace ew;
using Clock = std::chrono::steady_clock;

namespace {

double Micros(Clock::time_point a, Clock::time_point b) { return std::chrono::duration<double, std::micro>(b - a).count(); }

void Print(const char* what, const std::vector<double>& us) {
    double mean = 0;
    for (double v : us) mean += v;
    mean /= static_cast<double>(us.size());
    std::printf("%-44s n=%zu  median %.1f us  p90 %.1f us  mean %.1f us  max %.1f us\n", what, us.size(),
                bench::Percentile(us, 0.5), bench::Percentile(us, 0.9), mean, bench::Percentile(us, 1.0));
}

}  // namespace

int main() {
    Random::InitState(1);
    Engine engine;
    World* world = engine.scene().CreateObject("World")->AddComponent<World>();
    BlockModels models = LoadBlockModels();
    world->Trees = models.Trees;
    world->PineTrees = models.PineTrees;
    world->Grass = models.Grass;
    world->Seaweed = models.Seaweed;

    // 200 positions on a 20 x 10 grid of chunks spread over land, hills and sea
    std::vector<WorldPos> positions;
    for (int i = 0; i < 20; ++i) {
        for (int j = 0; j < 10; ++j) positions.emplace_back(i * 70 - 700, 0, j * 130 - 650);
    }
    for (int round = 0; round < 2; ++round) {  // the first round warms caches and the block pool
        std::vector<double> gen;
        for (const WorldPos& p : positions) {
            world->CreateChunk(p.x, 0, p.z);  // no generator: an empty chunk
            MoxVoxel::Chunk* c = world->chunks.Find(p);
            TerrainGen g;
            g.Trees = &world->Trees;
            g.PineTrees = &world->PineTrees;
            g.Grass = &world->Grass;
            g.Seaweed = &world->Seaweed;
            auto t0 = Clock::now();
            g.ChunkGen(*c);
            gen.push_back(Micros(t0, Clock::now()));
            if (round == 1) continue;
            world->DestroyChunk(p.x, 0, p.z);
        }
        if (round == 1) Print("ChunkGen per chunk (200 positions)", gen);
    }

    // full rebuild of generated land chunks (maxHeight above the sea), with their neighbours loaded
    std::vector<double> rebuild, landRebuild;
    std::size_t vertices = 0;
    for (const WorldPos& p : positions) {
        MoxVoxel::Chunk* c = world->chunks.Find(p);
        for (int rep = 0; rep < 5; ++rep) {
            auto t0 = Clock::now();
            MoxVoxel::Chunk::PooledBuffers buffers = MoxVoxel::Chunk::AcquireBuffers();
            MoxVoxel::Chunk::RebuildBuffers& r = *buffers;
            c->BuildMeshData(r);
            double us = Micros(t0, Clock::now());
            if (rep == 0) continue;
            rebuild.push_back(us);
            if (c->maxHeight > 12) landRebuild.push_back(us);
            vertices = std::max(vertices, r.opaque.vertices.size());
        }
    }
    Print("Rebuild (mesh data, all chunks)", rebuild);
    Print("Rebuild (mesh data, land chunks)", landRebuild);
    std::printf("largest opaque mesh: %zu vertices\n", vertices);

    auto pool = blockpool::GetStats();
    std::printf("block pool: %zu live blocks, %.1f KB live, %.1f KB reserved, for %zu chunks (%.1f KB blocks/chunk)\n",
                pool.liveObjects, static_cast<double>(pool.liveBytes) / 1024.0,
                static_cast<double>(pool.slabBytes) / 1024.0, world->chunks.size(),
                static_cast<double>(pool.liveBytes) / 1024.0 / static_cast<double>(world->chunks.size()));
    return 0;
}
