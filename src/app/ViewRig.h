// The objects that make the world visible: the main camera (with its screen effects), the sun,
// and the scene's lighting and fog settings. Day and night drive these later; the camera hangs
// under the streaming centre so the world streams around what is seen.
#pragma once

#include <string>

namespace ew {
class Camera;
class CameraEffects;
class GameObject;
class Light;
class RenderSettings;
class Scene;
}  // namespace ew

namespace ew::app {

struct ViewRig {
    GameObject* cameraObject = nullptr;
    Camera* camera = nullptr;
    CameraEffects* effects = nullptr;
    Light* sun = nullptr;
    RenderSettings* settings = nullptr;
};

// Far clip by quality: the game's view distances 90, 60 and 30 for high, medium and low.
float FarClipForQuality(const std::string& quality);

// Creates the rig; the camera becomes a child of `holder` (at its origin) when one is given.
ViewRig CreateViewRig(Scene& scene, GameObject* holder, float farClip);

}  // namespace ew::app
