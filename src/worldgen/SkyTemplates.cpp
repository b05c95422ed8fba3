/*
 * Registers scene templates for plain, rain and voxel clouds, then wires them into a controller
 * and the world. BuildSky is the way in: it looks up one template, registers the set if nothing
 * comes back, then fetches each by name, so the name strings in both functions must agree. The
 * plain and rain templates build their objects through MakeCloud, which takes its mesh from a
 * static cache that BuildCloudMesh fills on first use. The voxel template starts with an empty
 * mesh instead, and the filler given to the world runs CloudGen on such a cloud.
 */
#include "worldgen/SkyTemplates.h"

#include <array>
#include <cmath>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "engine/render/ParticleSystem.h"
#include "engine/scene/Mesh.h"
#include "engine/scene/Scene.h"
#include "world/Cloud.h"
#include "world/CloudController.h"
#include "world/World.h"
#include "worldgen/CloudGen.h"

namespace ew {
namespace {

// A cloud is a small voxel blob: cells of 3 x 1.5 x 3 units inside a squashed ellipsoid with a
// ragged edge, drawn as the faces between filled and empty cells.
constexpr int kNX = 14, kNY = 3, kNZ = 10;
// kCellW serves both x and z, so the whole grid spans 42 x 4.5 x 30 units.
constexpr float kCellW = 3.0f, kCellH = 1.5f;

// Works in two passes: mark the filled cells, then emit a quad wherever a filled cell meets an
// empty one. `rain` changes only the name and colours; the shape comes from the seed alone.
std::shared_ptr<Mesh> BuildCloudMesh(unsigned seed, bool rain) {
    std::mt19937 rng(seed);
    std::uniform_real_distribution<float> jitter(-0.25f, 0.25f);
    std::array<bool, kNX * kNY * kNZ> filled{};
    // Cells outside the grid count as empty, so border cells get their outer faces, and the
    // neighbour tests below can pass -1 or kNX without leaving the array.
    auto at = [&](int x, int y, int z) -> bool {
        if (x < 0 || y < 0 || z < 0 || x >= kNX || y >= kNY || z >= kNZ) return false;
        return filled[static_cast<std::size_t>((x * kNY + y) * kNZ + z)];
    };
    // two or three overlapping lobes make the outline less regular than one ellipsoid
    struct Lobe {
        // Centre and radii are in cells, not world units: the main lobe sits at (7, 5) with radii
        // 5.88 and 3.8.
        float cx, cz, rx, rz;
    };
    std::uniform_real_distribution<float> u(0, 1);
    std::vector<Lobe> lobes = {{kNX * 0.5f, kNZ * 0.5f, kNX * 0.42f, kNZ * 0.38f}};
    int extra = 1 + static_cast<int>(rng() % 2);
    for (int i = 0; i < extra; ++i) {
        // Braces evaluate left to right, which fixes the order of the four draws. Centres fall in
        // x 3.5 to 10.5 and z 3 to 7, so extra lobes overlap the middle of the grid.
        lobes.push_back({kNX * (0.25f + 0.5f * u(rng)), kNZ * (0.3f + 0.4f * u(rng)), kNX * (0.18f + 0.12f * u(rng)),
                         kNZ * (0.2f + 0.15f * u(rng))});
    }
    for (int x = 0; x < kNX; ++x) {
        for (int z = 0; z < kNZ; ++z) {
            float best = 10;
            for (const auto& l : lobes) {
                float dx = (static_cast<float>(x) + 0.5f - l.cx) / l.rx;
                float dz = (static_cast<float>(z) + 0.5f - l.cz) / l.rz;
                // Squared distance scaled by the radii: below 1 is inside the lobe, and the
                // nearest lobe wins. Column (6, 4) gets about 0.02 from the main lobe, at most
                // 0.27 with jitter, so it reaches full height for any seed and the mesh is never
                // empty.
                best = std::min(best, dx * dx + dz * dz + jitter(rng));
            }
            // the middle of a cloud is thicker than its edge
            int height = best < 0.35f ? 3 : best < 0.75f ? 2 : best < 1.0f ? 1 : 0;
            for (int y = 0; y < height; ++y) filled[static_cast<std::size_t>((x * kNY + y) * kNZ + z)] = true;
        }
    }
    auto mesh = std::make_shared<Mesh>();
    mesh->name = rain ? "Rain Cloud" : "Cloud";
    const Vector4 top = rain ? Vector4(0.55f, 0.57f, 0.62f, 0.92f) : Vector4(1.0f, 1.0f, 1.0f, 0.86f);
    const Vector4 side = rain ? Vector4(0.45f, 0.47f, 0.52f, 0.92f) : Vector4(0.93f, 0.95f, 0.98f, 0.86f);
    const Vector4 bottom = rain ? Vector4(0.33f, 0.35f, 0.40f, 0.92f) : Vector4(0.82f, 0.85f, 0.90f, 0.86f);
    // Each face gets four vertices of its own, because top, side and bottom colours differ where
    // faces meet. n is read before the pushes, so the indices point at this face's first corner.
    auto quad = [&](Vector3 a, Vector3 b, Vector3 c, Vector3 d, const Vector4& colour) {
        int n = static_cast<int>(mesh->vertices.size());
        for (const Vector3& v : {a, b, c, d}) {
            mesh->vertices.push_back(v);
            mesh->uv.push_back(Vector2(0.5f, 0.5f));
            mesh->colors.push_back(colour);
        }
        for (int i : {0, 1, 2, 0, 2, 3}) mesh->triangles.push_back(n + i);
    };
    // Centres the mesh on x and z (-21 to 21, -15 to 15); y starts at 0, so the origin lies on the
    // underside.
    const float ox = -kNX * kCellW * 0.5f, oz = -kNZ * kCellW * 0.5f;
    for (int x = 0; x < kNX; ++x) {
        for (int y = 0; y < kNY; ++y) {
            for (int z = 0; z < kNZ; ++z) {
                if (!at(x, y, z)) continue;
                float x0 = ox + x * kCellW, x1 = x0 + kCellW;
                float y0 = y * kCellH, y1 = y0 + kCellH;
                float z0 = oz + z * kCellW, z1 = z0 + kCellW;
                // clockwise seen from outside, as the block faces are
                if (!at(x, y + 1, z)) quad({x0, y1, z1}, {x1, y1, z1}, {x1, y1, z0}, {x0, y1, z0}, top);
                if (!at(x, y - 1, z)) quad({x0, y0, z0}, {x1, y0, z0}, {x1, y0, z1}, {x0, y0, z1}, bottom);
                if (!at(x, y, z + 1)) quad({x1, y0, z1}, {x1, y1, z1}, {x0, y1, z1}, {x0, y0, z1}, side);
                if (!at(x + 1, y, z)) quad({x1, y0, z0}, {x1, y1, z0}, {x1, y1, z1}, {x1, y0, z1}, side);
                if (!at(x, y, z - 1)) quad({x0, y0, z0}, {x0, y1, z0}, {x1, y1, z0}, {x1, y0, z0}, side);
                if (!at(x - 1, y, z)) quad({x0, y0, z1}, {x0, y1, z1}, {x0, y1, z0}, {x0, y0, z0}, side);
            }
        }
    }
    mesh->RecalculateNormals();
    return mesh;
}

GameObject* MakeCloud(Scene& scene, int variant, bool rain) {
    // the meshes are shared by every cloud of a variant
    static std::array<std::shared_ptr<Mesh>, kCloudVariants * 2> meshes;
    // Plain clouds use the first kCloudVariants slots and rain clouds the rest: variant 2 with
    // rain is slot 6. The variant must be below kCloudVariants. Binding by reference lets the next
    // line fill the cache.
    auto& mesh = meshes[static_cast<std::size_t>(variant + (rain ? kCloudVariants : 0))];
    if (!mesh) mesh = BuildCloudMesh(0xC10D + static_cast<unsigned>(variant) * 7919u + (rain ? 104729u : 0u), rain);
    GameObject* go = scene.CreateObject(rain ? "Rain Cloud" : "Cloud");
    go->AddComponent<MeshFilter>()->mesh = mesh;
    auto* renderer = go->AddComponent<MeshRenderer>();
    renderer->material = "Transparent";
    renderer->mainTexture = "White";  // the vertex colours are the picture, not an atlas cell
    if (rain) {
        GameObject* rainObject = scene.CreateObject("Rain", go);
        auto* ps = rainObject->AddComponent<ParticleSystem>();
        // 60 drops a second living 2.2 seconds keep about 132 alive, well under the cap of 400.
        // Raising the rate or the lifetime has to respect that cap.
        ps->emissionRate = 60;
        ps->maxParticles = 400;
        ps->boxSize = Vector3(kNX * kCellW * 0.7f, 0.5f, kNZ * kCellW * 0.7f);
        ps->startLifetime = 2.2f;
        ps->startVelocity = Vector3(0, -14, 0);
        ps->velocitySpread = Vector3(0.3f, 1.5f, 0.3f);
        ps->startColor = Vector4(0.70f, 0.80f, 0.95f, 0.75f);
        ps->endColor = Vector4(0.70f, 0.80f, 0.95f, 0.35f);
        ps->startSize = 0.18f;
        ps->endSize = 0.18f;
        ps->shape = ParticleShape::Drop;
    }
    return go;
}

}  // namespace

void RegisterSkyTemplates(Scene& scene) {
    for (int i = 0; i < kCloudVariants; ++i) {
        // i is captured by value because the stored function outlives the loop variable.
        scene.RegisterTemplate("Clouds/Cloud " + std::to_string(i), [i](Scene& s) { return MakeCloud(s, i, false); });
        scene.RegisterTemplate("Clouds/Rain Cloud " + std::to_string(i), [i](Scene& s) { return MakeCloud(s, i, true); });
    }
    scene.RegisterTemplate(kVoxelCloudTemplate, [](Scene& s) {
        GameObject* go = s.CreateObject("Voxel Cloud");
        // Made inside the lambda, so each voxel cloud has a mesh of its own, unlike the cached
        // ones above.
        go->AddComponent<MeshFilter>()->mesh = std::make_shared<Mesh>();
        go->AddComponent<MeshRenderer>()->material = "Opaque";
        go->AddComponent<MoxVoxel::Cloud>();
        return go;
    });
}

// Both player and world may be null: the controller then has no transform to follow, or the world
// setup is skipped.
CloudController* BuildSky(Scene& scene, GameObject* player, World* world) {
    if (!scene.LoadTemplate("Clouds/Cloud 0")) RegisterSkyTemplates(scene);
    auto* controller = scene.CreateObject("Clouds")->AddComponent<CloudController>();
    for (int i = 0; i < kCloudVariants; ++i) {
        // Both lists are filled in step, so one index means the same variant in each.
        controller->cloudTemplates.push_back(scene.LoadTemplate("Clouds/Cloud " + std::to_string(i)));
        controller->rainCloudTemplates.push_back(scene.LoadTemplate("Clouds/Rain Cloud " + std::to_string(i)));
    }
    controller->playerTran = player ? &player->transform() : nullptr;
    if (world) {
        world->cloudTemplate = scene.LoadTemplate(kVoxelCloudTemplate);
        world->cloudFiller = [](MoxVoxel::Cloud& cloud) { CloudGen{}.ChunkGen(cloud); };
    }
    return controller;
}

}  // namespace ew
