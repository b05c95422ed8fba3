/*
 * Checks the block catalogue and the cube, plant and water kinds without a world. The catalogue
 * tests go from number to name and back, and from number to a made block with its class, top tile
 * and flammability. The mesh tests write blocks straight into the cells of a lone chunk and mainly
 * ask for the mesh of one cell, where every face or quad gives four vertices, so the counts show
 * what the neighbours hid. The effect test also runs a frame, since effects are scene objects
 * under the chunk.
 */
#include <gtest/gtest.h>

#include "blocks/BlockObj.h"
#include "blocks/CubeBlocks.h"
#include "blocks/PlantBlocks.h"
#include "blocks/WaterBlocks.h"
#include "engine/core/Log.h"
#include "engine/scene/Engine.h"
#include "world/Chunk.h"
#include "world/TestKinds.h"

namespace ew {
namespace {

using D = Block::Direction;
using MoxVoxel::Chunk;
using BT = BlockObj::BlockType;

// one chunk without a world, as in the world's own meshing tests
using ChunkFixture = test::LoneChunk;

TEST(BlockCatalogue, EveryNameRoundTrips) {
    for (int i = 0; i < BlockObj::kBlockTypeCount; ++i) {
        auto t = static_cast<BT>(i);
        ASSERT_NE(EnumName(t), nullptr) << i;
        EXPECT_EQ(ParseBlockType(EnumName(t)), t) << i;
    }
    EXPECT_STREQ(EnumName(BT::Stairs), "Stairs");
    EXPECT_EQ(static_cast<int>(BT::GravelGrass), 116);
    EXPECT_STREQ(EnumName(BT::None), "None");
    // A number past the last name gives null rather than a fallback text. Parsing minds the case,
    // so "stairs" is no name although "Stairs" is.
    EXPECT_EQ(EnumName(static_cast<BT>(119)), nullptr);
    EXPECT_EQ(ParseBlockType("stairs"), std::nullopt);
    EXPECT_EQ(ParseBlockCategory("Flower"), BlockObj::BlockCategory::Flower);
    EXPECT_STREQ(EnumName(BlockObj::BlockCategory::None), "None");
}

TEST(BlockCatalogue, FactoryMakesTheListedClassWithItsStrip) {
    // The type is a plain int so that the table can also list numbers without a kind, such as -1
    // and 119, which the factory must answer with air and not with null.
    struct Case {
        int type;
        const char* cls;
        Block::Tile top;
        bool flammable;
    };
    const Case cases[] = {
        {0, "BlockAir", {0, 0}, false},         {117, "BlockAir", {0, 0}, false},
        {118, "BlockAir", {0, 0}, false},       {119, "BlockAir", {0, 0}, false},
        {-1, "BlockAir", {0, 0}, false},        {9, "BlockSnow", {0, 6}, false},
        {74, "BlockBase", {24, 13}, true},      {39, "BlockBrick", {6, 8}, false},
        {32, "BlockMetal", {6, 1}, false},      {55, "BlockBase", {6, 18}, true},
        {56, "BlockMetal", {12, 0}, false},     {70, "BlockBase", {12, 14}, true},
        {71, "BlockBrick", {12, 15}, false},    {72, "BlockBase", {12, 16}, true},
        {87, "BlockBase", {30, 18}, true},      {96, "BlockSparkle", {36, 8}, false},
        {107, "BlockGem", {42, 5}, false},      {114, "BlockScale", {42, 12}, false},
        {13, "BlockFairyFlower", {2, 14}, true}, {100, "BlockWater", {0, 11}, false},
        {108, "BlockLava", {42, 6}, false},     {116, "BlockGravelGrass", {0, 13}, false},
        {3, "BlockCrabGrass", {2, 14}, true},   {99, "BlockSeaweedFish", {2, 14}, false},
    };
    for (const auto& c : cases) {
        BlockRef b = BlockObj::CreateBlock(static_cast<BT>(c.type));
        ASSERT_NE(b, nullptr) << c.type;
        EXPECT_STREQ(b->ClassName(), c.cls) << c.type;
        EXPECT_EQ(b->TexturePosition(D::up), c.top) << c.type;
        EXPECT_EQ(b->IsFlammable(), c.flammable) << c.type;
        EXPECT_TRUE(b->changed);
    }
    BlockObj entry;
    entry.type = BT::WoolRed;
    // Both temporaries live until the comparison is done, so equal addresses could only mean that
    // one shared object was handed out twice.
    EXPECT_NE(entry.GetEquippedBlock(), entry.GetEquippedBlock());
}

TEST(CubeBlocks, StripsAndFlags) {
    EXPECT_EQ(BlockStoneBrick().TexturePosition(D::west), (Block::Tile{5, 19}));
    EXPECT_EQ(BlockCrate().TexturePosition(D::up), (Block::Tile{6, 0}));
    EXPECT_EQ(BlockCrate().TexturePosition(D::down), (Block::Tile{7, 0}));
    EXPECT_EQ(BlockLava().TexturePosition(D::north), (Block::Tile{44, 6}));
    EXPECT_EQ(BlockGlass().TexturePosition(static_cast<D>(7)), (Block::Tile{0, 0}));
    EXPECT_TRUE(BlockGlass().IsTransparent());
    EXPECT_FALSE(BlockGlass().IsSolid(D::up));
    EXPECT_TRUE(BlockGem(42, 0).IsTransparent());
    EXPECT_TRUE(BlockLeaves().IsFlammable());
    EXPECT_FALSE(BlockLeaves().IsSolid(D::north));
    EXPECT_TRUE(BlockWool(24, 12).IsFlammable());
    EXPECT_FALSE(BlockBrick(6, 2).IsFlammable());
}

TEST(CubeBlocks, GlassNeighboursKeepTheirFaces) {
    // Six faces make 24 vertices. The first glass cell loses just the face towards the grass, 24 -
    // 4 = 20. Glass is not solid, so it hides no face of the glass or the grass beside it.
    ChunkFixture f;
    f.chunk->Cell(3, 5, 3) = NewBlock<BlockGlass>();
    f.chunk->Cell(4, 5, 3) = NewBlock<BlockGlass>();
    f.chunk->Cell(3, 5, 4) = NewBlock<BlockGrass>();
    EXPECT_EQ(f.Mesh(3, 5, 3).vertices.size(), 20u);  // hidden only by the grass block
    EXPECT_EQ(f.Mesh(4, 5, 3).vertices.size(), 24u);
    EXPECT_EQ(f.Mesh(3, 5, 4).vertices.size(), 24u);
}

TEST(PlantBlocks, CrossedQuadsFollowTheNeighbourTest) {
    {
        ChunkFixture f;
        f.chunk->Cell(3, 5, 3) = NewBlock<BlockDaisy>();
        for (auto [dx, dz] : {std::pair{1, 0}, {-1, 0}, {0, 1}, {0, -1}}) f.chunk->Cell(3 + dx, 5, 3 + dz) = NewBlock<Block>();
        EXPECT_EQ(f.Mesh(3, 5, 3).vertices.size(), 0u);
    }
    {
        ChunkFixture f;
        f.chunk->Cell(3, 5, 3) = NewBlock<BlockRose>();
        f.chunk->Cell(3, 5, 4) = NewBlock<Block>();  // stone to the north
        MeshData m = f.Mesh(3, 5, 3);
        // One of the four quads is dropped for the stone, which leaves 3 * 4 = 12 vertices. The
        // quads cross the middle of the cell instead of lying on its sides, hence x = 3 and not
        // 3.5 in the next check.
        EXPECT_EQ(m.vertices.size(), 12u);
        EXPECT_EQ(m.vertices[0], Vector3(3, 4.5f, 2.5f));  // east quad lies on the x = 3 plane
    }
    {
        ChunkFixture f;
        f.chunk->Cell(3, 5, 3) = NewBlock<BlockRose>();
        // Writing through Cell does not raise the column height, and a rebuild visits a column
        // only up to that height, so it is set by hand for the rose at y = 5 to be reached.
        f.chunk->BlockHeight(3, 3) = 5;
        f.chunk->UpdateChunkFromUser();
        ASSERT_TRUE(f.chunk->transparentNoWalkFilter);
        EXPECT_EQ(f.chunk->transparentNoWalkFilter->mesh->vertices.size(), 16u);
        EXPECT_EQ(f.chunk->filter->mesh->vertices.size(), 0u);
    }
    {
        ChunkFixture f;
        f.chunk->Cell(3, 0, 3) = NewBlock<BlockRose>();
        EXPECT_EQ(f.Mesh(3, 0, 3).vertices.size(), 0u);  // the bottom layer draws no plant
    }
    // Burning differs from plant to plant, but the other answers must agree: being see-through
    // without colliding is what sends a plant to the no-walk mesh.
    for (auto [block, burns] : {std::pair<BlockRef, bool>{NewBlock<BlockSeaweed>(), false}, {NewBlock<BlockWheat>(), false},
                                {NewBlock<BlockRose>(), true}, {NewBlock<BlockSeaweedFish>(), false}}) {
        EXPECT_EQ(block->IsFlammable(), burns) << block->ClassName();
        EXPECT_TRUE(block->IsGrass() && block->IsTransparent() && !block->ShouldCollide());
    }
}

TEST(PlantBlocks, EffectsAreMadeWhenTheTopIsChosenAndGoWithTheBlock) {
    ChunkFixture f;
    f.engine.scene().RegisterTemplate("Particles/Fairy", [](Scene& s) { return s.CreateObject("Sparkles"); });
    auto covered = NewBlock<BlockFairyFlower>();
    f.chunk->Cell(3, 5, 3) = covered;
    f.chunk->Cell(3, 6, 3) = NewBlock<Block>();
    f.Mesh(3, 5, 3);
    EXPECT_FALSE(covered->fairyParticles());

    auto open = NewBlock<BlockFairyFlower>();
    f.chunk->Cell(6, 5, 6) = open;
    f.Mesh(6, 5, 6);
    // Meshing can run many times for one block, so the second call must find the holder made by
    // the first; otherwise the chunk would have two children below.
    f.Mesh(6, 5, 6);
    GameObject* holder = open->fairyParticles().Get();
    ASSERT_NE(holder, nullptr);
    EXPECT_EQ(holder->name, "FAIRY");
    EXPECT_EQ(holder->transform().parent(), &f.chunk->transform());
    // The holder sits 0.6 above the cell centre, 5 + 0.6 = 5.6, just over the block's top at 5.5.
    EXPECT_EQ(holder->transform().localPosition, Vector3(6, 5.6f, 6));
    ASSERT_EQ(holder->transform().childCount(), 1);
    EXPECT_EQ(f.chunk->transform().childCount(), 1);  // made once

    // The test's own pointer keeps the flower object alive, so the effect has to go because the
    // block left the chunk, not because the object was freed. The handle is read after a frame has
    // run.
    f.chunk->SetBlockFromUser(6, 5, 6, NewBlock<BlockAir>());
    f.engine.Frame(0.016f);
    EXPECT_FALSE(open->fairyParticles());

    LogCapture log;
    auto fish = NewBlock<BlockSeaweedFish>();
    f.chunk->Cell(1, 5, 1) = fish;
    f.Mesh(1, 5, 1);
    EXPECT_EQ(fish->fishParticles()->name, "Fish");
    EXPECT_TRUE(log.Contains("BlockSeaweedFish: no template Particles/Fish"));
}

TEST(WaterBlocks, OneSheetBelowTheTopOfTheCellAndNoCollider) {
    ChunkFixture f;
    f.chunk->Cell(3, 5, 3) = NewBlock<BlockWater>();
    MeshData m = f.Mesh(3, 5, 3);
    ASSERT_EQ(m.vertices.size(), 4u);
    for (const auto& v : m.vertices) EXPECT_FLOAT_EQ(v.y, 5.3f);
    EXPECT_EQ(m.vertices[0], Vector3(2.5f, 5.5f - 0.2f, 3.5f));
    EXPECT_TRUE(m.colliderVertices.empty() && m.colliderTriangles.empty());

    f.chunk->Cell(3, 6, 3) = NewBlock<BlockSnow>();
    EXPECT_TRUE(f.Mesh(3, 5, 3).vertices.empty());
    f.chunk->Cell(3, 0, 3) = NewBlock<BlockWater>();  // no bottom-layer rule of its own
    EXPECT_EQ(f.Mesh(3, 0, 3).vertices.size(), 4u);
    f.chunk->Cell(4, 5, 3) = NewBlock<BlockSnow>();
    EXPECT_EQ(f.Mesh(4, 5, 3).vertices.size(), 24u);  // water beside stone hides nothing

    f.chunk->Cell(7, 5, 7) = NewBlock<BlockLava>();
    // Both kinds are meshed in the same cell in turn because vertices include the cell's position;
    // from two different cells, equal shapes would still compare unequal.
    MeshData lava = f.Mesh(7, 5, 7);
    f.chunk->Cell(7, 5, 7) = NewBlock<BlockLavaSmoke>();
    MeshData smoke = f.Mesh(7, 5, 7);
    EXPECT_EQ(lava.vertices, smoke.vertices);
    EXPECT_EQ(lava.uv, smoke.uv);
    EXPECT_EQ(lava.triangles, smoke.triangles);
}

}  // namespace
}  // namespace ew
