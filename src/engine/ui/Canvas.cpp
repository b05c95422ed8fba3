// Canvas scaling, the canvas-to-window mapping for both render modes, and canvas groups.
#include "engine/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/ui/RectTransform.h"

namespace ew::ui {
namespace {

// Built on first use, so it is ready even for callers running during static initialization.
CanvasScreen& Screen() {
    static CanvasScreen screen;
    return screen;
}

}  // namespace

void SetCanvasScreen(const CanvasScreen& screen) {
    Screen() = screen;
}
const CanvasScreen& GetCanvasScreen() {
    return Screen();
}

const char* RenderModeName(RenderMode mode) {
    return mode == RenderMode::ScreenSpaceOverlay ? "ScreenSpaceOverlay" : "WorldSpace";
}
const char* ScaleModeName(ScaleMode mode) {
    return mode == ScaleMode::ConstantPixelSize ? "ConstantPixelSize" : "ScaleWithScreenSize";
}

float Canvas::Scale(const CanvasScreen& screen) const {
    if (renderMode == RenderMode::WorldSpace)
        return 1;
    // The floor keeps the scale positive, since the mappings below divide by it.
    if (scaleMode == ScaleMode::ConstantPixelSize)
        return std::max(scaleFactor, 1e-4f);
    // The logarithms below need positive ratios, so a missing size falls back to 1.
    if (referenceResolution.x <= 0 || referenceResolution.y <= 0 || screen.width <= 0 || screen.height <= 0)
        return 1;
    // blend the two scales in log space so that halving one axis and doubling the other cancel
    float logW = std::log2(static_cast<float>(screen.width) / referenceResolution.x);
    float logH = std::log2(static_cast<float>(screen.height) / referenceResolution.y);
    float t = std::clamp(matchWidthOrHeight, 0.0f, 1.0f);
    // With a 1000 x 1000 reference and a 2000 x 500 screen the logs are 1 and -1: match 0 gives
    // scale 2, match 1 gives 0.5, and 0.5 gives 1.
    return std::exp2(logW + (logH - logW) * t);
}

Rect Canvas::CanvasRectFor(const CanvasScreen& screen) const {
    if (renderMode == RenderMode::WorldSpace) {
        const RectTransform* rt = GetComponent<RectTransform>();
        if (!rt)
            return {};
        // The pivot is the origin: a 200 x 100 rect with pivot 0.5, 0.5 starts at -100, -50.
        return Rect{-rt->pivot.x * rt->sizeDelta.x, -rt->pivot.y * rt->sizeDelta.y, rt->sizeDelta.x, rt->sizeDelta.y};
    }
    float s = Scale(screen);
    // A 1920 pixel wide screen at scale 2 is 960 canvas units wide.
    return Rect{0, 0, static_cast<float>(screen.width) / s, static_cast<float>(screen.height) / s};
}

bool Canvas::CanvasToScreen(const Vector2& p, const CanvasScreen& screen, Vector2& pixel) const {
    if (renderMode == RenderMode::ScreenSpaceOverlay) {
        float s = Scale(screen);
        // Canvas y grows upward and pixel y downward: at height 1080 and scale 2, canvas y 100
        // lands on pixel y 880.
        pixel = {p.x * s, static_cast<float>(screen.height) - p.y * s};
        return true;
    }
    if (!screen.hasCamera)
        return false;
    Vector3 world = transform().TransformPoint(Vector3(p.x, p.y, 0));
    Vector4 clip = screen.worldToClip * Vector4(world, 1);
    // A point level with or behind the camera has no usable projection; dividing by a negative w
    // would mirror it onto the screen. The output is left untouched.
    if (clip.w <= 1e-6f)
        return false;
    Vector2 ndc{clip.x / clip.w, clip.y / clip.w};
    pixel = {(ndc.x + 1) * 0.5f * static_cast<float>(screen.width),
             (1 - ndc.y) * 0.5f * static_cast<float>(screen.height)};
    return true;
}

bool Canvas::ScreenToCanvas(const Vector2& pixel, const CanvasScreen& screen, Vector2& p) const {
    if (renderMode == RenderMode::ScreenSpaceOverlay) {
        float s = Scale(screen);
        p = {pixel.x / s, (static_cast<float>(screen.height) - pixel.y) / s};
        return true;
    }
    if (!screen.hasCamera || screen.width <= 0 || screen.height <= 0)
        return false;
    Vector2 ndc{pixel.x / static_cast<float>(screen.width) * 2 - 1,
                1 - pixel.y / static_cast<float>(screen.height) * 2};
    Matrix4 inv = glm::inverse(screen.worldToClip);
    // Unprojecting the pixel at two depths gives two world points, which define the line to cut
    // with the canvas plane.
    Vector4 a = inv * Vector4(ndc, -1, 1);
    Vector4 b = inv * Vector4(ndc, 1, 1);
    if (std::abs(a.w) < 1e-9f || std::abs(b.w) < 1e-9f)
        return false;
    Vector3 from = Vector3(a) / a.w;
    Vector3 dir = Vector3(b) / b.w - from;
    Vector3 normal = transform().forward();
    float denom = glm::dot(normal, dir);
    // The line runs parallel to the canvas, so it has no single crossing point.
    if (std::abs(denom) < 1e-9f)
        return false;
    // Solves for the t at which from + dir * t lies in the plane through the canvas position; a
    // negative t puts the plane behind the starting point. Whether the hit lies inside the canvas
    // rect is not tested here.
    float t = glm::dot(normal, transform().position() - from) / denom;
    if (t < 0)
        return false;
    Vector3 local = transform().InverseTransformPoint(from + dir * t);
    p = {local.x, local.y};
    return true;
}

// The search starts at the parent, so the canvas does not count itself. A disabled canvas further
// up still makes this one nested.
bool Canvas::isRootCanvas() const {
    for (const Transform* t = transform().parent(); t; t = t->parent()) {
        if (t->gameObject()->GetComponent<Canvas>())
            return false;
    }
    return true;
}

GroupState GroupStateOf(const GameObject* object) {
    GroupState state;
    for (const Transform* t = object ? &object->transform() : nullptr; t; t = t->parent()) {
        for (const CanvasGroup* g : t->gameObject()->GetComponents<CanvasGroup>()) {
            if (!g->enabled())
                continue;
            state.alpha *= g->alpha;
            state.interactable = state.interactable && g->interactable;
            state.blocksRaycasts = state.blocksRaycasts && g->blocksRaycasts;
        }
    }
    return state;
}

std::vector<Canvas*> RootCanvasesInDrawOrder(const Scene& scene) {
    std::vector<Canvas*> out;
    // The default search leaves out inactive objects, so just the enabled flag and nesting remain
    // to be checked.
    for (Canvas* c : scene.FindObjectsOfType<Canvas>()) {
        if (c->enabled() && c->isRootCanvas())
            out.push_back(c);
    }
    // World-space canvases come first, so overlays are drawn over them whatever their
    // sortingOrder. Within each kind lower orders come first, and the stable sort keeps ties in
    // the order the scene returned them.
    std::stable_sort(out.begin(), out.end(), [](const Canvas* a, const Canvas* b) {
        bool aw = a->renderMode == RenderMode::WorldSpace;
        bool bw = b->renderMode == RenderMode::WorldSpace;
        if (aw != bw)
            return aw;
        return a->sortingOrder < b->sortingOrder;
    });
    return out;
}

GameObject* CreateUiObject(Scene& scene, const std::string& name, GameObject* parent) {
    GameObject* go = scene.CreateObject(name, parent);
    go->AddComponent<RectTransform>();
    return go;
}

Canvas* CreateCanvas(Scene& scene, const std::string& name, Vector2 referenceResolution) {
    // With no parent given, the canvas becomes a root object, or goes under the build root while a
    // scene is being built.
    GameObject* go = CreateUiObject(scene, name, nullptr);
    auto* canvas = go->AddComponent<Canvas>();
    canvas->referenceResolution = referenceResolution;
    return canvas;
}

}  // namespace ew::ui
