// The camera's screen effects, applied after the 3-D pass of the camera they sit on:
// - colour adjust: brightness, contrast, saturation and a tint;
// - underwater light: the picture drifts towards a water colour with depth and wobbles gently;
// - water drops: drops running down the lens that bend the picture. `distortion` follows the
//   game's use of it: the player's routine raises it from 4 to 60 as the drops dry, so the
//   bending is strong at low values and fades as the value grows.
#pragma once

#include "engine/math/MathUtil.h"
#include "engine/scene/Component.h"

namespace ew {

struct ColorAdjustEffect {
    bool enabled = false;
    float brightness = 1;
    float contrast = 1;
    float saturation = 1;
    Vector4 tint{1, 1, 1, 1};
};

struct UnderwaterEffect {
    bool enabled = false;
    Vector4 color{0.08f, 0.32f, 0.45f, 1};
    float density = 0.6f;  // how strongly far things fade into the water colour
    float wobble = 1;
};

struct WaterDropsEffect {
    bool enabled = false;
    float distortion = 4;
};

class CameraEffects : public Component {
public:
    ColorAdjustEffect colorAdjust;
    UnderwaterEffect underwater;
    WaterDropsEffect waterDrops;

    bool anyEnabled() const { return colorAdjust.enabled || underwater.enabled || waterDrops.enabled; }
};

}  // namespace ew
