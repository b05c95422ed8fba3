// Water surface meshing.
#include "blocks/WaterBlocks.h"

#include "world/Chunk.h"

namespace ew {

MeshData& BlockWater::BlockData(MoxVoxel::Chunk* chunk, int x, int y, int z, MeshData& meshData) {
    meshData.useRenderDataForCol = false;
    // A solid underside directly above hides the sheet, so the cell then adds no vertices.
    if (NeighbourIsSolid(chunk, x, y + 1, z, Direction::down)) return meshData;
    return FaceDataUp(chunk, x, y, z, meshData);
}

MeshData& BlockWater::FaceDataUp(MoxVoxel::Chunk*, int x, int y, int z, MeshData& meshData) {
    float fx = static_cast<float>(x), fy = static_cast<float>(y), fz = static_cast<float>(z);
    // The horizontal half size also serves as the height: for y = 5 the sheet lies at 5 + 0.5 -
    // 0.2 = 5.3.
    float hx = halfVoxSizeX, top = fy + hx + waterHeightMod;
    meshData.AddVertex({fx - hx, top, fz + hx});
    meshData.AddVertex({fx + hx, top, fz + hx});
    meshData.AddVertex({fx + hx, top, fz - hx});
    meshData.AddVertex({fx - hx, top, fz - hx});
    // The triangles join the four corners just added, so this must follow them.
    meshData.AddQuadTriangles();
    AddFaceUVs(Direction::up, meshData);
    return meshData;
}

}  // namespace ew
