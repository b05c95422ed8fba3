/*
 * Answers visibility on the CPU by testing a mesh's world box against camera frustums.
 * IsVisibleToAnyCamera computes the box once, then tries the cameras until one sees it, taking
 * each one's shape from ViewAspect.
 */
#include "engine/render/Visibility.h"

#include "engine/render/Camera.h"
#include "engine/render/Texture.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Mesh.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Services.h"

namespace ew {

Bounds WorldBounds(const MeshRenderer& renderer) {
    const MeshFilter* filter = renderer.GetComponent<MeshFilter>();
    if (!filter || !filter->mesh || filter->mesh->vertices.empty())
        return Bounds{};
    // Nothing is cached here, so each call works the box out from the vertices again.
    return ComputeBounds(filter->mesh->vertices).Transformed(renderer.transform().localToWorldMatrix());
}

bool IsInView(const Bounds& worldBounds, const Camera& camera, float aspect) {
    if (!worldBounds.valid)
        return false;
    // Projection times view maps world space to clip space, so the planes come out in world space
    // and the box needs no further transform.
    Frustum frustum = Frustum::FromMatrix(camera.ProjectionMatrix(aspect) * camera.ViewMatrix());
    return frustum.Intersects(worldBounds);
}

float ViewAspect(const Camera& camera) {
    if (camera.targetTexture)
        return camera.Aspect(camera.targetTexture->width(), camera.targetTexture->height());
    ViewSize size;
    if (camera.engineOrNull()) {
        if (const ViewSize* s = Services::Of(camera).Find<ViewSize>())
            size = *s;
    }
    return camera.Aspect(size.width, size.height);
}

bool IsVisibleToAnyCamera(const MeshRenderer& renderer) {
    if (!renderer.isActiveAndEnabled())
        return false;
    Bounds bounds = WorldBounds(renderer);
    if (!bounds.valid)
        return false;
    const int layer = renderer.gameObject()->layer;
    for (const Camera* camera : renderer.scene().FindObjectsOfType<Camera>()) {
        if (!camera->isActiveAndEnabled())
            continue;
        // A layer outside 0..31 has no mask bit and skips this test. Layer 5 with mask 0x20 gives
        // (0x20 >> 5) & 1 = 1, so the camera draws it.
        if (layer >= 0 && layer <= 31 && ((camera->cullingMask >> layer) & 1u) == 0)
            continue;
        if (IsInView(bounds, *camera, ViewAspect(*camera)))
            return true;
    }
    return false;
}

}  // namespace ew
