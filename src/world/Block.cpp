// The base block: cube faces, texture coordinates and the neighbour test that picks faces.
#include "world/Block.h"

#include "world/Chunk.h"

namespace ew {

using MoxVoxel::Chunk;

Block::Tile StripTile(int x0, int row, Block::Direction direction) {
    switch (direction) {
        case Block::Direction::up: return {x0, row};
        case Block::Direction::down: return {x0 + 1, row};
        case Block::Direction::north: return {x0 + 2, row};
        case Block::Direction::east: return {x0 + 3, row};
        case Block::Direction::south: return {x0 + 4, row};
        case Block::Direction::west: return {x0 + 5, row};
    }
    return {0, 0};
}

std::array<Vector2, 4> Block::FaceUVs(Direction direction) {
    Tile t = TexturePosition(direction);
    float uL = static_cast<float>(t.x) * tileSizeX;
    float vB = static_cast<float>(tilesInTextureY - t.y) * tileSizeY;
    float uR = uL + tileSizeX;
    float vT = vB + tileSizeY;
    return {Vector2(uR, vB), Vector2(uR, vT), Vector2(uL, vT), Vector2(uL, vB)};
}

void Block::AddFaceUVs(Direction direction, MeshData& meshData) {
    auto uvs = FaceUVs(direction);
    meshData.uv.insert(meshData.uv.end(), uvs.begin(), uvs.end());
}

namespace {

inline void Quad(MeshData& m, const Vector3& a, const Vector3& b, const Vector3& c, const Vector3& d) {
    m.AddQuad(a, b, c, d);
}

}  // namespace

MeshData& Block::FaceDataUp(Chunk*, int x, int y, int z, MeshData& meshData) {
    float fx = static_cast<float>(x), fy = static_cast<float>(y), fz = static_cast<float>(z);
    float hx = halfVoxSizeX, hy = halfVoxSizeY;
    Quad(meshData, {fx - hx, fy + hy, fz + hx}, {fx + hx, fy + hy, fz + hx}, {fx + hx, fy + hy, fz - hx},
         {fx - hx, fy + hy, fz - hx});
    AddFaceUVs(Direction::up, meshData);
    return meshData;
}

MeshData& Block::FaceDataDown(Chunk*, int x, int y, int z, MeshData& meshData) {
    float fx = static_cast<float>(x), fy = static_cast<float>(y), fz = static_cast<float>(z);
    float hx = halfVoxSizeX, hy = halfVoxSizeY;
    Quad(meshData, {fx - hx, fy - hy, fz - hx}, {fx + hx, fy - hy, fz - hx}, {fx + hx, fy - hy, fz + hx},
         {fx - hx, fy - hy, fz + hx});
    AddFaceUVs(Direction::down, meshData);
    return meshData;
}

MeshData& Block::FaceDataNorth(Chunk*, int x, int y, int z, MeshData& meshData) {
    float fx = static_cast<float>(x), fy = static_cast<float>(y), fz = static_cast<float>(z);
    float hx = halfVoxSizeX, hy = halfVoxSizeY;
    Quad(meshData, {fx + hx, fy - hy, fz + hx}, {fx + hx, fy + hy, fz + hx}, {fx - hx, fy + hy, fz + hx},
         {fx - hx, fy - hy, fz + hx});
    AddFaceUVs(Direction::north, meshData);
    return meshData;
}

MeshData& Block::FaceDataEast(Chunk*, int x, int y, int z, MeshData& meshData) {
    float fx = static_cast<float>(x), fy = static_cast<float>(y), fz = static_cast<float>(z);
    float hx = halfVoxSizeX, hy = halfVoxSizeY;
    Quad(meshData, {fx + hx, fy - hy, fz - hx}, {fx + hx, fy + hy, fz - hx}, {fx + hx, fy + hy, fz + hx},
         {fx + hx, fy - hy, fz + hx});
    AddFaceUVs(Direction::east, meshData);
    return meshData;
}

MeshData& Block::FaceDataSouth(Chunk*, int x, int y, int z, MeshData& meshData) {
    float fx = static_cast<float>(x), fy = static_cast<float>(y), fz = static_cast<float>(z);
    float hx = halfVoxSizeX, hy = halfVoxSizeY;
    Quad(meshData, {fx - hx, fy - hy, fz - hx}, {fx - hx, fy + hy, fz - hx}, {fx + hx, fy + hy, fz - hx},
         {fx + hx, fy - hy, fz - hx});
    AddFaceUVs(Direction::south, meshData);
    return meshData;
}

MeshData& Block::FaceDataWest(Chunk*, int x, int y, int z, MeshData& meshData) {
    float fx = static_cast<float>(x), fy = static_cast<float>(y), fz = static_cast<float>(z);
    float hx = halfVoxSizeX, hy = halfVoxSizeY;
    Quad(meshData, {fx - hx, fy - hy, fz + hx}, {fx - hx, fy + hy, fz + hx}, {fx - hx, fy + hy, fz - hx},
         {fx - hx, fy - hy, fz - hx});
    AddFaceUVs(Direction::west, meshData);
    return meshData;
}

bool NeighbourIsSolid(Chunk* chunk, int x, int y, int z, Block::Direction side) {
    Block* b = chunk ? chunk->PeekBlock(x, y, z) : nullptr;
    return b != nullptr && b->IsSolid(side);
}

MeshData& Block::BlockData(Chunk* chunk, int x, int y, int z, MeshData& meshData) {
    meshData.useRenderDataForCol = true;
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
    meshData.useRenderDataForCol = false;
    MeshData* m = &meshData;
    auto solid = [&](int nx, int ny, int nz, Direction side) {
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
