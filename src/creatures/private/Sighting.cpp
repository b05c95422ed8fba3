// The camera list behind SeenByACamera.
#include "creatures/private/Sighting.h"

#include <cstdint>
#include <vector>

#include "engine/render/Camera.h"
#include "engine/render/Visibility.h"
#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Mesh.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Services.h"

namespace ew {
namespace {

// Holds handles instead of pointers, so a destroyed camera can be noticed. A `gatheredAt` of -1
// means never gathered.
struct CameraList {
    std::int64_t gatheredAt = -1;
    std::vector<Handle<Camera>> cameras;
};

// The reference is to the shared list, which the next gathering rewrites, so use it at once and
// don't keep it.
const std::vector<Handle<Camera>>& CamerasOf(const MeshRenderer& renderer) {
    CameraList& list = Services::Of(renderer).Get<CameraList>();
    const std::int64_t frame = renderer.engine().frameCount();
    // A list gathered at frame 100 serves up to frame 129 and is renewed at 130, so a new camera
    // can go unnoticed that long. The last test covers a frame counter that has gone back.
    bool stale = list.gatheredAt < 0 || frame - list.gatheredAt >= kRefreshFrames || frame < list.gatheredAt;
    for (const Handle<Camera>& c : list.cameras)
        if (!c)
            stale = true;
    if (stale) {
        list.cameras.clear();
        for (Camera* camera : renderer.scene().FindObjectsOfType<Camera>(true))
            list.cameras.push_back(camera->handle<Camera>());
        list.gatheredAt = frame;
    }
    return list.cameras;
}

}  // namespace

bool SeenByACamera(const MeshRenderer& renderer) {
    if (!renderer.isActiveAndEnabled() || !renderer.engineOrNull())
        return false;
    Bounds bounds = WorldBounds(renderer);
    if (!bounds.valid)
        return false;
    const int layer = renderer.gameObject()->layer;
    for (const Handle<Camera>& handle : CamerasOf(renderer)) {
        const Camera* camera = handle.Get();
        if (!camera || !camera->isActiveAndEnabled())
            continue;
        // A layer outside 0 to 31 has no bit in the mask and must not be used as a shift, so it
        // skips this test.
        if (layer >= 0 && layer <= 31 && ((camera->cullingMask >> layer) & 1u) == 0)
            continue;
        if (IsInView(bounds, *camera, ViewAspect(*camera)))
            return true;
    }
    return false;
}

}  // namespace ew
