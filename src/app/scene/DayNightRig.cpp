/*
 * Makes the sky object first, since the cycle holds a pointer to it, then hands the new cycle
 * component the rig's camera, sun and settings and returns it for the caller to drive.
 */
#include "app/scene/DayNightRig.h"

#include "app/ViewRig.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "shell/daynight/DayNightCycle.h"
#include "shell/daynight/SunAndMoon.h"

namespace ew::app {

DayNightCycle* BuildDayNight(Scene& scene, const ViewRig& rig) {
    GameObject* sky = BuildSunAndMoon(scene, rig.camera);
    auto* cycle = scene.CreateObject("Day Night Cycle")->AddComponent<DayNightCycle>();
    cycle->mainCam = rig.camera;
    cycle->directionalLight = rig.sun;
    cycle->renderSettings = rig.settings;
    cycle->celestialBody = sky;
    return cycle;
}

}  // namespace ew::app
