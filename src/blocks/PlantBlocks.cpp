// Plant quads and effect objects.
#include "blocks/PlantBlocks.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/scene/Scene.h"
#include "world/Chunk.h"

namespace ew {

namespace {

// Appends four corners with their texture coordinates. FaceUVs is virtual, so the concrete plant
// picks the tile, and its four entries must follow the corner order p0 to p3 to keep uv in step
// with the vertices.
void Quad(Block& b, Block::Direction d, MeshData& m, const Vector3& p0, const Vector3& p1, const Vector3& p2,
          const Vector3& p3) {
    m.AddVertex(p0);
    m.AddVertex(p1);
    m.AddVertex(p2);
    m.AddVertex(p3);
    m.AddQuadTriangles();
    auto uvs = b.FaceUVs(d);
    m.uv.insert(m.uv.end(), uvs.begin(), uvs.end());
}

// One upright quad at the cell's centre plus the side's offsets.
MeshData& PlantQuad(PlantBlock& b, Block::Direction d, int x, int y, int z, MeshData& m) {
    // FaceQuad leaves k unset for up and down, so only the four upright sides may be passed here.
    std::array<Vector3, 4> k;
    b.FaceQuad(d, k);
    const Vector3 c(static_cast<float>(x), static_cast<float>(y), static_cast<float>(z));
    Quad(b, d, m, c + k[0], c + k[1], c + k[2], c + k[3]);
    return m;
}

}  // namespace

// North and south share the plane z = 0, east and west x = 0. Each pair lists its corners in
// opposite winding, so one faces each way and the plant shows from both sides.
bool PlantBlock::FaceQuad(Direction side, std::array<Vector3, 4>& k) const {
    const float h = halfVoxSizeX;
    switch (side) {
        case Direction::north: k = {{{h, -h, 0}, {h, h, 0}, {-h, h, 0}, {-h, -h, 0}}}; return true;
        case Direction::east: k = {{{0, -h, -h}, {0, h, -h}, {0, h, h}, {0, -h, h}}}; return true;
        case Direction::south: k = {{{-h, -h, 0}, {-h, h, 0}, {h, h, 0}, {h, -h, 0}}}; return true;
        case Direction::west: k = {{{0, -h, h}, {0, h, h}, {0, h, -h}, {0, -h, -h}}}; return true;
        default: return false;
    }
}

MeshData& PlantBlock::FaceDataNorth(MoxVoxel::Chunk*, int x, int y, int z, MeshData& m) {
    return PlantQuad(*this, Direction::north, x, y, z, m);
}

MeshData& PlantBlock::FaceDataEast(MoxVoxel::Chunk*, int x, int y, int z, MeshData& m) {
    return PlantQuad(*this, Direction::east, x, y, z, m);
}

MeshData& PlantBlock::FaceDataSouth(MoxVoxel::Chunk*, int x, int y, int z, MeshData& m) {
    return PlantQuad(*this, Direction::south, x, y, z, m);
}

MeshData& PlantBlock::FaceDataWest(MoxVoxel::Chunk*, int x, int y, int z, MeshData& m) {
    return PlantQuad(*this, Direction::west, x, y, z, m);
}

template <int SideX, int SideY, bool Flammable>
MeshData& EffectPlant<SideX, SideY, Flammable>::FaceDataUp(MoxVoxel::Chunk* chunk, int x, int y, int z,
                                                          MeshData& meshData) {
    // Meshing again must not add a second effect, so a live holder ends the call, as does having
    // no chunk object to attach to.
    if (holder || !chunk || !chunk->gameObject()) return meshData;
    Scene& scene = chunk->scene();
    GameObject* h = scene.CreateObject(EffectObjectName(), chunk->gameObject());
    if (const Template* t = scene.LoadTemplate(EffectTemplate())) {
        if (GameObject* copy = scene.Instantiate(t, Vector3(0), math::Identity(), h)) {
            copy->transform().localPosition = Vector3(0);
        }
    } else {
        // The holder is still kept without a template, so remeshing does not repeat the warning.
        Log::Warning(std::string(this->ClassName()) + ": no template " + EffectTemplate());
    }
    // Relative to the chunk object: with a half size of 0.5, a cell at y = 3 puts the effect at
    // 3.6.
    h->transform().localPosition =
        Vector3(static_cast<float>(x), static_cast<float>(y) + this->halfVoxSizeY + 0.1f, static_cast<float>(z));
    holder = h->handle();
    return meshData;
}

template <int SideX, int SideY, bool Flammable>
void EffectPlant<SideX, SideY, Flammable>::OnDestroy() {
    // The handle yields null if the top face never made an effect.
    if (GameObject* h = holder.Get()) h->scene().Destroy(h);
}

// The member bodies live in this source file, so each new argument combination needs its own line
// here to link.
template class EffectPlant<1, 14, true>;
template class EffectPlant<5, 14, false>;

}  // namespace ew
