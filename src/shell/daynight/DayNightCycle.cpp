#include "shell/daynight/DayNightCycle.h"

#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/RenderSettings.h"
#include "engine/scene/GameObject.h"

using namespace ew;

void DayNightCycle::OnStart() {
    if (mainCam) mainCam->backgroundColor = dayColor;
    if (renderSettings) {
        renderSettings->fogColor = dayColor;
        renderSettings->ambientIntensity = dayAmbientIntenstiy;
    }
    if (directionalLight) directionalLight->intensity = dayDirectionalIntensity;
}

void DayNightCycle::OnUpdate(float deltaTime) {
    // 1. a pause is running: nothing changes
    if (delayCount < delayLength) {
        delayCount += deltaTime;
        return;
    }
    // 2. advance the clock; the factor ping-pongs between day (0) and night (1)
    time += deltaTime;
    float t = dayTransitionTime > 0 ? math::PingPong(time, dayTransitionTime) / dayTransitionTime : 0.0f;
    // 3. a turn starts the pause of the side it left
    if (t > prevLerp && !dayDelay) {
        dayDelay = true;
        nightDelay = false;
        delayCount = 0;
        delayLength = static_cast<float>(dayLength);
    } else if (t < prevLerp && !nightDelay) {
        dayDelay = false;
        nightDelay = true;
        delayCount = 0;
        delayLength = static_cast<float>(nightLength);
    }
    // 4.
    prevLerp = t;
    // 5. colours and intensities
    Vector4 fog = math::Lerp(dayColor, nightColor, t);
    if (renderSettings) {
        renderSettings->fogColor = fog;
        renderSettings->ambientIntensity = math::Lerp(dayAmbientIntenstiy, nightAmbientIntensity, t);
    }
    if (mainCam) mainCam->backgroundColor = fog;
    if (directionalLight) {
        directionalLight->intensity = math::Lerp(dayDirectionalIntensity, nightDirectionalIntensity, t);
    }
    // 6. the sun and moon swing around the camera, half a turn per change
    if (celestialBody && mainCam) {
        Transform& sky = celestialBody->transform();
        sky.SetPosition(mainCam->transform().position());
        float degrees = dayTransitionTime > 0 ? 180.0f / dayTransitionTime * deltaTime : 0.0f;
        sky.SetRotation(math::AngleAxis(degrees, Vector3(-1, 0, 0)) * sky.rotation());
    }
}
