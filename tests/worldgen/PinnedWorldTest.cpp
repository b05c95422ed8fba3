// The generated world, pinned: the kind of every cell, the height records and the state of the
// shared random generator after each chunk, the four meshes of chunks built with all their
// neighbours loaded, and how common trees are. Storage and meshing changes must leave every
// figure here as it is; a change of the terrain itself (the noise, the formulas, the models)
// changes them on purpose and then re-pins them (a mismatch prints the new value).
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "engine/core/Random.h"
#include "engine/scene/Engine.h"
#include "world/Chunk.h"
#include "world/World.h"
#include "worldgen/ModelLoader.h"
#include "worldgen/TerrainGen.h"

namespace ew {
namespace {

using MoxVoxel::Chunk;

struct Fnv {
    std::uint64_t h = 1469598103934665603ull;
    void Bytes(const void* p, std::size_t n) {
        const auto* b = static_cast<const unsigned char*>(p);
        for (std::size_t i = 0; i < n; ++i) h = (h ^ b[i]) * 1099511628211ull;
    }
    void Int(std::int64_t v) { Bytes(&v, sizeof v); }
    void Text(const char* s) { Bytes(s, std::strlen(s) + 1); }
    template <class T>
    void List(const std::vector<T>& v) {
        Int(static_cast<std::int64_t>(v.size()));
        if (!v.empty()) Bytes(v.data(), v.size() * sizeof(T));
    }
};

struct StreamedWorld {
    Engine engine;
    World* world;
    StreamedWorld() {
        world = engine.scene().CreateObject("World")->AddComponent<World>();
        BlockModels models = LoadBlockModels();
        world->Trees = models.Trees;
        world->PineTrees = models.PineTrees;
        world->Grass = models.Grass;
        world->Seaweed = models.Seaweed;
        world->generator = std::make_shared<TerrainChunkGenerator>();
    }
};

// 3 x 3 neighbourhoods around centres on land, in the hills, at sea and on a volcano's flank.
const std::pair<int, int> kCentres[] = {{0, 0}, {300, -200}, {390, -130}, {-700, 650}, {1200, 40}, {-260, -910}};

std::uint64_t CellsDigest(const Chunk& c) {
    Fnv f;
    for (int x = 0; x < Chunk::chunkSizeX; ++x)
        for (int z = 0; z < Chunk::chunkSizeZ; ++z) {
            f.Int(c.BlockHeight(x, z));
            for (int y = 0; y < Chunk::chunkSizeY; ++y) {
                const BlockRef& b = c.Cell(x, y, z);
                f.Text(b ? b->ClassName() : "-");
                if (b) f.Int(b->changed);
            }
        }
    f.Int(c.maxHeight);
    return f.h;
}

TEST(PinnedWorld, GeneratedCellsAndTheRandomStateMatchCellForCell) {
    Random::InitState(2024);
    StreamedWorld w;
    Fnv all;
    for (auto [cx, cz] : kCentres) {
        for (int dx = -10; dx <= 10; dx += 10)
            for (int dz = -10; dz <= 10; dz += 10) {
                w.world->CreateChunk(cx + dx, 0, cz + dz);
                all.Int(static_cast<std::int64_t>(CellsDigest(*w.world->chunks.Find(WorldPos(cx + dx, 0, cz + dz)))));
                all.Int(Random::NextUInt());  // the generator's state after this chunk
            }
    }
    EXPECT_EQ(all.h, 0x0e7650125bc04331ull) << std::hex << "cells digest 0x" << all.h;
}

TEST(PinnedWorld, MeshesOfChunksWithAllNeighboursLoaded) {
    Random::InitState(77);
    StreamedWorld w;
    Fnv all;
    for (auto [cx, cz] : kCentres) {
        for (int dx = -10; dx <= 10; dx += 10)
            for (int dz = -10; dz <= 10; dz += 10) w.world->CreateChunk(cx + dx, 0, cz + dz);
        Chunk* c = w.world->chunks.Find(WorldPos(cx, 0, cz));
        Chunk::PooledBuffers buffers = Chunk::AcquireBuffers();
        c->BuildMeshData(*buffers);
        for (const MeshData* m : {buffers->o, buffers->w, buffers->t, buffers->n}) {
            all.List(m->vertices);
            all.List(m->triangles);
            all.List(m->uv);
            all.List(m->colliderVertices);
            all.List(m->colliderTriangles);
        }
        all.Int(buffers->metWater * 4 + buffers->metTransparent * 2 + buffers->metNoWalk);
    }
    EXPECT_EQ(all.h, 0xc12c8cb6494d1200ull) << std::hex << "mesh digest 0x" << all.h;
}

TEST(PinnedWorld, TreesAreACommonSightOnLand) {
    Random::InitState(9);
    StreamedWorld w;
    int landChunks = 0, trunks = 0;
    for (int i = 0; i < 20; ++i)
        for (int j = 0; j < 20; ++j) {
            const int cx = i * 10 - 100, cz = j * 10 - 100;
            w.world->CreateChunk(cx, 0, cz);
            Chunk* c = w.world->chunks.Find(WorldPos(cx, 0, cz));
            int land = 0;
            for (int x = 0; x < 10; ++x)
                for (int z = 0; z < 10; ++z) {
                    land += c->BlockHeight(x, z) > 10 ? 1 : 0;
                    for (int y = 1; y < 70; ++y) {
                        // a trunk starts where bark stands on something else
                        const bool bark = std::strcmp(c->PeekBlock(x, y, z) ? c->PeekBlock(x, y, z)->ClassName() : "", "BlockBark") == 0;
                        const bool below = c->PeekBlock(x, y - 1, z) && std::strcmp(c->PeekBlock(x, y - 1, z)->ClassName(), "BlockBark") == 0;
                        trunks += bark && !below ? 1 : 0;
                    }
                }
            landChunks += land > 50 ? 1 : 0;
            w.world->DestroyChunk(cx, 0, cz);
        }
    ASSERT_GT(landChunks, 50);
    // one tree in every few land chunks (the tree test passes for about 3 % of the columns)
    EXPECT_GT(static_cast<double>(trunks) / landChunks, 0.1) << trunks << " trees in " << landChunks << " land chunks";
}

}  // namespace
}  // namespace ew
