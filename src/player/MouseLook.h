// First-person look: "Mouse X" turns the body (yaw), "Mouse Y" tilts the camera (pitch, clamped),
// both at once and without smoothing; the settings' inverted look turns the pitch the other way. In headset mode the head tracking turns the camera and the
// body follows it. A plain object owned by the player body.
#pragma once

#include "engine/math/MathUtil.h"

namespace ew {

class GameObject;
class Transform;

class MouseLook {
public:
    float XSensitivity = 1;  // kept for the scene's tuning; the look uses xSpeed and the settings
    float YSensitivity = 1;
    bool clampVerticalRotation = true;  // the pitch is clamped whatever this says
    float MinimumX = -90;
    float MaximumX = 90;
    float xSpeed = 3;  // degrees of yaw per unit of "Mouse X", before the sensitivity
    float ySpeed = 2;  // degrees of pitch per unit of "Mouse Y", before the sensitivity
    Quaternion m_CharacterTargetRot{1, 0, 0, 0};
    Quaternion m_CameraTargetRot{1, 0, 0, 0};
    bool m_cursorIsLocked = true;
    GameObject* camHolder = nullptr;
    bool xrPreviousEnabled = false;

    void Init(Transform& character, Transform& camera, GameObject* holder);
    void LookRotation(Transform& character, Transform& camera);
    Quaternion ClampRotationAroundXAxis(Quaternion q) const;
};

}  // namespace ew
