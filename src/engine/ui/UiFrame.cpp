// The canvases' view of the window and of the main camera.
#include "engine/render/Camera.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiRenderer.h"

namespace ew::ui {

CanvasScreen MakeCanvasScreen(const Scene& scene, int width, int height) {
    CanvasScreen s;
    s.width = width;
    s.height = height;
    if (const Camera* cam = Camera::FindMain(scene)) {
        s.hasCamera = true;
        s.worldToClip = cam->ProjectionMatrix(cam->Aspect(width, height)) * cam->ViewMatrix();
    }
    return s;
}

}  // namespace ew::ui
