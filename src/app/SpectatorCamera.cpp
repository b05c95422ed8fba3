/*
 * Flies a camera in two steps: HandleEvent records held keys and adds up mouse movement, and
 * Update turns both into one rotation and one move per frame. Yaw turns this object and pitch its
 * child, so the object itself stays upright.
 */
#include "app/SpectatorCamera.h"

#include <algorithm>

#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"

namespace ew::app {

void SpectatorCamera::HandleEvent(const WindowEvent& e) {
    switch (e.type) {
        case WindowEventType::KeyDown: held_.insert(e.key); break;
        case WindowEventType::KeyUp: held_.erase(e.key); break;
        // A key released while another window has the focus sends no key-up here and would stay
        // held.
        case WindowEventType::FocusLost: held_.clear(); break;
        case WindowEventType::MouseMove:
            pendingDx_ += e.dx;
            pendingDy_ += e.dy;
            break;
        default: break;
    }
}

void SpectatorCamera::Update() {
    float dt = engine().unscaledDeltaTime();
    yaw += pendingDx_ * lookDegreesPerPixel;
    // Stops short of straight up or down. At 0.15 degrees per pixel a dy of 100 adds 15, so pitch
    // 20 becomes 35.
    pitch = std::clamp(pitch + pendingDy_ * lookDegreesPerPixel, -89.0f, 89.0f);
    pendingDx_ = pendingDy_ = 0;
    transform().localRotation = math::Euler(0, yaw, 0);
    if (pitchPivot) pitchPivot->localRotation = math::Euler(pitch, 0, 0);

    // move along the view direction, so looking down and pressing W dives
    Quaternion view = math::Euler(pitch, yaw, 0);
    Vector3 forward = view * Vector3(0, 0, 1);
    Vector3 right = math::Euler(0, yaw, 0) * Vector3(1, 0, 0);
    Vector3 move(0);
    if (HoldsKey("w") || HoldsKey("up")) move += forward;
    if (HoldsKey("s") || HoldsKey("down")) move -= forward;
    if (HoldsKey("d") || HoldsKey("right")) move += right;
    if (HoldsKey("a") || HoldsKey("left")) move -= right;
    if (HoldsKey("space")) move.y += 1;
    if (HoldsKey("left shift")) move.y -= 1;
    // Opposite keys cancel to zero, which cannot be normalized. Normalizing keeps W and D together
    // no faster than W alone.
    if (glm::length(move) > 0) {
        float s = speed * (HoldsKey("left ctrl") ? fastFactor : 1.0f);
        transform().Translate(glm::normalize(move) * s * dt);
    }
}

}  // namespace ew::app
