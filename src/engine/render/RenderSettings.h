// Scene-wide lighting and fog, set by the game (day and night drive these). The renderer uses
// the first active RenderSettings in the scene, or the defaults below when there is none.
//
// Fog is linear in distance from the camera: it starts at fogStart × the camera's far clip and
// is full at the far clip, so the edge of the loaded world melts into the sky.
#pragma once

#include "engine/math/MathUtil.h"
#include "engine/scene/Component.h"

namespace ew {

class Scene;

struct RenderSettingsValues {
    Vector4 ambientLight{0.52f, 0.56f, 0.62f, 1};
    float ambientIntensity = 1;
    bool fog = true;
    Vector4 fogColor{0.51171875f, 0.765625f, 0.921875f, 1};
    float fogStart = 0.45f;
};

class RenderSettings : public Component, public RenderSettingsValues {
public:
    // The active settings of the scene, or the defaults.
    static RenderSettingsValues Current(const Scene& scene);
};

}  // namespace ew
