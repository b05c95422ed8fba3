#include "shell/daynight/SunAndMoon.h"

#include <cmath>
#include <memory>

#include "engine/math/MathUtil.h"
#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Mesh.h"
#include "engine/scene/Scene.h"

namespace ew {
namespace {

// A flat disc facing the centre of the sky object, `distance` away along `direction`, with a soft
// rim: a fan of triangles whose outer ring fades out.
std::shared_ptr<Mesh> Disc(float radius, const Vector4& core, const Vector4& rim) {
    auto mesh = std::make_shared<Mesh>();
    constexpr int kSegments = 24;
    mesh->vertices.push_back(Vector3(0));
    mesh->colors.push_back(core);
    mesh->uv.push_back(Vector2(0.5f));
    for (int ring = 0; ring < 2; ++ring) {
        float r = ring == 0 ? radius : radius * 1.6f;
        for (int i = 0; i < kSegments; ++i) {
            float a = static_cast<float>(i) / kSegments * 6.2831853f;
            mesh->vertices.push_back(Vector3(std::cos(a) * r, std::sin(a) * r, 0));
            mesh->colors.push_back(ring == 0 ? core : Vector4(rim.r, rim.g, rim.b, 0));
            mesh->uv.push_back(Vector2(0.5f));
        }
    }
    for (int i = 0; i < kSegments; ++i) {
        int a = 1 + i, b = 1 + (i + 1) % kSegments;
        // faces the centre (-z of the disc): clockwise seen from there
        mesh->triangles.insert(mesh->triangles.end(), {0, b, a});
        int oa = a + kSegments, ob = b + kSegments;
        mesh->triangles.insert(mesh->triangles.end(), {a, b, ob, a, ob, oa});
    }
    mesh->RecalculateNormals();
    return mesh;
}

// Keeps a sky body just inside the camera's far clip, so it is drawn whatever the quality level,
// at the same size on screen. The sky object turns it (day and night) but only follows the camera
// while the cycle runs, not in its pauses; the body itself stays centred on the camera.
class SkyBodyDistance : public Component {
public:
    Camera* camera = nullptr;
    Vector3 direction{0, 1, 0};
    float angularRadius = 0.05f;
    void LateUpdate() override { Place(); }
    void Place() {
        float distance = camera ? camera->farClipPlane * 0.85f : 50.0f;
        Transform* sky = transform().parent();
        Quaternion turn = sky ? sky->rotation() : math::Identity();
        Vector3 centre = camera ? camera->transform().position() : (sky ? sky->position() : Vector3(0));
        transform().SetPosition(centre + turn * (direction * distance));
        transform().localScale = Vector3(distance * angularRadius);
    }
};

GameObject* Body(Scene& scene, GameObject* parent, const char* name, const Vector3& direction, Camera* camera,
                 float angularRadius, const Vector4& core, const Vector4& rim) {
    GameObject* go = scene.CreateObject(name, parent);
    go->transform().localRotation = math::LookRotation(direction);  // its +z points away from the centre
    auto* keep = go->AddComponent<SkyBodyDistance>();
    keep->camera = camera;
    keep->direction = direction;
    keep->angularRadius = angularRadius;
    keep->Place();
    go->AddComponent<MeshFilter>()->mesh = Disc(1.0f, core, rim);
    auto* renderer = go->AddComponent<MeshRenderer>();
    renderer->material = "Unlit";
    renderer->mainTexture = "White";  // the vertex colours are the picture (registered with the shaped templates)
    return go;
}

}  // namespace

GameObject* BuildSunAndMoon(Scene& scene, Camera* camera) {
    GameObject* sky = scene.CreateObject("Sun and Moon");
    // at the start of the day the sun stands high in the south-east; the moon opposite
    Vector3 sunDir = glm::normalize(Vector3(0.3f, 0.75f, 0.6f));
    Body(scene, sky, "Sun", sunDir, camera, 0.07f, Vector4(1.0f, 0.97f, 0.80f, 1), Vector4(1.0f, 0.85f, 0.45f, 1));
    Body(scene, sky, "Moon", -sunDir, camera, 0.05f, Vector4(0.90f, 0.92f, 1.0f, 1), Vector4(0.70f, 0.75f, 0.95f, 1));
    return sky;
}

}  // namespace ew
