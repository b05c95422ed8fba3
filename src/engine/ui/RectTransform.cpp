// Rectangle placement, computed from the parent chain on request.
#include "engine/ui/RectTransform.h"

#include <cmath>

#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"

namespace ew::ui {
namespace {

// Resolves rectangles by recursing up to the root canvas and combining placements on the way back.
// The three getters run the same computation and keep different parts of it; nothing is cached, so
// each call costs a walk up the chain. Pixel conversion inverts the resulting placement, while the
// setters just write the fields the next computation reads.
bool IsRootCanvasObject(const GameObject* go) {
    const Canvas* c = go->GetComponent<Canvas>();
    return c && c->isRootCanvas();
}

// The element's rect in its own space and the placement of that space in its canvas.
void Compute(const RectTransform& rt, Rect& local, Placement& placement) {
    const GameObject* go = rt.gameObject();
    // one canvas lookup a level: component lookups are the cost of laying out long lists
    if (const Canvas* canvas = go->GetComponent<Canvas>(); canvas && canvas->isRootCanvas()) {
        // The root canvas ends the recursion: its rect comes from the screen, and its own anchors,
        // size and scale are not used.
        local = canvas->CanvasRectFor(GetCanvasScreen());
        placement = Placement{};
        return;
    }
    Rect parentLocal{};
    Placement parentPlacement{};
    const Transform* parentTransform = go->transform().parent();
    if (const RectTransform* parent = parentTransform ? parentTransform->gameObject()->GetComponent<RectTransform>() : nullptr)
        Compute(*parent, parentLocal, parentPlacement);

    Vector2 parentSize = parentLocal.size();
    // With a parent 800 wide, anchors 0 and 1 and sizeDelta -20, the width is 780; with equal
    // anchors it is sizeDelta itself.
    Vector2 size = parentSize * (rt.anchorMax - rt.anchorMin) + rt.sizeDelta;
    Vector2 anchorPoint = parentLocal.min() + parentSize * glm::mix(rt.anchorMin, rt.anchorMax, rt.pivot);
    // Puts the pivot at the origin: width 200 and pivot 0.25 span -50 to 150. Scaling about the
    // origin is then scaling about the pivot.
    local = Rect{-rt.pivot.x * size.x, -rt.pivot.y * size.y, size.x, size.y};

    const Vector3& s = go->transform().localScale;
    placement = parentPlacement.Then(Placement{{s.x, s.y}, anchorPoint + rt.anchoredPosition});
}

}  // namespace

// Stops at the root canvas, as Compute does, even if that object has a parent in the scene.
RectTransform* RectTransform::parentRect() const {
    const GameObject* go = gameObject();
    if (!go || IsRootCanvasObject(go))
        return nullptr;
    const Transform* parent = go->transform().parent();
    return parent ? parent->gameObject()->GetComponent<RectTransform>() : nullptr;
}

// The walk goes on past the first canvas found, so the topmost one wins over nested ones.
Canvas* RectTransform::rootCanvas() const {
    Canvas* found = nullptr;
    for (const Transform* t = &gameObject()->transform(); t; t = t->parent()) {
        if (Canvas* c = t->gameObject()->GetComponent<Canvas>())
            found = c;
    }
    return found;
}

Rect RectTransform::rect() const {
    Rect local;
    Placement placement;
    Compute(*this, local, placement);
    return local;
}

Placement RectTransform::placement() const {
    Rect local;
    Placement placement;
    Compute(*this, local, placement);
    return placement;
}

Rect RectTransform::canvasRect() const {
    Rect local;
    Placement placement;
    Compute(*this, local, placement);
    return placement.Apply(local);
}

bool RectTransform::ScreenToLocal(const Vector2& pixel, Vector2& local) const {
    const Canvas* canvas = rootCanvas();
    Vector2 p;
    if (!canvas || !canvas->ScreenToCanvas(pixel, GetCanvasScreen(), p))
        return false;
    Placement pl = placement();
    // A scale near zero cannot be inverted; `local` is then left unwritten.
    if (std::abs(pl.scale.x) < 1e-9f || std::abs(pl.scale.y) < 1e-9f)
        return false;
    local = (p - pl.offset) / pl.scale;
    return true;
}

bool RectTransform::CenterOnScreen(Vector2& pixel) const {
    const Canvas* canvas = rootCanvas();
    return canvas && canvas->CanvasToScreen(canvasRect().center(), GetCanvasScreen(), pixel);
}

// The size must be set first, because the position uses it: offsets 10 and -30 with pivot 0.5 give
// size -40 and position -10.
void RectTransform::SetOffsets(const Vector2& min, const Vector2& max) {
    sizeDelta = max - min;
    anchoredPosition = min + sizeDelta * pivot;
}

void RectTransform::Stretch(float left, float bottom, float right, float top) {
    anchorMin = {0, 0};
    anchorMax = {1, 1};
    // Right and top offsets are measured from the upper-right anchor, so inward margins become
    // negative.
    SetOffsets({left, bottom}, {-right, -top});
}

void RectTransform::Place(const Vector2& anchor, const Vector2& size, const Vector2& position) {
    anchorMin = anchorMax = pivot = anchor;
    sizeDelta = size;
    anchoredPosition = position;
}

void RectTransform::SetSizeWithCurrentAnchors(int axis, float size) {
    Rect parentLocal{};
    if (const RectTransform* parent = parentRect())
        parentLocal = parent->rect();
    float parentSize = axis == 0 ? parentLocal.width : parentLocal.height;
    // Removes the part the anchors already span: size 500 in a parent of 800 with anchors 0.25 and
    // 0.75 stores 100.
    sizeDelta[axis] = size - parentSize * (anchorMax[axis] - anchorMin[axis]);
}

}  // namespace ew::ui
