// The headset mode in the game scene: the platform's headset support on an object of its own, the
// headset manager, the "VR" button in the HUD's top left corner (under the pause button)
// and the hint ("vrMessage") that says how to leave the mode, across the top of the screen while
// the mode is on. The split view needs nothing of the windowed runner: its eye cameras are
// scene cameras, drawn by the renderer into their halves of the window.
#pragma once

#include <functional>

namespace ew {
class GameObject;
class Scene;
}  // namespace ew

namespace headset {
class MoxXRManager;
}

namespace ew::app {

struct HeadsetRig {
    headset::MoxXRManager* manager = nullptr;
    GameObject* button = nullptr;
    GameObject* hint = nullptr;
    // Whether the mode is on: the block menu and the pause leave the back key to it then.
    std::function<bool()> on;
};

// `hud` is the game's canvas object.
HeadsetRig BuildHeadsetRig(Scene& scene, GameObject* hud);

}  // namespace ew::app
