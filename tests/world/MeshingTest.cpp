/*
 * Pins the geometry that blocks write into a MeshData: the number of faces for given neighbours,
 * the order of vertices and indices, the UVs of a texture tile and the separate collider lists.
 * The tests about neighbours fill cells of a LoneChunk and mesh them through BlockData, while the
 * others call the face, cloud or MeshData methods directly. Results are appended, so a MeshData
 * passed to several calls holds their output in call order. A face is four vertices, six indices
 * and four UVs, which is how the totals below turn into face counts.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "TestKinds.h"

namespace ew {
namespace {

using MoxVoxel::Chunk;
using test::Stone;

using test::LoneChunk;

TEST(BlockMeshing, FaceCountsFollowTheNeighbours) {
    // The setup runs before the tested cell is filled, so it only has to arrange what differs from
    // a single block.
    struct Case {
        const char* what;
        std::function<void(Chunk&)> setup;
        std::size_t quads;
    };
    const Case cases[] = {
        {"lone block", [](Chunk&) {}, 6},
        {"bottom layer shows only its top", [](Chunk& c) { c.Cell(3, 0, 3) = NewBlock<Stone>(); }, 1},
        {"solid neighbour east", [](Chunk& c) { c.Cell(4, 5, 3) = NewBlock<Stone>(); }, 5},
        {"see-through neighbour keeps the face", [](Chunk& c) { c.Cell(4, 5, 3) = NewBlock<test::SeeThrough>(); }, 6},
        {"solid neighbours on all sides", [](Chunk& c) {
             for (auto [dx, dy, dz] : {std::tuple{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}}) {
                 c.Cell(3 + dx, 5 + dy, 3 + dz) = NewBlock<Stone>();
             }
         }, 0},
    };
    for (const auto& c : cases) {
        LoneChunk lc;
        c.setup(*lc.chunk);
        // The label picks the height: a text containing "bottom" is meshed at y = 0, others at y =
        // 5. Rewording a label can therefore change which cell is tested.
        int y = std::string(c.what).find("bottom") != std::string::npos ? 0 : 5;
        // The bottom case has already placed its own block; the other cases get theirs here.
        if (!lc.chunk->Cell(3, y, 3)) lc.chunk->Cell(3, y, 3) = NewBlock<Stone>();
        MeshData m = lc.Mesh(3, y, 3);
        // With one solid neighbour, 5 quads give 20 vertices and 30 indices.
        EXPECT_EQ(m.vertices.size(), 4 * c.quads) << c.what;
        EXPECT_EQ(m.triangles.size(), 6 * c.quads) << c.what;
        EXPECT_EQ(m.uv.size(), 4 * c.quads) << c.what;
        // Both pairs of lists start empty, so collider indices have the same base as the render
        // indices and can be compared directly.
        EXPECT_EQ(m.colliderVertices, m.vertices) << c.what;
        EXPECT_EQ(m.colliderTriangles, m.triangles) << c.what;
    }
}

TEST(BlockMeshing, TwoBlocksSideBySideShareNoFaces) {
    LoneChunk lc;
    lc.chunk->Cell(3, 5, 3) = NewBlock<Stone>();
    lc.chunk->Cell(4, 5, 3) = NewBlock<Stone>();
    MeshData m;
    lc.chunk->Cell(3, 5, 3)->BlockData(lc.chunk, 3, 5, 3, m);
    lc.chunk->Cell(4, 5, 3)->BlockData(lc.chunk, 4, 5, 3, m);
    // Two cubes have 12 faces; each loses the one that touches the other, leaving 10 faces of 4
    // vertices.
    EXPECT_EQ(m.vertices.size(), 40u);
}

TEST(BlockMeshing, FaceVerticesComeInTheGamesOrder) {
    Block b;
    MeshData m;
    // The chunk is null, so the corners must follow from the coordinates alone. A cell is centred
    // on its coordinates: (1, 2, 3) spans 0.5 to 1.5 in x and has its top at y = 2.5.
    b.FaceDataUp(nullptr, 1, 2, 3, m);
    b.FaceDataNorth(nullptr, 1, 2, 3, m);
    b.FaceDataWest(nullptr, 1, 2, 3, m);
    const Vector3 expected[] = {
        {0.5f, 2.5f, 3.5f}, {1.5f, 2.5f, 3.5f}, {1.5f, 2.5f, 2.5f}, {0.5f, 2.5f, 2.5f},  // up
        {1.5f, 1.5f, 3.5f}, {1.5f, 2.5f, 3.5f}, {0.5f, 2.5f, 3.5f}, {0.5f, 1.5f, 3.5f},  // north
        {0.5f, 1.5f, 3.5f}, {0.5f, 2.5f, 3.5f}, {0.5f, 2.5f, 2.5f}, {0.5f, 1.5f, 2.5f},  // west
    };
    ASSERT_EQ(m.vertices.size(), 12u);
    for (std::size_t i = 0; i < 12; ++i) EXPECT_EQ(m.vertices[i], expected[i]) << i;
    // The second quad repeats the pattern of the first, shifted by the 4 vertices already in the
    // list.
    EXPECT_EQ(std::vector<int>(m.triangles.begin(), m.triangles.begin() + 12),
              (std::vector<int>{0, 1, 2, 0, 2, 3, 4, 5, 6, 4, 6, 7}));
    // clockwise seen from outside: (b - a) x (c - a) points along the face normal
    Vector3 n = glm::cross(m.vertices[1] - m.vertices[0], m.vertices[2] - m.vertices[0]);
    // For the up face the edges are (1, 0, 0) and (1, 0, -1), whose cross product is (0, 1, 0).
    EXPECT_GT(n.y, 0);
}

TEST(BlockMeshing, FaceUVsAreTheAtlasCellIn32BitFloats) {
    // Returns the same tile for any direction, so the UVs depend on t alone.
    struct TileBlock : Block {
        Tile t;
        Tile TexturePosition(Direction) override { return t; }
    };
    TileBlock b;
    b.t = {0, 0};
    auto uv = b.FaceUVs(Block::Direction::north);
    const float tile = 1.0f / 60.0f;
    EXPECT_EQ(tile, 0.016666668f);
    // Row 0 of the tiles lies at the high end of v, from 59/60 to about 1, and row 59 starts at v
    // = 0. The first two corners are on the tile's right edge, the last two on its left.
    EXPECT_EQ(uv[0], Vector2(tile, 59.0f * tile));
    EXPECT_EQ(uv[1], Vector2(tile, 59.0f * tile + tile));
    EXPECT_GT(uv[1].y, 1.0f);  // 60 * 0.016666668 rounds just above one
    EXPECT_EQ(uv[1].y, std::nextafter(1.0f, 2.0f));
    EXPECT_EQ(uv[2], Vector2(0, uv[1].y));
    EXPECT_EQ(uv[3], Vector2(0, 59.0f * tile));
    b.t = {59, 59};
    uv = b.FaceUVs(Block::Direction::up);
    EXPECT_EQ(uv[0], Vector2(59.0f * tile + tile, 0));
    EXPECT_EQ(uv[2], Vector2(59.0f * tile, tile));
}

TEST(MeshData, ColliderIndicesFollowTheColliderList) {
    MeshData m;
    // These vertices exist only in the collider list, which puts it 8 entries ahead of the render
    // list. Render index 0 must then become collider index 8.
    for (int i = 0; i < 8; ++i) m.colliderVertices.push_back(Vector3(0));
    m.AddVertex(Vector3(1));
    m.AddTriangle(0);
    EXPECT_EQ(m.triangles.back(), 0);
    EXPECT_EQ(m.colliderTriangles.back(), 8);
    for (int i = 0; i < 3; ++i) m.AddVertex(Vector3(2));
    m.AddQuadTriangles();
    // The render list now has 4 vertices and the collider list 12, so the quad 0, 1, 2, 0, 2, 3 is
    // stored shifted by 8.
    EXPECT_EQ(std::vector<int>(m.colliderTriangles.end() - 6, m.colliderTriangles.end()),
              (std::vector<int>{8, 9, 10, 8, 10, 11}));
    m.useRenderDataForCol = false;
    m.AddVertex(Vector3(3));
    m.AddTriangle(4);
    // With the flag off the collider lists stop growing: 8 + 4 vertices, and 1 + 6 indices from
    // the single index and the quad.
    EXPECT_EQ(m.colliderVertices.size(), 12u);
    EXPECT_EQ(m.colliderTriangles.size(), 7u);
}

TEST(BlockMeshing, TrivialKindsAndClouds) {
    LoneChunk lc;
    lc.chunk->Cell(3, 5, 3) = NewBlock<BlockAir>();
    EXPECT_TRUE(lc.Mesh(3, 5, 3).vertices.empty());
    lc.chunk->Cell(3, 5, 3) = NewBlock<BlockNull>();
    EXPECT_TRUE(lc.Mesh(3, 5, 3).vertices.empty());
    // a null block hides its neighbour's face; air does not
    lc.chunk->Cell(3, 6, 3) = NewBlock<Stone>();
    EXPECT_EQ(lc.Mesh(3, 6, 3).vertices.size(), 20u);
    lc.chunk->Cell(3, 5, 3) = NewBlock<BlockAir>();
    EXPECT_EQ(lc.Mesh(3, 6, 3).vertices.size(), 24u);

    BlockBase base(30, 17);
    EXPECT_EQ(base.TexturePosition(Block::Direction::up), (Block::Tile{30, 17}));
    // The west side takes its tile five columns to the right of the top's, 30 + 5 = 35; a
    // direction outside the enum falls back to tile (0, 0).
    EXPECT_EQ(base.TexturePosition(Block::Direction::west), (Block::Tile{35, 17}));
    EXPECT_EQ(base.TexturePosition(static_cast<Block::Direction>(9)), (Block::Tile{0, 0}));
    EXPECT_TRUE(base.IsFlammable());

    struct EmptyGrid : BlockGrid {
        BlockRef GetBlock(int, int, int) override { return nullptr; }
    } grid;
    Block b;
    MeshData m;
    b.CloudData(&grid, 0, 0, 0, m);  // no bottom-layer rule for clouds
    // All six faces appear at y = 0, where an ordinary block shows only its top.
    EXPECT_EQ(m.vertices.size(), 24u);
    EXPECT_TRUE(m.colliderVertices.empty());
    EXPECT_TRUE(m.colliderTriangles.empty());
}

}  // namespace
}  // namespace ew
