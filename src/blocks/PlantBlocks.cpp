// Plant quads and effect objects.
#include "blocks/PlantBlocks.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/scene/Scene.h"
#include "world/Chunk.h"

namespace ew {

namespace {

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

}  // namespace

MeshData& PlantBlock::FaceDataNorth(MoxVoxel::Chunk*, int x, int y, int z, MeshData& m) {
    float fx = static_cast<float>(x), fy = static_cast<float>(y), fz = static_cast<float>(z), h = halfVoxSizeX;
    Quad(*this, Direction::north, m, {fx + h, fy - h, fz}, {fx + h, fy + h, fz}, {fx - h, fy + h, fz},
         {fx - h, fy - h, fz});
    return m;
}

MeshData& PlantBlock::FaceDataEast(MoxVoxel::Chunk*, int x, int y, int z, MeshData& m) {
    float fx = static_cast<float>(x), fy = static_cast<float>(y), fz = static_cast<float>(z), h = halfVoxSizeX;
    Quad(*this, Direction::east, m, {fx, fy - h, fz - h}, {fx, fy + h, fz - h}, {fx, fy + h, fz + h},
         {fx, fy - h, fz + h});
    return m;
}

MeshData& PlantBlock::FaceDataSouth(MoxVoxel::Chunk*, int x, int y, int z, MeshData& m) {
    float fx = static_cast<float>(x), fy = static_cast<float>(y), fz = static_cast<float>(z), h = halfVoxSizeX;
    Quad(*this, Direction::south, m, {fx - h, fy - h, fz}, {fx - h, fy + h, fz}, {fx + h, fy + h, fz},
         {fx + h, fy - h, fz});
    return m;
}

MeshData& PlantBlock::FaceDataWest(MoxVoxel::Chunk*, int x, int y, int z, MeshData& m) {
    float fx = static_cast<float>(x), fy = static_cast<float>(y), fz = static_cast<float>(z), h = halfVoxSizeX;
    Quad(*this, Direction::west, m, {fx, fy - h, fz + h}, {fx, fy + h, fz + h}, {fx, fy + h, fz - h},
         {fx, fy - h, fz - h});
    return m;
}

template <int SideX, int SideY, bool Flammable>
MeshData& EffectPlant<SideX, SideY, Flammable>::FaceDataUp(MoxVoxel::Chunk* chunk, int x, int y, int z,
                                                          MeshData& meshData) {
    if (holder || !chunk || !chunk->gameObject()) return meshData;
    Scene& scene = chunk->scene();
    GameObject* h = scene.CreateObject(EffectObjectName(), chunk->gameObject());
    if (const Template* t = scene.LoadTemplate(EffectTemplate())) {
        if (GameObject* copy = scene.Instantiate(t, Vector3(0), math::Identity(), h)) {
            copy->transform().localPosition = Vector3(0);
        }
    } else {
        Log::Warning(std::string(this->ClassName()) + ": no template " + EffectTemplate());
    }
    h->transform().localPosition =
        Vector3(static_cast<float>(x), static_cast<float>(y) + this->halfVoxSizeY + 0.1f, static_cast<float>(z));
    holder = h->handle();
    return meshData;
}

template <int SideX, int SideY, bool Flammable>
void EffectPlant<SideX, SideY, Flammable>::OnDestroy() {
    if (GameObject* h = holder.Get()) h->scene().Destroy(h);
}

template class EffectPlant<1, 14, true>;
template class EffectPlant<5, 14, false>;

}  // namespace ew
