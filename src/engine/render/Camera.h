// A camera component. The world is left-handed at the camera: it looks along its object's +z,
// with +x to the right and +y up, and triangles that run clockwise on screen face it.
//
// Cameras draw in order of `depth`; cameras with a target texture draw before those on the
// screen. `rect` is the part of the target the camera fills (0..1, origin bottom left), which is
// how the headset mode's two eye views are made.
#pragma once

#include <cstdint>
#include <memory>

#include "engine/math/MathUtil.h"
#include "engine/scene/Component.h"

namespace ew {

class RenderTexture;
class Scene;

enum class CameraClearFlags { SolidColor, DepthOnly, Nothing };
const char* CameraClearFlagsName(CameraClearFlags flags);

struct ViewportRect {
    float x = 0;
    float y = 0;
    float width = 1;
    float height = 1;
};

struct Ray {
    Vector3 origin{0, 0, 0};
    Vector3 direction{0, 0, 1};
};

class Camera : public Component {
public:
    float fieldOfView = 60;  // vertical, degrees
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000;
    Vector4 backgroundColor{0.19f, 0.30f, 0.47f, 1};
    CameraClearFlags clearFlags = CameraClearFlags::SolidColor;
    float depth = 0;
    ViewportRect rect;
    // Where the picture is taken from, in the camera's own frame: a headset's eye sits beside the
    // head's centre while the camera (and every ray cast from it) stays at the centre.
    Vector3 eyeOffset{0, 0, 0};
    std::uint32_t cullingMask = 0xFFFFFFFFu;  // bit n draws objects on layer n
    std::shared_ptr<RenderTexture> targetTexture;

    Matrix4 ViewMatrix() const;
    Matrix4 ProjectionMatrix(float aspect) const;
    // Width over height of the part of a target of this size that the camera fills.
    float Aspect(int targetWidth, int targetHeight) const;
    // A ray from the camera through a viewport point (0..1, origin bottom left).
    Ray ViewportPointToRay(const Vector2& point, float aspect) const;

    // The first active camera tagged "MainCamera" in the current engine's scene, else nullptr.
    // Draws this camera once, now, into its target texture with the active renderer. False when
    // there is no renderer (headless runs): nothing is drawn and nothing is logged.
    bool Render();

    static Camera* main();
    static Camera* FindMain(const Scene& scene);
};

}  // namespace ew
