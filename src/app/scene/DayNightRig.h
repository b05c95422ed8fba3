// Day and night in the game scene: the sun-and-moon object that swings around the camera and the
// DayNightCycle wired to the view rig's camera, sun and render settings. The game manager drives
// the cycle (OnStart once, OnUpdate every frame).
#pragma once

class DayNightCycle;

namespace ew {
class Scene;
}

namespace ew::app {

struct ViewRig;

DayNightCycle* BuildDayNight(Scene& scene, const ViewRig& rig);

}  // namespace ew::app
