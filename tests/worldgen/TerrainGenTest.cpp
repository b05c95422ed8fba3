/*
 * Checks terrain generation from single formulas up to whole chunks. The early tests compare
 * column tops, noise values and footprint checks with fixed or recomputed numbers. Later ones run
 * tree placement, full chunk generation and cave carving on real chunks from GenFixture, then read
 * the cells back. Tests that draw random numbers for whole chunks, caves or worm steps seed Random
 * first, so a failure can be repeated.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "blocks/BlockObj.h"
#include "blocks/CubeBlocks.h"
#include "blocks/PlantBlocks.h"
#include "blocks/WaterBlocks.h"
#include "engine/core/Random.h"
#include "engine/noise/PerlinNoise.h"
#include "engine/scene/Engine.h"
#include "world/World.h"
#include "worldgen/ModelLoader.h"
#include "worldgen/TerrainGen.h"

namespace ew {
namespace {

using MoxVoxel::Chunk;
using BT = BlockObj::BlockType;

// Tests the dynamic type, so classes derived from T also match. A null cell gives false, which
// keeps "no block" distinct from an air block.
template <class T>
bool Is(const BlockRef& b) {
    return dynamic_cast<T*>(b.get()) != nullptr;
}

struct GenFixture {
    Engine engine;
    World* world;
    GenFixture() {
        world = engine.scene().CreateObject("World")->AddComponent<World>();
        BlockModels models = LoadBlockModels();
        world->Trees = models.Trees;
        world->PineTrees = models.PineTrees;
        world->Grass = models.Grass;
        world->Seaweed = models.Seaweed;
    }
    // Takes the chunk's corner in world coordinates. The chunk comes back bare only while
    // world->generator is unset; with a generator installed beforehand, the same call returns a
    // filled chunk.
    Chunk* Bare(int x, int z) {
        world->CreateChunk(x, 0, z);
        return world->chunks.Find(WorldPos(x, 0, z));
    }
};

TEST(TerrainGen, ColumnTopsFollowTheShapingFormulas) {
    TerrainGen gen;
    struct Case {
        float h;
        int top;
        bool volcano;
    };
    // The values sit on both sides of each switch: 7 gives 5 but 8 jumps to 10, and 25 gives 32
    // while 26 drops to 21 and turns on the volcano flag.
    const Case cases[] = {{0, 4, false},  {6, 4, false},   {7, 5, false},  {8, 10, false},
                          {10, 13, false}, {25, 32, false}, {26, 21, true}, {40, 21, true}};
    for (const auto& c : cases) {
        // Starts as true so that the non-volcano cases prove ColumnTop writes false instead of
        // leaving the argument untouched.
        bool v = true;
        EXPECT_EQ(gen.ColumnTop(c.h, v), c.top) << c.h;
        EXPECT_EQ(v, c.volcano) << c.h;
    }
}

TEST(TerrainGen, NoiseIsFlooredPerlinAtSeededCoordinates) {
    for (auto [x, z, f, a] : {std::tuple{0, 0, 0.008f, 80.0f}, {-37, 91, 0.035f, -12.0f}, {500, -3, 0.05f, 30.0f}}) {
        float p = PerlinNoise(static_cast<float>(x + 1337) * f, static_cast<float>(z + 1337) * f);
        EXPECT_EQ(TerrainGen::GetNoiseFloat(x, z, 1337, f, a), p * a);
        // Floor and a plain cast differ below zero: a product of -3.2 must give -4, not -3.
        EXPECT_EQ(TerrainGen::GetNoise(x, z, 1337, f, a), static_cast<int>(std::floor(p * a)));
    }
}

TEST(TerrainGen, FootprintsMustLieInsideTheChunk) {
    GenFixture f;
    Chunk* c = f.Bare(10, 20);
    TerrainGen gen;
    struct Case {
        int sx, sz, x, z;
        bool fits;
    };
    // The chunk at (10, 20) covers x 10 to 19 and z 20 to 29. A width of 5 starting at x = 15 ends
    // at 19 and fits; starting at 16 it would reach 20.
    const Case cases[] = {{5, 5, 10, 20, true},  {5, 5, 15, 25, true}, {5, 5, 16, 20, false},
                          {5, 5, 9, 20, false},  {1, 1, 19, 29, true}, {5, 5, 10, 26, false}};
    for (const auto& k : cases) EXPECT_EQ(gen.CheckFits(k.sx, k.sz, k.x, 0, k.z, *c), k.fits) << k.x << "," << k.z;
}

TEST(TerrainGen, TreesCrossingTheBorderAreLeftOutAndPlantsSkipTheOffsets) {
    GenFixture f;
    Chunk* c = f.Bare(0, 0);
    TerrainGen gen;
    Structure tree;
    tree.width = tree.depth = 3;
    tree.height = 2;
    tree.voxels.assign(18, Structure::kEmpty);
    tree.voxels[static_cast<std::size_t>(tree.CalcIndex(1, 0, 1))] = static_cast<int>(BT::Bark);
    tree.voxels[static_cast<std::size_t>(tree.CalcIndex(0, 1, 0))] = static_cast<int>(BT::FlowerPlant);
    std::vector<Structure> trees{tree};
    // The generator holds a pointer to this local vector, so the vector must stay alive through
    // the GenerateTree calls.
    gen.Trees = &trees;

    gen.GenerateTree(9, 20, 5, *c, 8, 0, false, false);  // would reach x = 10
    EXPECT_EQ(c->NonEmptyCells(), 0);

    // The 3 by 3 model is centred on the position, so it covers x and z 4 to 6 and y 20 to 21.
    // Model cell (1, 0, 1) therefore lands at (5, 20, 5).
    gen.GenerateTree(5, 20, 5, *c, 8, 0, false, false);
    EXPECT_TRUE(Is<BlockBark>(c->Cell(5, 20, 5)));
    EXPECT_TRUE(Is<BlockFlower>(c->Cell(5, 21, 5)));   // at (x + 0, z + 0), not (x - 1, z - 1)
    EXPECT_EQ(c->Cell(4, 21, 4), nullptr);            // where the flower's cell lies in the model
    EXPECT_TRUE(Is<BlockAir>(c->Cell(6, 21, 6)));      // empty model cells become air blocks
    EXPECT_EQ(c->NonEmptyCells(), 17);                 // the flower took an empty cell's place
    EXPECT_EQ(c->maxHeight, 21);
    // Column (4, 4) reports 21 although its cell at y = 21 is null, and (6, 6) reports 21 for an
    // air block, so the height does not mean a solid block is there.
    EXPECT_EQ(c->BlockHeight(4, 4), 21);
    EXPECT_EQ(c->BlockHeight(6, 6), 21);
}

TEST(TerrainGen, GeneratedColumnsHaveTheirGroundSeaAndHeights) {
    Random::InitState(42);
    GenFixture f;
    // Must be set before the first Bare call, because the chunks are filled as they are created.
    f.world->generator = std::make_shared<TerrainChunkGenerator>();
    TerrainGen gen;
    int seaColumns = 0, landColumns = 0;
    for (auto [cx, cz] : {std::pair{0, 0}, {-10, 0}, {300, -200}, {390, -130}}) {
        Chunk* c = f.Bare(cx, cz);
        for (int x = 0; x < 10; ++x) {
            for (int z = 0; z < 10; ++z) {
                const int wx = cx + x, wz = cz + z;
                // the column top from the noise formulas
                int a = TerrainGen::GetNoise(wx, wz, 1337, 0.008f, 80);
                // Repeats the generator's height choice. For a noise value of 0.5 at the 0.008
                // scale, a is 40 and the first candidate is 10 - 2 = 8. The second uses the finer
                // noise with amplitude 40 - max(10, 16) = 24, less 6. The larger one wins.
                float h = a < 0 ? static_cast<float>(TerrainGen::GetNoise(wx, wz, 1337, 0.008f, 16))
                                : static_cast<float>(std::max(
                                      TerrainGen::GetNoise(wx, wz, 1337, 0.008f, 20) - 2,
                                      TerrainGen::GetNoise(wx, wz, 1337, 0.035f,
                                                           static_cast<float>(a - std::max(TerrainGen::GetNoise(wx, wz, 1337, 0.008f, 20), 16))) - 6));
                bool volcano;
                int top = gen.ColumnTop(h, volcano);
                ASSERT_NE(c->Cell(x, 0, z), nullptr);
                EXPECT_TRUE(Is<BlockSand>(c->Cell(x, 0, z)));  // y = 0 is never carved
                EXPECT_GE(c->BlockHeight(x, z), std::max(top, 10));
                // Sea columns are sand up to top, then air or seaweed kinds up to y = 9, with a
                // single water layer at y = 10.
                if (top < 9) {
                    ++seaColumns;
                    for (int y = 0; y <= top; ++y) EXPECT_TRUE(Is<BlockSand>(c->Cell(x, y, z))) << wx << "," << y << "," << wz;
                    for (int y = top + 1; y < 10; ++y) {
                        const BlockRef& b = c->Cell(x, y, z);
                        EXPECT_TRUE(Is<BlockAir>(b) || Is<BlockSeaweed>(b) || Is<BlockSeaweedFish>(b) ||
                                    Is<BlockSeaweedSeahorse>(b))
                            << wx << "," << y << "," << wz;
                    }
                    EXPECT_TRUE(Is<BlockWater>(c->Cell(x, 10, z)));
                } else if (!volcano) {
                    ++landColumns;
                    // Only the presence of a block is checked here, not its kind.
                    EXPECT_NE(c->Cell(x, top, z), nullptr);
                }
            }
        }
        // generated blocks are not part of the save
        for (const auto& b : c->blocks) {
            if (b) {
                EXPECT_FALSE(b->changed);
            }
        }
    }
    // Without these counts the branches above could pass without ever being entered.
    EXPECT_GT(seaColumns, 0);
    EXPECT_GT(landColumns, 0);
}

TEST(TerrainGen, CavesNeverCarveTheBottomOrTreesAndLeaveWaterAtTheSeaLevel) {
    GenFixture f;
    int waterCarved = 0;
    for (std::uint32_t seed = 1; seed <= 30; ++seed) {
        Random::InitState(seed);
        Chunk* c = f.Bare(0, 0);
        for (int x = 0; x < 10; ++x) {
            for (int y = 0; y < 70; ++y) {
                // Fills 70 layers with plain blocks, plus a wall of bark at x = 5 that the worm
                // must leave whole. The BlockRef conversion gives both branches of the conditional
                // a common type.
                for (int z = 0; z < 10; ++z) c->Cell(x, y, z) = x == 5 ? BlockRef(NewBlock<BlockBark>()) : NewBlock<Block>();
            }
        }
        TerrainGen gen;
        gen.GenerateWorm(*c);
        for (int x = 0; x < 10; ++x) {
            for (int z = 0; z < 10; ++z) {
                // Compares the exact class name, since a cast to the base type would also accept
                // derived blocks.
                EXPECT_STREQ(c->Cell(x, 0, z)->ClassName(), x == 5 ? "BlockBark" : "Block");
                for (int y = 1; y < 70; ++y) {
                    const BlockRef& b = c->Cell(x, y, z);
                    if (x == 5) {
                        EXPECT_TRUE(Is<BlockBark>(b));
                    }
                    if (y == 10) {
                        EXPECT_FALSE(Is<BlockAir>(b));
                        waterCarved += Is<BlockWater>(b) ? 1 : 0;
                    }
                }
            }
        }
        // Frees the position so that the next seed starts on a newly created chunk.
        f.world->DestroyChunk(0, 0, 0);
    }
    // One worm may miss y = 10, so the water count is summed over 30 seeds.
    EXPECT_GT(waterCarved, 0);
}

TEST(MoxWorm, DriftsByMinusOneOrZero) {
    Random::InitState(7);
    bool sawMinus = false, sawZero = false;
    for (int i = 0; i < 50; ++i) {
        Vector3 d = MoxWorm::RandomNextPos(Vector3(0)) ;
        for (float v : {d.x, d.y, d.z}) {
            EXPECT_TRUE(v == 0 || v == -1);
            sawMinus |= v == -1;
            sawZero |= v == 0;
        }
    }
    // Over 150 sampled components both values must turn up, so a constant result would fail.
    EXPECT_TRUE(sawMinus && sawZero);
}

}  // namespace
}  // namespace ew
