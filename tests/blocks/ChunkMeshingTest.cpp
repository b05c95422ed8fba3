// A chunk rebuild draws exactly what asking every block for its BlockData draws: the rebuild reads
// the solid sides of all cells into a table and emits plain cubes from per-kind tables, so every
// kind of the catalogue that says it meshes as a plain cube (or as nothing) is checked here
// against its own BlockData, among neighbours of every kind (solid, see-through, plants, water,
// air, null), at the bottom layer, at the top of the world and on the borders to loaded and
// missing neighbour chunks.
#include <gtest/gtest.h>

#include "ShapedFixture.h"
#include "blocks/BlockObj.h"
#include "blocks/CubeBlocks.h"
#include "blocks/PlantBlocks.h"
#include "blocks/WaterBlocks.h"
#include "engine/core/Random.h"

namespace ew {
namespace {

using MoxVoxel::Chunk;
using test::ShapedWorld;

// Every block asked the way the chunk routes it, without any rebuild running.
Chunk::PooledBuffers ReferenceMeshes(Chunk& c) {
    Chunk::PooledBuffers r = Chunk::AcquireBuffers();
    for (int x = 0; x < 10; ++x)
        for (int z = 0; z < 10; ++z)
            for (int y = 0; y <= std::min(c.BlockHeight(x, z), 69); ++y) {
                Block* b = c.PeekBlock(x, y, z);
                if (!b) continue;
                MeshData** m = b->IsWater() ? &r->w : !b->IsTransparent() ? &r->o : b->ShouldCollide() ? &r->t : &r->n;
                *m = &b->BlockData(&c, x, y, z, **m);
            }
    return r;
}

TEST(ChunkMeshing, RebuildsDrawWhatEveryBlocksBlockDataDraws) {
    ShapedWorld f;
    std::vector<BlockObj::BlockType> plain;
    for (int t = 1; t < static_cast<int>(BlockObj::BlockType::None); ++t) {
        BlockRef b = BlockObj::CreateBlock(static_cast<BlockObj::BlockType>(t));
        if (b && b->Shape() != Block::MeshShape::custom) plain.push_back(static_cast<BlockObj::BlockType>(t));
    }
    ASSERT_GT(plain.size(), 30u);
    // neighbours without state of their own, whose BlockData gives the same on every call
    std::vector<BlockRef (*)()> others = {
        [] { return BlockRef(NewBlock<BlockWater>()); }, [] { return BlockRef(NewBlock<BlockFlower>()); },
        [] { return BlockRef(NewBlock<BlockAir>()); },   [] { return BlockRef(NewBlock<BlockNull>()); },
        [] { return BlockRef(NewBlock<Block>()); },      [] { return BlockRef(NewBlock<BlockLeaves>()); },
    };
    Random::InitState(3);
    for (int round = 0; round < 6; ++round) {
        Chunk* c = f.Make(0, 0);
        Chunk* east = round % 2 ? f.Make(10, 0) : nullptr;  // a loaded neighbour, or none
        for (Chunk* k : {c, east}) {
            if (!k) continue;
            for (int i = 0; i < 2500; ++i) {
                const int x = Random::Range(0, 10), z = Random::Range(0, 10);
                const int y = Random::Range(0, 4) == 0 ? Random::Range(0, 70) : Random::Range(0, 12);
                BlockRef b = Random::Range(0, 3) == 0 ? others[static_cast<std::size_t>(Random::Range(0, 6))]()
                                                       : BlockObj::CreateBlock(plain[static_cast<std::size_t>(Random::Range(0, static_cast<int>(plain.size())))]);
                k->Cell(x, y, z) = b;
                k->RaiseHeight(x, y, z);
            }
            // some cells hold one object several times, as shared kinds do
            BlockRef stone = NewBlock<Block>();
            for (int z = 0; z < 10; ++z) k->Cell(9, 69, z) = stone;
            k->RaiseHeight(9, 69, 0);
        }
        Chunk::PooledBuffers fast = Chunk::AcquireBuffers();
        c->BuildMeshData(*fast);
        Chunk::PooledBuffers slow = ReferenceMeshes(*c);
        const char* names[] = {"opaque", "water", "transparent", "no-walk"};
        const MeshData* a[] = {fast->o, fast->w, fast->t, fast->n};
        const MeshData* b[] = {slow->o, slow->w, slow->t, slow->n};
        for (int m = 0; m < 4; ++m) {
            EXPECT_EQ(a[m]->vertices, b[m]->vertices) << names[m] << " round " << round;
            EXPECT_EQ(a[m]->triangles, b[m]->triangles) << names[m] << " round " << round;
            EXPECT_EQ(a[m]->uv, b[m]->uv) << names[m] << " round " << round;
            EXPECT_EQ(a[m]->colliderVertices, b[m]->colliderVertices) << names[m] << " round " << round;
            EXPECT_EQ(a[m]->colliderTriangles, b[m]->colliderTriangles) << names[m] << " round " << round;
        }
        EXPECT_GT(fast->opaque.vertices.size(), 1000u);
        f.world->DestroyChunk(0, 0, 0);
        if (east) f.world->DestroyChunk(10, 0, 0);
    }
}

// Plants mesh from their quad tables in a rebuild, but the ones carrying an effect still run their
// own BlockData there, which makes the effect when their top shows.
TEST(ChunkMeshing, PlantsWithEffectsStillMakeThemInARebuild) {
    ShapedWorld f({"Particles/Fairy"});
    Chunk* c = f.Make(0, 0);
    auto fairy = NewBlock<BlockFairyFlower>();
    f.Place(4, 3, 4, fairy);
    f.Place(6, 3, 6, NewBlock<BlockRose>());
    f.Rebuild();
    EXPECT_TRUE(fairy->fairyParticles());
    EXPECT_EQ(f.copied, std::vector<std::string>{"Particles/Fairy"});
    ASSERT_TRUE(c->transparentNoWalkFilter);
    EXPECT_EQ(c->transparentNoWalkFilter->mesh->vertices.size(), 32u);  // four quads each
}

// A spread-out rebuild that waits between its steps sees the edits made meanwhile, as a rebuild
// that reads every neighbour when it reaches a cell would: the tables are read again after a wait
// when any cell here or next door changed.
TEST(ChunkMeshing, ASpreadOutRebuildReadsCellsChangedWhileItWaits) {
    ShapedWorld f;
    Chunk* c = f.Make(0, 0);
    for (int x = 0; x < 10; ++x)
        for (int z = 0; z < 10; ++z)
            for (int y = 1; y <= 3; ++y) f.Place(x, y, z, NewBlock<BlockSand>());
    c->update = c->updateFromUser = false;
    c->chunksPerFrame = 100;
    c->UpdateChunk();                       // the first 100 cells: columns x = 0 to 3
    c->Cell(9, 4, 9) = NewBlock<BlockSand>();  // covers the top of (9, 3, 9), still to come
    c->RaiseHeight(9, 4, 9);
    for (int i = 0; i < 5; ++i) f.engine.Frame(0.01f);
    c->update = c->updateFromUser = false;
    Chunk::PooledBuffers slow = ReferenceMeshes(*c);
    ASSERT_TRUE(c->filter && c->filter->mesh);
    EXPECT_EQ(c->filter->mesh->vertices, slow->opaque.vertices);
}

}  // namespace
}  // namespace ew
