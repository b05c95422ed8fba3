#include "app/ViewRig.h"

#include "engine/render/Camera.h"
#include "engine/render/CameraEffects.h"
#include "engine/render/Light.h"
#include "engine/render/RenderSettings.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"

namespace ew::app {
namespace {

// The sky at full day; fog takes the same colour so the world's edge melts into it.
const Vector4 kDaySky{0.51171875f, 0.765625f, 0.921875f, 1};

}  // namespace

float FarClipForQuality(const std::string& quality) {
    if (quality == "low") return 30;
    if (quality == "medium") return 60;
    return 90;
}

ViewRig CreateViewRig(Scene& scene, GameObject* holder, float farClip) {
    ViewRig rig;
    rig.cameraObject = scene.CreateObject("Main Camera", holder);
    rig.cameraObject->tag = "MainCamera";
    rig.camera = rig.cameraObject->AddComponent<Camera>();
    rig.camera->fieldOfView = 60;
    rig.camera->nearClipPlane = 0.1f;
    rig.camera->farClipPlane = farClip;
    rig.camera->backgroundColor = kDaySky;
    rig.effects = rig.cameraObject->AddComponent<CameraEffects>();

    GameObject* sun = scene.CreateObject("Directional Light");
    sun->transform().SetLocalEulerAngles(Vector3(50, -30, 0));
    rig.sun = sun->AddComponent<Light>();
    rig.sun->type = LightType::Directional;
    // colour carries the balance against the ambient light: a face lit by both at full day comes
    // out a little under its texture colour
    rig.sun->color = Vector4(0.64f, 0.62f, 0.57f, 1);
    rig.sun->intensity = 1;

    GameObject* settings = scene.CreateObject("Render Settings");
    rig.settings = settings->AddComponent<RenderSettings>();
    rig.settings->ambientLight = Vector4(0.44f, 0.47f, 0.54f, 1);
    rig.settings->ambientIntensity = 0.85f;
    rig.settings->fog = true;
    rig.settings->fogColor = kDaySky;
    rig.settings->fogStart = 0.55f;
    return rig;
}

}  // namespace ew::app
