/*
 * Turns a table of boxes and a palette into meshes and scene objects. BuildParts walks the parts
 * in table order, hangs each on an object it has already made, and takes its mesh from the
 * caller's list or from BuildPartMesh. That function asks ModelPivot where the part sits along the
 * model, so colour bands run on from part to part, and passes each box or slab through AddBox to
 * AddFace, which appends the vertices and triangles. The renderers refer to their texture by name,
 * and RegisterCreatureTextures puts it in the library under that name.
 */
#include "creatures/art/VoxelModel.h"

#include <algorithm>
#include <cmath>

#include "engine/render/Texture.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Mesh.h"
#include "engine/scene/Scene.h"

namespace ew::creature_art {
namespace {

// Slabs of banded paints are this many voxels long.
constexpr float kBandVoxels = 2;

// Appends four vertices of its own for the face, so neighbouring faces can differ in normal and
// colour. The corners must go round the face in order, in either direction.
void AddFace(Mesh& mesh, const std::array<Vector3, 4>& corners, const Vector3& normal, const Vector2& size,
             const Vector4& colour) {
    std::array<Vector3, 4> c = corners;
    std::array<Vector2, 4> uv = {Vector2(0, 0), Vector2(size.x, 0), Vector2(size.x, size.y), Vector2(0, size.y)};
    // front faces run clockwise through the left-handed camera: (b - a) × (c - a) points out
    if (glm::dot(glm::cross(c[1] - c[0], c[2] - c[0]), normal) < 0) {
        // Exchanging corners 1 and 3 reverses the winding, and their texture coordinates move with
        // them. The top face needs it: its first edge runs along +x and its diagonal along +x +z,
        // so the cross product points to -y, against the normal.
        std::swap(c[1], c[3]);
        std::swap(uv[1], uv[3]);
    }
    // Taken before the vertices are added, so the indices count from this face's first one: the
    // second face of a mesh gets 4, 5, 6 and 4, 6, 7.
    int base = static_cast<int>(mesh.vertices.size());
    for (int i = 0; i < 4; ++i) {
        mesh.vertices.push_back(c[static_cast<std::size_t>(i)]);
        mesh.normals.push_back(normal);
        mesh.uv.push_back(uv[static_cast<std::size_t>(i)]);
        mesh.colors.push_back(colour);
    }
    for (int t : {0, 1, 2, 0, 2, 3})
        mesh.triangles.push_back(base + t);
}

void AddBox(Mesh& mesh, const Vector3& lo, const Vector3& hi, float voxel, const Rgb& rgb) {
    const Vector4 colour(rgb, 1);
    const Vector3 a = lo * voxel, b = hi * voxel;
    const Vector3 s = hi - lo;  // voxels along each axis
    // +x, -x
    AddFace(mesh, {Vector3(b.x, a.y, a.z), Vector3(b.x, b.y, a.z), Vector3(b.x, b.y, b.z), Vector3(b.x, a.y, b.z)},
            {1, 0, 0}, {s.z, s.y}, colour);
    AddFace(mesh, {Vector3(a.x, a.y, b.z), Vector3(a.x, b.y, b.z), Vector3(a.x, b.y, a.z), Vector3(a.x, a.y, a.z)},
            {-1, 0, 0}, {s.z, s.y}, colour);
    // +y, -y
    AddFace(mesh, {Vector3(a.x, b.y, a.z), Vector3(b.x, b.y, a.z), Vector3(b.x, b.y, b.z), Vector3(a.x, b.y, b.z)},
            {0, 1, 0}, {s.x, s.z}, colour);
    AddFace(mesh, {Vector3(a.x, a.y, b.z), Vector3(b.x, a.y, b.z), Vector3(b.x, a.y, a.z), Vector3(a.x, a.y, a.z)},
            {0, -1, 0}, {s.x, s.z}, colour);
    // +z, -z
    AddFace(mesh, {Vector3(b.x, a.y, b.z), Vector3(b.x, b.y, b.z), Vector3(a.x, b.y, b.z), Vector3(a.x, a.y, b.z)},
            {0, 0, 1}, {s.x, s.y}, colour);
    AddFace(mesh, {Vector3(a.x, a.y, a.z), Vector3(a.x, b.y, a.z), Vector3(b.x, b.y, a.z), Vector3(b.x, a.y, a.z)},
            {0, 0, -1}, {s.x, s.y}, colour);
}

}  // namespace

// The names follow the order of the enumeration, so a new paint needs its name at the same place
// and a higher kPaintCount. A value out of range reads as "Main".
const char* PaintName(Paint paint) {
    static const char* const names[kPaintCount] = {"Main", "Belly", "Accent", "Membrane", "Bone",  "Eye",  "Pupil",
                                                   "Dark", "Teeth", "Claw",   "Mane",     "Shell", "Spot", "Spot2"};
    auto i = static_cast<std::size_t>(paint);
    return i < static_cast<std::size_t>(kPaintCount) ? names[i] : "Main";
}

// Red is in the highest of the three bytes and bits above them are ignored: 0xFF8000 gives about
// (1, 0.502, 0).
Rgb Hex(std::uint32_t rgb) {
    return Rgb(static_cast<float>((rgb >> 16) & 0xFF) / 255.0f, static_cast<float>((rgb >> 8) & 0xFF) / 255.0f,
               static_cast<float>(rgb & 0xFF) / 255.0f);
}

// Negating x reverses the order of the two ends, so each new end comes from the opposite old one:
// -2..-1 becomes 1..2, with min still below max.
VoxelBox MirrorX(const VoxelBox& box) {
    VoxelBox m = box;
    m.min.x = -box.max.x;
    m.max.x = -box.min.x;
    return m;
}

// Meant for boxes off the centre plane: one symmetric about x = 0 would be added twice in the same
// place.
void AddMirrored(std::vector<VoxelBox>& boxes, const VoxelBox& box) {
    boxes.push_back(box);
    boxes.push_back(MirrorX(box));
}

// The first part of that name wins. The pointer goes into `parts` and is no longer valid once that
// vector grows.
const PartPlan* ModelPlan::Find(const std::string& part) const {
    for (const PartPlan& p : parts)
        if (p.name == part)
            return &p;
    return nullptr;
}

// Adds the part's pivot, turned by all its ancestors, to the parent's own model pivot. The pony's
// tail gives (0, 7, 0) + (0, 1.5, -5) = (0, 8.5, -5). The part's own rest rotation is left out
// because it turns about this very point. An unknown part gives zero, and the chain of parents
// must end, since a loop would never return.
Vector3 ModelPlan::ModelPivot(const std::string& part) const {
    const PartPlan* p = Find(part);
    if (!p)
        return Vector3(0);
    if (p->parent.empty())
        return p->pivot;
    // the parent's frame: its pivot and its rotations down from the root
    Quaternion rotation(1, 0, 0, 0);
    // Each step up multiplies on the left, so the rotation nearest the root is applied last.
    for (const PartPlan* up = Find(p->parent); up; up = up->parent.empty() ? nullptr : Find(up->parent))
        rotation = math::Euler(up->rest) * rotation;
    return ModelPivot(p->parent) + rotation * p->pivot;
}

std::shared_ptr<Mesh> BuildPartMesh(const ModelPlan& model, const PartPlan& part, const Palette& palette) {
    auto mesh = std::make_shared<Mesh>();
    mesh->name = model.name + "/" + part.name;
    // In voxels, like the box coordinates added to it below. Those are added without the part's
    // rotation, so the band position inside a tilted part is approximate.
    const float zBase = model.ModelPivot(part.name).z;
    for (const VoxelBox& box : part.boxes) {
        Rgb colour = palette[box.paint];
        Rgb banded;
        // This first call asks whether the palette bands this paint at all; the colour it writes
        // is not used.
        if (palette.band && palette.band(box.paint, zBase + (box.min.z + box.max.z) * 0.5f, banded)) {
            // cut into slabs along z, each coloured by its own middle
            for (float z = box.min.z; z < box.max.z - 1e-4f; z += kBandVoxels) {
                float z1 = std::min(box.max.z, z + kBandVoxels);
                Rgb c = colour;
                palette.band(box.paint, zBase + (z + z1) * 0.5f, c);
                AddBox(*mesh, Vector3(box.min.x, box.min.y, z), Vector3(box.max.x, box.max.y, z1), model.voxelSize, c);
            }
            continue;
        }
        AddBox(*mesh, box.min, box.max, model.voxelSize, colour);
    }
    mesh->MarkChanged();
    return mesh;
}

void BuildParts(Scene& scene, GameObject& root, const ModelPlan& model, const Palette& palette,
                std::vector<std::shared_ptr<Mesh>>* meshes) {
    std::vector<GameObject*> made;
    made.reserve(model.parts.size());
    // The count is the one thing compared, so a list must stay with one model and one palette. On
    // a hit the palette is not read, and the objects share the stored meshes.
    const bool cached = meshes && meshes->size() == model.parts.size();
    if (meshes && !cached)
        meshes->clear();
    for (std::size_t i = 0; i < model.parts.size(); ++i) {
        const PartPlan& part = model.parts[i];
        GameObject* parent = &root;
        // Looks among the earlier parts alone, as `made` has no entry yet for later ones. A part
        // whose parent is empty or not found there stays on the root.
        for (std::size_t j = 0; j < i; ++j)
            if (model.parts[j].name == part.parent)
                parent = made[j];
        GameObject* go = scene.CreateObject(part.name, parent);
        go->layer = root.layer;
        go->transform().localPosition = part.pivot * model.voxelSize;
        go->transform().localRotation = math::Euler(part.rest);
        std::shared_ptr<Mesh> mesh = cached ? (*meshes)[i] : BuildPartMesh(model, part, palette);
        // Stored before the move below empties the local pointer.
        if (meshes && !cached)
            meshes->push_back(mesh);
        go->AddComponent<MeshFilter>()->mesh = std::move(mesh);
        auto* renderer = go->AddComponent<MeshRenderer>();
        renderer->material = "Default";
        renderer->mainTexture = kVoxelTexture;
        made.push_back(go);
    }
}

Image PaintVoxelTexture() {
    // 8 × 8: a light face with a darker rim and darker corners, so each voxel reads as a bevelled cube
    const int n = 8;
    Image img(n, n);
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            bool edgeX = x == 0 || x == n - 1, edgeY = y == 0 || y == n - 1;
            // a faint rim: enough to read the voxels up close, not a grid from afar
            float v = 1.0f;
            if (edgeX || edgeY)
                v = 0.94f;
            if (edgeX && edgeY)
                v = 0.9f;
            img.SetColor(x, y, Vector4(v, v, v, 1));
        }
    return img;
}

void RegisterCreatureTextures() {
    // Repeated calls keep the texture that is already registered.
    if (TextureLibrary::Find(kVoxelTexture))
        return;
    auto texture = std::make_shared<Texture2D>(PaintVoxelTexture());
    texture->name = kVoxelTexture;
    // Point filtering keeps the rim's edges sharp, and repeating is needed because the coordinates
    // run past 1 on faces longer than one voxel.
    texture->filterMode = FilterMode::Point;
    texture->wrapMode = WrapMode::Repeat;
    texture->mipLevels = 3;
    TextureLibrary::Register(kVoxelTexture, texture);
}

}  // namespace ew::creature_art
