/*
 * Turns a camera's fields and its object's transform into view and projection matrices and
 * viewport rays, and finds a scene's main camera. Aspect supplies the ratio that ProjectionMatrix
 * and ViewportPointToRay take; both need the same value for a ray to match the picture. Nothing is
 * cached, so a changed field counts from the next call.
 */
#include "engine/render/Camera.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/render/Renderer.h"
#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"

namespace ew {

const char* CameraClearFlagsName(CameraClearFlags flags) {
    switch (flags) {
        case CameraClearFlags::SolidColor: return "SolidColor";
        case CameraClearFlags::DepthOnly: return "DepthOnly";
        case CameraClearFlags::Nothing: return "Nothing";
    }
    return "SolidColor";
}

bool Camera::Render() {
    Renderer* renderer = Renderer::Active();
    if (!renderer) return false;
    renderer->RenderOnce(scene(), *this);
    return true;
}

Matrix4 Camera::ViewMatrix() const {
    const Transform& t = transform();
    // camera space is the object's own frame without scale: x right, y up, z forward
    Matrix4 world = glm::translate(Matrix4(1), t.position()) * glm::mat4_cast(t.rotation()) *
                    glm::translate(Matrix4(1), eyeOffset);
    // Inverting undoes position first, then rotation, then the eye offset, so the offset is
    // measured along the camera's own turned axes.
    return glm::inverse(world);
}

Matrix4 Camera::ProjectionMatrix(float aspect) const {
    float nearClip = std::max(nearClipPlane, 1e-4f);
    // Keeps far at least 0.1% beyond near, because equal planes would make the projection divide
    // by zero.
    float farClip = std::max(farClipPlane, nearClip * 1.001f);
    return glm::perspectiveLH_NO(glm::radians(fieldOfView), std::max(aspect, 1e-4f), nearClip, farClip);
}

float Camera::Aspect(int targetWidth, int targetHeight) const {
    float w = static_cast<float>(targetWidth) * rect.width;
    float h = static_cast<float>(targetHeight) * rect.height;
    return h > 0 ? w / h : 1.0f;
}

Ray Camera::ViewportPointToRay(const Vector2& point, float aspect) const {
    float t = std::tan(glm::radians(fieldOfView) * 0.5f);
    // At 60 degrees t is about 0.577, so point (0.5, 1) gives (0, 0.577, 1), which is 30 degrees
    // upward.
    Vector3 local((point.x * 2 - 1) * t * aspect, (point.y * 2 - 1) * t, 1);
    Ray ray;
    ray.origin = transform().position();
    ray.direction = glm::normalize(transform().rotation() * local);
    return ray;
}

Camera* Camera::FindMain(const Scene& scene) {
    for (GameObject* object : scene.FindAllWithTag("MainCamera")) {
        // A disabled or inactive camera is passed over and the search goes on to the next tagged
        // object.
        if (Camera* c = object->GetComponent<Camera>(); c && c->isActiveAndEnabled()) return c;
    }
    return nullptr;
}

Camera* Camera::main() {
    Engine* engine = Engine::Current();
    return engine ? FindMain(engine->scene()) : nullptr;
}

}  // namespace ew
