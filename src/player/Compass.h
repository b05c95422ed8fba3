// The compass on the interface: its needle turns to show the yaw toward world (0, 0, 10), the
// point below where a new world starts.
#pragma once

#include "engine/math/MathUtil.h"
#include "engine/scene/Component.h"

namespace ew {

class Transform;
namespace ui {
class RectTransform;
}

class Compass : public Component {
public:
    ui::RectTransform* CompassNeedle = nullptr;
    Transform* compassTransform = nullptr;  // a transform in the world that follows the player
    Vector3 needleRotation{0, 0, 0};        // not used
    Vector3 northDirection{0, 0, 10};       // not read

    void Update() override;
};

// The showcase camera's slow sway: yaw and height follow two sine waves about their start values.
class CamMove : public Component {
public:
    Transform* mRoot = nullptr;  // the object moved; this component's own when empty
    float mRotSinAmp = 0;
    float mRotSinSpeed = 0;
    float mRotSinTime = 0;
    float mRotYDefault = 0;
    float mPosSinAmp = 0;
    float mPosSinSpeed = 0;
    float mPosSinTime = 0;
    float mPosYDefault = 0;

    void Start() override;
    void LateUpdate() override;
};

}  // namespace ew
