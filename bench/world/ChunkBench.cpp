// Per-chunk costs, each printed as median, p90, mean and max over a few hundred chunks:
// - CreateChunk with its terrain, as streaming calls it (template clone, generation, marking the
//   blocks unmodified, the store's load), first on fresh memory ("cold") and then again on
//   memory freed by destroyed chunks ("recycled");
// - DestroyChunk (save hook, meshes, scene object);
// - ChunkGen alone on a bare chunk;
// - the full rebuild of a land chunk with its four neighbours loaded (mesh data of all four
//   meshes, nothing uploaded), and of every chunk;
// - memory per chunk: heap growth of 3 x 3 neighbourhoods generated, rebuilt and uploaded
//   (cells, blocks, meshes, collider meshes), divided by the chunks; cell blocks that the chunks
//   destroyed before had left in the cell store count as grown.
// Run: build/.../bench/world/bench_world_chunk
#include <chrono>
#include <cstdio>

#include "BenchUtil.h"
#include "engine/core/Log.h"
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
    std::printf("%-52s n=%zu  median %6.1f us  p90 %6.1f us  mean %6.1f us  max %6.1f us\n", what, us.size(),
                bench::Percentile(us, 0.5), bench::Percentile(us, 0.9), mean, bench::Percentile(us, 1.0));
}

// 200 chunk origins on a 20 x 10 grid spread over land, hills and sea, shifted by (ox, oz).
std::vector<WorldPos> Spread(int ox, int oz) {
    std::vector<WorldPos> positions;
    for (int i = 0; i < 20; ++i) {
        for (int j = 0; j < 10; ++j) positions.emplace_back(i * 70 - 700 + ox, 0, j * 130 - 650 + oz);
    }
    return positions;
}

bool IsLand(const MoxVoxel::Chunk& c) {
    int land = 0;
    for (int x = 0; x < 10; ++x)
        for (int z = 0; z < 10; ++z) land += c.BlockHeight(x, z) > 10 ? 1 : 0;
    return land > 50;
}

}  // namespace

int main() {
    Log::SetConsoleMuted(true);
    Random::InitState(1);
    Engine engine;
    World* world = engine.scene().CreateObject("World")->AddComponent<World>();
    BlockModels models = LoadBlockModels();
    world->Trees = models.Trees;
    world->PineTrees = models.PineTrees;
    world->Grass = models.Grass;
    world->Seaweed = models.Seaweed;
    world->generator = std::make_shared<TerrainChunkGenerator>();

    // CreateChunk on fresh memory, then DestroyChunk, then CreateChunk on the freed memory
    {
        std::vector<double> cold, destroy, recycled;
        for (const WorldPos& p : Spread(0, 0)) {
            auto t0 = Clock::now();
            world->CreateChunk(p.x, 0, p.z);
            cold.push_back(Micros(t0, Clock::now()));
        }
        for (const WorldPos& p : Spread(0, 0)) {
            auto t0 = Clock::now();
            world->DestroyChunk(p.x, 0, p.z);
            destroy.push_back(Micros(t0, Clock::now()));
        }
        for (const WorldPos& p : Spread(20, 30)) {
            auto t0 = Clock::now();
            world->CreateChunk(p.x, 0, p.z);
            recycled.push_back(Micros(t0, Clock::now()));
        }
        for (const WorldPos& p : Spread(20, 30)) world->DestroyChunk(p.x, 0, p.z);
        Print("CreateChunk with terrain, fresh memory", cold);
        Print("CreateChunk with terrain, recycled memory", recycled);
        Print("DestroyChunk", destroy);
    }

    // ChunkGen alone on bare chunks
    {
        world->generator.reset();
        std::vector<double> gen;
        for (const WorldPos& p : Spread(40, 60)) {
            world->CreateChunk(p.x, 0, p.z);
            MoxVoxel::Chunk* c = world->chunks.Find(p);
            TerrainChunkGenerator g;
            auto t0 = Clock::now();
            g.ChunkGen(*c);
            gen.push_back(Micros(t0, Clock::now()));
        }
        for (const WorldPos& p : Spread(40, 60)) world->DestroyChunk(p.x, 0, p.z);
        Print("ChunkGen per chunk", gen);
        world->generator = std::make_shared<TerrainChunkGenerator>();
    }

    // full rebuilds of the centres of 3 x 3 neighbourhoods
    {
        std::vector<double> rebuild, landRebuild;
        std::size_t vertices = 0;
        const std::size_t heap0 = bench::HeapInUse();
        // cell blocks kept from the chunks destroyed above are used again: count them as new
        const std::size_t keptCells0 = MoxVoxel::Chunk::CellStorageStats().freeBytes;
        std::vector<WorldPos> centres = Spread(0, 0);
        std::size_t made = 0;
        for (const WorldPos& p : centres) {
            for (int dx = -10; dx <= 10; dx += 10)
                for (int dz = -10; dz <= 10; dz += 10) {
                    if (!world->chunks.Contains(WorldPos(p.x + dx, 0, p.z + dz))) {
                        world->CreateChunk(p.x + dx, 0, p.z + dz);
                        ++made;
                    }
                }
        }
        for (const WorldPos& p : centres) {
            MoxVoxel::Chunk* c = world->chunks.Find(p);
            const bool land = IsLand(*c);
            for (int rep = 0; rep < 6; ++rep) {
                auto t0 = Clock::now();
                MoxVoxel::Chunk::PooledBuffers buffers = MoxVoxel::Chunk::AcquireBuffers();
                c->BuildMeshData(*buffers);
                double us = Micros(t0, Clock::now());
                vertices = std::max(vertices, buffers->opaque.vertices.size());
                if (rep == 0) continue;
                rebuild.push_back(us);
                if (land) landRebuild.push_back(us);
            }
        }
        Print("Rebuild, four neighbours loaded (all chunks)", rebuild);
        Print("Rebuild, four neighbours loaded (land chunks)", landRebuild);
        std::printf("largest opaque mesh: %zu vertices; %zu land chunks of %zu\n", vertices, landRebuild.size() / 5,
                    centres.size());

        // uploads: meshes and collider meshes of every chunk made above
        world->chunks.ForEach([](const WorldPos&, MoxVoxel::Chunk* c) { c->UpdateChunkFromUser(); });
        const std::size_t heap1 = bench::HeapInUse() + keptCells0 - MoxVoxel::Chunk::CellStorageStats().freeBytes;
        std::printf("memory per chunk (cells, blocks, meshes, colliders, scene objects): %.1f KB over %zu chunks\n",
                    static_cast<double>(heap1 - heap0) / 1024.0 / static_cast<double>(made), made);
    }
    return 0;
}
