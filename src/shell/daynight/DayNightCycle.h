// Day and night: sky and fog colour, sunlight and ambient intensity swing between day and night
// with a long pause at full day and a shorter one at full night, while the sun-and-moon object
// turns around the camera. The game manager calls OnStart once and OnUpdate every frame.
#pragma once

#include "engine/math/MathUtil.h"
#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"

namespace ew {
class Camera;
class GameObject;
class Light;
class RenderSettings;
}  // namespace ew

class DayNightCycle : public ew::Component {
public:
    ew::Vector4 dayColor{0.51171875f, 0.765625f, 0.921875f, 1};
    ew::Vector4 nightColor{0, 0, 0, 1};
    float dayAmbientIntenstiy = 0.85f;
    float nightAmbientIntensity = 0.35f;
    float dayDirectionalIntensity = 1;
    float nightDirectionalIntensity = 0.35f;
    float dayTransitionTime = 20;
    float time = 0;
    ew::Camera* mainCam = nullptr;
    ew::Light* directionalLight = nullptr;
    ew::GameObject* celestialBody = nullptr;
    ew::RenderSettings* renderSettings = nullptr;  // where the fog colour and ambient intensity live
    bool dayDelay = false;
    bool nightDelay = false;
    float prevLerp = 0;
    int dayLength = 120;
    int nightLength = 30;
    float delayLength = 0;
    float delayCount = 0;

    void OnStart();
    void OnUpdate(float deltaTime);

    // The blend factor of the last step: 0 full day, 1 full night.
    float lerp() const { return prevLerp; }
};
