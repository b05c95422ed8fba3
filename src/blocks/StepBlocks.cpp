// The fourteen quads of stairs and half roofs.
#include "blocks/StepBlocks.h"

#include "blocks/PlayerFacing.h"

namespace ew {

// The facing is read once, at construction, and becomes the stored turn.
StepBlock::StepBlock() : StepBlock(PlayerFacing::RoundedYRot()) {}

StepBlock::StepBlock(int turnDegrees) : yRot(turnDegrees) {
    // This one half size serves both x and z in the quads below, while heights come from
    // halfVoxSizeY.
    halfVoxSizeX = 0.5f;
    SetQuat();
}

// FaceData methods turn by whatever qAngle holds, so a changed yRot has no effect until this runs
// again.
void StepBlock::SetQuat() { qAngle = math::Euler(0.0f, static_cast<float>(yRot), 0.0f); }

// The direction names a side in the local frame: after a turn the north quad may face another way
// in the world, yet it keeps north's corner order and tile.
void StepBlock::TurnedQuad(Direction dir, const Vector3& c, const Vector3& lo, const Vector3& hi, MeshData& m) {
    auto k = FaceCorners(dir, lo, hi);
    // the offsets are turned, not the cell position: the turn is about the cell's own centre
    for (Vector3& v : k) v = c + qAngle * v;
    m.AddQuad(k[0], k[1], k[2], k[3]);
    AddFaceUVs(dir, m);
}

namespace {

Vector3 Centre(int x, int y, int z) { return {static_cast<float>(x), static_cast<float>(y), static_cast<float>(z)}; }

}  // namespace

// Step boundaries: -h + t, -h + 2t, -h + 3t, computed in float as the shape is defined.
MeshData& StepBlock::FaceDataUp(MoxVoxel::Chunk*, int x, int y, int z, MeshData& m) {
    const float hx = halfVoxSizeX, hy = halfVoxSizeY, t = thirdVoxSize;
    const Vector3 c = Centre(x, y, z);
    // With half sizes of 0.5 the treads lie at y -1/6, 1/6 and 1/2, each starting in z where the
    // one before ends.
    TurnedQuad(Direction::up, c, {-hx, 0, -hx}, {hx, -hy + t, -hx + t}, m);
    TurnedQuad(Direction::up, c, {-hx, 0, -hx + t}, {hx, -hy + 2 * t, -hx + 2 * t}, m);
    TurnedQuad(Direction::up, c, {-hx, 0, -hx + 2 * t}, {hx, -hy + 3 * t, -hx + 3 * t}, m);
    return m;
}

MeshData& StepBlock::FaceDataNorth(MoxVoxel::Chunk*, int x, int y, int z, MeshData& m) {
    const float hx = halfVoxSizeX, hy = halfVoxSizeY;
    TurnedQuad(Direction::north, Centre(x, y, z), {-hx, -hy, hx}, {hx, hy, hx}, m);
    return m;
}

void StepBlock::SideQuads(Direction dir, float sx, const Vector3& c, MeshData& m) {
    const float hx = halfVoxSizeX, hy = halfVoxSizeY, t = thirdVoxSize;
    // Each layer starts a third further back, so the side is covered in depths of 1, 2/3 and 1/3
    // without overlap.
    TurnedQuad(dir, c, {sx, -hy, -hx}, {sx, -hy + t, hx}, m);
    TurnedQuad(dir, c, {sx, -hy + t, -hx + t}, {sx, -hy + 2 * t, hx}, m);
    TurnedQuad(dir, c, {sx, -hy + 2 * t, -hx + 2 * t}, {sx, -hy + 3 * t, hx}, m);
}

MeshData& StepBlock::FaceDataEast(MoxVoxel::Chunk*, int x, int y, int z, MeshData& m) {
    SideQuads(Direction::east, halfVoxSizeX, Centre(x, y, z), m);
    return m;
}

MeshData& StepBlock::FaceDataWest(MoxVoxel::Chunk*, int x, int y, int z, MeshData& m) {
    SideQuads(Direction::west, -halfVoxSizeX, Centre(x, y, z), m);
    return m;
}

MeshData& StepBlock::FaceDataSouth(MoxVoxel::Chunk*, int x, int y, int z, MeshData& m) {
    const float hx = halfVoxSizeX, hy = halfVoxSizeY, t = thirdVoxSize;
    const Vector3 c = Centre(x, y, z);
    // The risers stand at z -1/2, -1/6 and 1/6, the front edges of the three treads.
    TurnedQuad(Direction::south, c, {-hx, -hy, -hx}, {hx, -hy + t, 0}, m);
    TurnedQuad(Direction::south, c, {-hx, -hy + t, -hx + t}, {hx, -hy + 2 * t, 0}, m);
    TurnedQuad(Direction::south, c, {-hx, -hy + 2 * t, -hx + 2 * t}, {hx, -hy + 3 * t, 0}, m);
    return m;
}

MeshData& StepBlock::BlockData(MoxVoxel::Chunk* chunk, int x, int y, int z, MeshData& meshData) {
    // yRot is public and may have been set since construction, so the turn is rebuilt before any
    // quad uses it.
    SetQuat();
    meshData.useRenderDataForCol = true;
    MeshData* m = &FaceDataUp(chunk, x, y, z, meshData);
    m = &Block::FaceDataDown(chunk, x, y, z, *m);  // the full bottom looks the same at any turn
    m = &FaceDataNorth(chunk, x, y, z, *m);
    m = &FaceDataEast(chunk, x, y, z, *m);
    m = &FaceDataSouth(chunk, x, y, z, *m);
    m = &FaceDataWest(chunk, x, y, z, *m);
    return *m;
}

}  // namespace ew
