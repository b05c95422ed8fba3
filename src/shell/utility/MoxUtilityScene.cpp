// MoxUtility's scene helpers: planes with mesh data, and copies of templates.
//
// The "plane shape" of CreatePlaneWithTexture is the engine-wide plane: 10 x 10 units in the
// x-z plane, facing up, made of 10 x 10 quads, texture coordinates 0..1 across it.
#include <exception>
#include <memory>

#include "engine/core/Log.h"
#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Mesh.h"
#include "engine/scene/Scene.h"
#include "shell/utility/MoxUtility.h"

namespace {

// Turns the engine's current instance into a scene for the overloads that take none. With no
// engine it throws std::logic_error, and operation is put into the message so that the failing
// call can be told.
ew::Scene& RunningScene(const char* operation) {
    ew::Engine* engine = ew::Engine::Current();
    if (!engine) throw std::logic_error(std::string("MoxUtility: ") + operation + " needs a running engine");
    return engine->scene();
}

// Builds a new mesh on each call, so two planes do not share one. The grid has 11 x 11 = 121
// vertices, because neighbouring quads share their corners, and 200 triangles.
std::shared_ptr<ew::Mesh> PlaneShape() {
    constexpr int kQuads = 10;
    constexpr float kSize = 10.0f;
    auto mesh = std::make_shared<ew::Mesh>();
    mesh->name = "Plane";
    for (int z = 0; z <= kQuads; ++z) {
        for (int x = 0; x <= kQuads; ++x) {
            // The same fractions give the texture coordinate and, shifted by half, the position: x
            // = 0 lands at -5, x = 10 at +5.
            float u = static_cast<float>(x) / kQuads;
            float v = static_cast<float>(z) / kQuads;
            mesh->vertices.emplace_back((u - 0.5f) * kSize, 0.0f, (v - 0.5f) * kSize);
            mesh->uv.emplace_back(u, v);
        }
    }
    for (int z = 0; z < kQuads; ++z) {
        for (int x = 0; x < kQuads; ++x) {
            // A row holds kQuads + 1 vertices, not kQuads. For x = 2, z = 1 this gives a = 13, b =
            // 14, c = 24, d = 25.
            int a = z * (kQuads + 1) + x;  // (x, z)
            int b = a + 1;                 // (x + 1, z)
            int c = a + kQuads + 1;        // (x, z + 1)
            int d = c + 1;                 // (x + 1, z + 1)
            // Clockwise seen from above, the engine's front-face rule.
            mesh->triangles.insert(mesh->triangles.end(), {c, d, b, c, b, a});
        }
    }
    mesh->RecalculateNormals();
    return mesh;
}

}  // namespace

// Unlike the engine-wide plane this is a single quad in the x-y plane, at z = 0.01. size is half
// the side: 3 gives a plane 6 x 6 units large.
ew::GameObject* MoxUtility::CreatePlane(ew::Scene& scene, float size) {
    ew::GameObject* go = scene.CreateObject("New_Plane_Fom_Script");
    auto mesh = std::make_shared<ew::Mesh>();
    mesh->name = "Scripted_Plane_New_Mesh";
    mesh->vertices = {{-size, -size, 0.01f}, {size, -size, 0.01f}, {size, size, 0.01f}, {-size, size, 0.01f}};
    mesh->uv = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
    mesh->triangles = {0, 1, 2, 0, 2, 3};
    mesh->RecalculateNormals();
    go->AddComponent<ew::MeshFilter>()->mesh = std::move(mesh);
    go->AddComponent<ew::MeshRenderer>();  // the default material
    return go;
}

ew::GameObject* MoxUtility::CreatePlane(float size) { return CreatePlane(RunningScene("CreatePlane"), size); }

ew::GameObject* MoxUtility::CreatePlaneWithTexture(ew::Scene& scene, const std::string& textureName) {
    // Kept outside the try block so that the handler can remove an object that was only partly
    // built.
    ew::GameObject* go = nullptr;
    try {
        go = scene.CreateObject("Plane");
        go->AddComponent<ew::MeshFilter>()->mesh = PlaneShape();
        auto* renderer = go->AddComponent<ew::MeshRenderer>();
        // The textureExists hook may be unset. Without it, or when it does not know the name, the
        // plane is still made, but with an empty texture name.
        renderer->mainTexture = textureExists && textureExists(textureName) ? textureName : std::string();
        return go;
    } catch (const std::exception& e) {
        ew::Log::Error("MoxUtility: CreatePlaneWithTexture(" + textureName + ") - * Exception occurred:\n" + e.what() +
                       "*");
        if (go) scene.DestroyImmediate(go);
        return nullptr;
    }
}

// The scene is looked up before the other overload's try block is entered, so a missing engine
// throws here instead of giving a null result.
ew::GameObject* MoxUtility::CreatePlaneWithTexture(const std::string& textureName) {
    return CreatePlaneWithTexture(RunningScene("CreatePlaneWithTexture"), textureName);
}

// The copy is placed at zero with the identity rotation; original is handed on unchecked.
ew::GameObject* MoxUtility::Instantiate(ew::Scene& scene, const ew::Template* original) {
    return scene.Instantiate(original, ew::Vector3(0), ew::math::Identity());
}

ew::GameObject* MoxUtility::Instantiate(const ew::Template* original) {
    return Instantiate(RunningScene("Instantiate"), original);
}
