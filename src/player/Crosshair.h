// The cross in the middle of the game screen that shows where digging and placing aim: a white
// plus drawn over a dark plus a little larger, so it reads on the bright sky as on dark stone and
// water. It is laid out in the canvas's reference units and so grows and shrinks with the window.
// It catches no pointer.
#pragma once

namespace ew {
class GameObject;
class Scene;
}  // namespace ew

namespace ew {

struct CrosshairLook {
    float arm = 24;        // length of each bar (reference units)
    float thickness = 4;   // of the white bars
    float outline = 2;     // dark border around them
};

// Builds "Crosshair" at the centre of `canvas` (a screen-space canvas object).
GameObject* BuildCrosshair(Scene& scene, GameObject* canvas, const CrosshairLook& look = {});

}  // namespace ew
