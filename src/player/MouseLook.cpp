#include "player/MouseLook.h"

#include <cmath>

#include "engine/input/Input.h"
#include "engine/scene/GameObject.h"
#include "player/PlayerEnvironment.h"
#include "shell/settings/PlayerOptions.h"
#include "shell/settings/SettingsController.h"

namespace ew {

void MouseLook::Init(Transform& character, Transform& camera, GameObject* holder) {
    camHolder = holder;
    m_CharacterTargetRot = character.localRotation;
    m_CameraTargetRot = camera.localRotation;
}

void MouseLook::LookRotation(Transform& character, Transform& camera) {
    if (PlayerEnvironment::Current().headsetEnabled) {
        if (!xrPreviousEnabled) {
            camera.localRotation = math::Identity();
            xrPreviousEnabled = true;
            return;
        }
        float headYaw = math::EulerAngles(camera.localRotation).y;
        if (camHolder)
            camHolder->transform().localRotation = math::Euler(0, -headYaw, 0);
        character.localRotation = math::Euler(0, headYaw, 0);
        return;
    }
    xrPreviousEnabled = false;
    if (camHolder)
        camHolder->transform().localRotation = math::Identity();
    // the settings' value in force, read every frame so that the slider turns the look at once
    const float s = shell::SettingsController::Sensitivity();
    float yaw = Input::GetAxis("Mouse X") * xSpeed * s;
    float pitch = Input::GetAxis("Mouse Y") * ySpeed * s;
    if (shell::InvertLook()) pitch = -pitch;  // the player's setting, read at once like the sensitivity
    m_CharacterTargetRot = m_CharacterTargetRot * math::Euler(0, yaw, 0);
    m_CameraTargetRot = ClampRotationAroundXAxis(m_CameraTargetRot * math::Euler(-pitch, 0, 0));
    character.localRotation = m_CharacterTargetRot;
    camera.localRotation = m_CameraTargetRot;
}

Quaternion MouseLook::ClampRotationAroundXAxis(Quaternion q) const {
    if (!(std::abs(q.w) > 1e-6f)) {
        // a half turn about x (one look step of 180 degrees or more): the division below would
        // give infinities; it is the steepest pitch on the side the step went
        float angleX = math::Clamp(q.x >= 0 ? 180.0f : -180.0f, MinimumX, MaximumX);
        return math::Euler(angleX, 0, 0);
    }
    q.x /= q.w;
    q.y /= q.w;
    q.z /= q.w;
    q.w = 1.0f;
    float angleX = 2.0f * kRad2Deg * std::atan(q.x);
    angleX = math::Clamp(angleX, MinimumX, MaximumX);
    q.x = std::tan(0.5f * kDeg2Rad * angleX);
    // the engine keeps rotations at unit length
    return glm::normalize(q);
}

}  // namespace ew
