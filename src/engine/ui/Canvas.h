// A canvas is the root of a tree of interface elements. A screen-space canvas covers the window
// and scales with it from a reference resolution; a world-space canvas is a flat rectangle
// placed in the 3-D world by its object's transform (units of its rect map to the transform's
// local x/y) and is seen through the main camera.
//
// CanvasScreen is what the toolkit knows about the window this frame: its size and the main
// camera's world-to-clip matrix. The renderer's overlay pass and the event system set it; tests
// set it directly.
//
// CanvasGroup fades, disables or makes click-through a whole branch.
#pragma once

#include <string>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/ui/UiTypes.h"

namespace ew {
class Scene;
class GameObject;
}  // namespace ew

namespace ew::ui {

struct CanvasScreen {
    int width = 1280;
    int height = 720;
    bool hasCamera = false;
    Matrix4 worldToClip{1.0f};
};
void SetCanvasScreen(const CanvasScreen& screen);
const CanvasScreen& GetCanvasScreen();

enum class RenderMode { ScreenSpaceOverlay, WorldSpace };
enum class ScaleMode { ConstantPixelSize, ScaleWithScreenSize };
const char* RenderModeName(RenderMode mode);
const char* ScaleModeName(ScaleMode mode);

class Canvas : public Component {
public:
    RenderMode renderMode = RenderMode::ScreenSpaceOverlay;
    // Canvases draw in ascending order; later ones are on top and get clicks first.
    int sortingOrder = 0;
    ScaleMode scaleMode = ScaleMode::ScaleWithScreenSize;
    Vector2 referenceResolution{1280, 720};
    // 0 scales with the width, 1 with the height, between blends them logarithmically.
    float matchWidthOrHeight = 0.5f;
    float scaleFactor = 1;  // ConstantPixelSize

    // Screen pixels per canvas unit (screen space); 1 in world space.
    float Scale(const CanvasScreen& screen) const;
    // The canvas rect in its own space: screen space covers the window from (0, 0).
    Rect CanvasRectFor(const CanvasScreen& screen) const;

    // Canvas space to window pixels; false when the point is behind the camera.
    bool CanvasToScreen(const Vector2& p, const CanvasScreen& screen, Vector2& pixel) const;
    // Window pixels to canvas space (through the canvas plane in world space).
    bool ScreenToCanvas(const Vector2& pixel, const CanvasScreen& screen, Vector2& p) const;

    bool isRootCanvas() const;
};

class CanvasGroup : public Component {
public:
    float alpha = 1;
    bool interactable = true;
    bool blocksRaycasts = true;
};

// The combined effect of the groups at and above `object`.
struct GroupState {
    float alpha = 1;
    bool interactable = true;
    bool blocksRaycasts = true;
};
GroupState GroupStateOf(const GameObject* object);

// Root canvases of the scene in draw order (world space first, then by sortingOrder, then
// scene order).
std::vector<Canvas*> RootCanvasesInDrawOrder(const Scene& scene);

// An object with a RectTransform under `parent` (nullptr: a root object).
GameObject* CreateUiObject(Scene& scene, const std::string& name, GameObject* parent);
// A screen-space canvas object with a reference resolution.
Canvas* CreateCanvas(Scene& scene, const std::string& name, Vector2 referenceResolution = {1280, 720});

}  // namespace ew::ui
