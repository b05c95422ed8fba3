#include "app/scene/DayNightRig.h"

#include <cmath>
#include <memory>

#include "app/ViewRig.h"
#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Mesh.h"
#include "engine/scene/Scene.h"
#include "shell/daynight/DayNightCycle.h"

namespace ew::app {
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

// Sun and moon sit just inside the camera's far clip (so they are drawn) at a fixed angular size.
GameObject* Body(Scene& scene, GameObject* parent, const char* name, const Vector3& direction, float distance,
                 float angularRadius, const Vector4& core, const Vector4& rim) {
    GameObject* go = scene.CreateObject(name, parent);
    float radius = distance * angularRadius;
    go->transform().localPosition = direction * distance;
    go->transform().localRotation = math::LookRotation(direction);  // its +z points away from the centre
    go->AddComponent<MeshFilter>()->mesh = Disc(radius, core, rim);
    auto* renderer = go->AddComponent<MeshRenderer>();
    renderer->material = "Unlit";
    return go;
}

}  // namespace

DayNightCycle* BuildDayNight(Scene& scene, const ViewRig& rig) {
    GameObject* sky = scene.CreateObject("Sun and Moon");
    // at the start of the day the sun stands high in the south-east; the moon opposite
    Vector3 sunDir = glm::normalize(Vector3(0.3f, 0.75f, 0.6f));
    float distance = rig.camera ? rig.camera->farClipPlane * 0.85f : 50.0f;
    Body(scene, sky, "Sun", sunDir, distance, 0.07f, Vector4(1.0f, 0.97f, 0.80f, 1), Vector4(1.0f, 0.85f, 0.45f, 1));
    Body(scene, sky, "Moon", -sunDir, distance, 0.05f, Vector4(0.90f, 0.92f, 1.0f, 1), Vector4(0.70f, 0.75f, 0.95f, 1));

    auto* cycle = scene.CreateObject("Day Night Cycle")->AddComponent<DayNightCycle>();
    cycle->mainCam = rig.camera;
    cycle->directionalLight = rig.sun;
    cycle->renderSettings = rig.settings;
    cycle->celestialBody = sky;
    return cycle;
}

}  // namespace ew::app
