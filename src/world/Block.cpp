// The base block: cube faces, texture coordinates and the neighbour test that picks faces.
#include "world/Block.h"

#include <typeinfo>

#include "world/Chunk.h"

namespace ew {

using MoxVoxel::Chunk;

// The strip order is not the enum order: up and down come first here but are 4 and 5 in Direction,
// so the switch cannot become x0 + direction. For example, StripTile(6, 2, south) gives tile (10,
// 2).
Block::Tile StripTile(int x0, int row, Block::Direction direction) {
    switch (direction) {
        case Block::Direction::up: return {x0, row};
        case Block::Direction::down: return {x0 + 1, row};
        case Block::Direction::north: return {x0 + 2, row};
        case Block::Direction::east: return {x0 + 3, row};
        case Block::Direction::south: return {x0 + 4, row};
        case Block::Direction::west: return {x0 + 5, row};
    }
    // Reached only when direction holds none of the six enumerators.
    return {0, 0};
}

std::array<Vector2, 4> Block::FaceUVs(Direction direction) {
    Tile t = TexturePosition(direction);
    float uL = static_cast<float>(t.x) * tileSizeX;
    // Tile rows count down while v counts up. tilesInTextureY is the last row's index, not the row
    // count: row 0 spans v from 59/60 to 1, and row 59 starts at v = 0.
    float vB = static_cast<float>(tilesInTextureY - t.y) * tileSizeY;
    float uR = uL + tileSizeX;
    float vT = vB + tileSizeY;
    // Paired by position with the corners from FaceCorners; reordering one without the other turns
    // or mirrors the tile.
    return {Vector2(uR, vB), Vector2(uR, vT), Vector2(uL, vT), Vector2(uL, vB)};
}

// Call once per quad added, or the uv list falls out of step with the vertices.
void Block::AddFaceUVs(Direction direction, MeshData& meshData) {
    auto uvs = FaceUVs(direction);
    meshData.uv.insert(meshData.uv.end(), uvs.begin(), uvs.end());
}

MeshData& Block::CubeFace(Direction direction, int x, int y, int z, MeshData& meshData) {
    const Vector3 centre(static_cast<float>(x), static_cast<float>(y), static_cast<float>(z));
    // The x half size also serves for z, so the footprint is square. Chunk's OffsetsFor builds its
    // cubes the same way, and the two must agree.
    const Vector3 half(halfVoxSizeX, halfVoxSizeY, halfVoxSizeX);
    const auto k = FaceCorners(direction, centre - half, centre + half);
    meshData.AddQuad(k[0], k[1], k[2], k[3]);
    AddFaceUVs(direction, meshData);
    return meshData;
}

// The base builders ignore the chunk, but an override must expect null there, because CloudData
// passes nullptr.
MeshData& Block::FaceDataUp(Chunk*, int x, int y, int z, MeshData& m) { return CubeFace(Direction::up, x, y, z, m); }
MeshData& Block::FaceDataDown(Chunk*, int x, int y, int z, MeshData& m) { return CubeFace(Direction::down, x, y, z, m); }
MeshData& Block::FaceDataNorth(Chunk*, int x, int y, int z, MeshData& m) {
    return CubeFace(Direction::north, x, y, z, m);
}
MeshData& Block::FaceDataEast(Chunk*, int x, int y, int z, MeshData& m) { return CubeFace(Direction::east, x, y, z, m); }
MeshData& Block::FaceDataSouth(Chunk*, int x, int y, int z, MeshData& m) {
    return CubeFace(Direction::south, x, y, z, m);
}
MeshData& Block::FaceDataWest(Chunk*, int x, int y, int z, MeshData& m) { return CubeFace(Direction::west, x, y, z, m); }

// A cube answer lets Chunk write the faces from its tables without calling BlockData or a face
// builder, so a derived kind has to claim it explicitly, as ColouredBlock does.
Block::MeshShape Block::Shape() const {
    // derived kinds may override any face operation: only the plain kind is known to be a cube
    return typeid(*this) == typeid(Block) ? MeshShape::cube : MeshShape::custom;
}

// The rebuild mask has one bit per Direction value: 0x10 is solid on up only, since up is 4. A
// negative answer means the tables do not cover the cell, and the block itself is asked.
bool NeighbourIsSolid(Chunk* chunk, int x, int y, int z, Block::Direction side) {
    if (!chunk) return false;
    // a running rebuild has read every neighbour's solid sides already
    if (int sides = chunk->SolidSidesDuringRebuild(x, y, z); sides >= 0) return (sides >> static_cast<int>(side)) & 1;
    Block* b = chunk->PeekBlock(x, y, z);
    return b != nullptr && b->IsSolid(side);
}

// Each test asks the neighbour about the side that touches this block. The face order must match
// kFaceOrder in Chunk.cpp, which draws plain cubes without coming here.
MeshData& Block::BlockData(Chunk* chunk, int x, int y, int z, MeshData& meshData) {
    meshData.useRenderDataForCol = true;
    // A builder may return a different buffer, and later faces then go to that one.
    MeshData* m = &meshData;
    // the bottom layer shows only its top
    if (y == 0) {
        if (!NeighbourIsSolid(chunk, x, y + 1, z, Direction::down)) m = &FaceDataUp(chunk, x, y, z, *m);
        return *m;
    }
    if (!NeighbourIsSolid(chunk, x, y + 1, z, Direction::down)) m = &FaceDataUp(chunk, x, y, z, *m);
    if (!NeighbourIsSolid(chunk, x, y - 1, z, Direction::up)) m = &FaceDataDown(chunk, x, y, z, *m);
    if (!NeighbourIsSolid(chunk, x, y, z + 1, Direction::south)) m = &FaceDataNorth(chunk, x, y, z, *m);
    if (!NeighbourIsSolid(chunk, x + 1, y, z, Direction::west)) m = &FaceDataEast(chunk, x, y, z, *m);
    if (!NeighbourIsSolid(chunk, x, y, z - 1, Direction::north)) m = &FaceDataSouth(chunk, x, y, z, *m);
    if (!NeighbourIsSolid(chunk, x - 1, y, z, Direction::east)) m = &FaceDataWest(chunk, x, y, z, *m);
    return *m;
}

MeshData& Block::CloudData(BlockGrid* cloud, int x, int y, int z, MeshData& meshData) {
    // Set on each call because the buffer arrives from the caller with whatever value it had.
    meshData.useRenderDataForCol = false;
    MeshData* m = &meshData;
    auto solid = [&](int nx, int ny, int nz, Direction side) {
        // The BlockRef keeps the neighbour alive while it is queried. With a null cloud nothing is
        // solid, so all six builders run.
        BlockRef b = cloud ? cloud->GetBlock(nx, ny, nz) : nullptr;
        return b && b->IsSolid(side);
    };
    if (!solid(x, y + 1, z, Direction::down)) m = &FaceDataUp(nullptr, x, y, z, *m);
    if (!solid(x, y - 1, z, Direction::up)) m = &FaceDataDown(nullptr, x, y, z, *m);
    if (!solid(x, y, z + 1, Direction::south)) m = &FaceDataNorth(nullptr, x, y, z, *m);
    if (!solid(x + 1, y, z, Direction::west)) m = &FaceDataEast(nullptr, x, y, z, *m);
    if (!solid(x, y, z - 1, Direction::north)) m = &FaceDataSouth(nullptr, x, y, z, *m);
    if (!solid(x - 1, y, z, Direction::east)) m = &FaceDataWest(nullptr, x, y, z, *m);
    return *m;
}

}  // namespace ew
