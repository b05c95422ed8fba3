#include <gtest/gtest.h>

#include <cmath>

#include "ShapedFixture.h"
#include "blocks/DecorationBlocks.h"
#include "blocks/DoorBlocks.h"
#include "blocks/StepBlocks.h"

namespace ew {
namespace {

using D = Block::Direction;
using test::Near;
using test::ShapedWorld;

TEST(PlayerFacing, YawRoundsToQuarterTurnsWithTiesToEven) {
    struct Case {
        float yaw;
        int turn;      // stairs, half roofs, ladders, wall torches
        int lessQuarter;  // doors, trapdoors, rainbows, fires
    };
    const Case cases[] = {
        {0, 0, -90},      {44.9f, 0, -90},  {45, 0, -90},     {46, 90, 0},      {90, 90, 0},
        {135, 180, 90},   {180, 180, 90},   {225, 180, 90},   {270, 270, 180},  {315, 360, 270},
        {359.9f, 360, 270}, {-90, 270, 180}, {450, 90, 0},
    };
    ShapedWorld f;
    for (const auto& c : cases) {
        ShapedWorld::Yaw(c.yaw);
        EXPECT_EQ(BlockStairs().yRot, c.turn) << c.yaw;
        EXPECT_EQ(BlockHalfRoof().yRot, c.turn) << c.yaw;
        EXPECT_EQ(BlockLadder().yRot, c.turn) << c.yaw;
        EXPECT_EQ(BlockTorchWall().yRot, c.turn) << c.yaw;
        EXPECT_EQ(BlockDoorPink().yRot, c.lessQuarter) << c.yaw;
        EXPECT_EQ(BlockTrapdoor().yRot, c.lessQuarter) << c.yaw;
        EXPECT_EQ(BlockRainbow().yRot, c.lessQuarter) << c.yaw;
        EXPECT_EQ(BlockFire::Make(NewBlock<BlockAir>())->yRot, c.lessQuarter) << c.yaw;
    }
    PlayerFacing::Current().yaw = nullptr;
    EXPECT_EQ(BlockStairs().yRot, 0);  // no player yet: facing north
}

// Turns an offset from the cell's centre by whole quarter turns, exactly.
Vector3 Turn(const Vector3& v, int degrees) {
    const int q = ((degrees / 90) % 4 + 4) % 4;
    const int c[] = {1, 0, -1, 0}, s[] = {0, 1, 0, -1};
    return {v.x * c[q] + v.z * s[q], v.y, -v.x * s[q] + v.z * c[q]};
}

MeshData Mesh(Block& b, int x, int y, int z) {
    MeshData m;
    return b.BlockData(nullptr, x, y, z, m);
}

TEST(StairBlocks, FourteenQuadsTurnedAboutTheCellCentreAtEveryTurn) {
    const Vector3 cell(3, 4, 7);
    BlockStairs flat(0);
    const MeshData base = Mesh(flat, 3, 4, 7);
    ASSERT_EQ(base.vertices.size(), 56u);
    ASSERT_EQ(base.triangles.size(), 84u);
    EXPECT_EQ(base.colliderVertices.size(), 56u);
    EXPECT_EQ(base.colliderTriangles.size(), 84u);
    EXPECT_EQ(base.uv.size(), 56u);
    // the top tread: height +0.5 over z +1/6..+0.5, corners in the order of the base top face
    const float sixth = -0.5f + 2 * 0.33333334f;
    EXPECT_TRUE(Near(base.vertices[8] - cell, {-0.5f, 0.5f, 0.5f}));
    EXPECT_TRUE(Near(base.vertices[10] - cell, {0.5f, 0.5f, sixth}));
    // the first riser faces south at z -0.5, the back stands at z +0.5
    EXPECT_TRUE(Near(base.vertices[32] - cell, {-0.5f, -0.5f, -0.5f}));
    EXPECT_TRUE(Near(base.vertices[16] - cell, {0.5f, -0.5f, 0.5f}));

    for (int turn : {90, 180, 270, 360}) {
        BlockStairs turned(turn);
        const MeshData m = Mesh(turned, 3, 4, 7);
        ASSERT_EQ(m.vertices.size(), 56u) << turn;
        EXPECT_EQ(m.triangles, base.triangles) << turn;
        EXPECT_EQ(m.uv, base.uv) << turn;  // a quad keeps the tile it was built for
        for (std::size_t i = 0; i < 56; ++i) {
            const bool bottom = i >= 12 && i < 16;  // the bottom square is never turned
            const Vector3 want = bottom ? base.vertices[i] : cell + Turn(base.vertices[i] - cell, turn);
            EXPECT_TRUE(Near(m.vertices[i], want)) << "turn " << turn << " vertex " << i;
        }
    }
    // facing east: the highest tread lies over x +1/6..+0.5 and the back at x +0.5
    BlockStairs east(90);
    const MeshData e = Mesh(east, 0, 1, 0);
    for (int i = 8; i < 12; ++i) {
        EXPECT_GE(e.vertices[i].x, sixth - 1e-5f);
        EXPECT_NEAR(e.vertices[i].y, 1.5f, 1e-6f);
    }
    for (int i = 16; i < 20; ++i) EXPECT_NEAR(e.vertices[i].x, 0.5f, 1e-6f);
}

TEST(StairBlocks, DrawEverythingBetweenSolidNeighboursAndHideNothing) {
    ShapedWorld f;
    auto* c = f.Make(0, 0);
    f.Place(3, 5, 3, NewBlock<Block>());
    f.Place(5, 5, 3, NewBlock<Block>());
    f.Place(4, 5, 3, NewBlock<BlockStairs>(0));
    f.Place(4, 6, 3, NewBlock<Block>());
    MeshData m;
    c->Cell(4, 5, 3)->BlockData(c, 4, 5, 3, m);
    EXPECT_EQ(m.vertices.size(), 56u);
    MeshData solid;
    c->Cell(3, 5, 3)->BlockData(c, 3, 5, 3, solid);
    EXPECT_EQ(solid.vertices.size(), 24u);  // keeps its face towards the stairs
    for (int d = 0; d < 6; ++d) EXPECT_FALSE(BlockStairs(0).IsSolid(static_cast<D>(d)));
}

TEST(StairBlocks, HalfRoofHasTheSameShapeWithRoofTiles) {
    for (int turn : {0, 90, 180, 270}) {
        BlockStairs stairs(turn);
        BlockHalfRoof roof(turn);
        const MeshData a = Mesh(stairs, 2, 3, 4), b = Mesh(roof, 2, 3, 4);
        EXPECT_EQ(a.vertices, b.vertices) << turn;
        EXPECT_NE(a.uv, b.uv) << turn;
    }
    EXPECT_EQ(BlockHalfRoof(0).TexturePosition(D::up), (Block::Tile{0, 8}));
    EXPECT_EQ(BlockHalfRoof(0).TexturePosition(D::west), (Block::Tile{5, 8}));
    EXPECT_EQ(BlockStairs(0).TexturePosition(D::south), (Block::Tile{4, 7}));
    EXPECT_FALSE(BlockStairs(0).IsFlammable());
}

}  // namespace
}  // namespace ew
