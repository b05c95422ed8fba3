// The rectangle of an interface element relative to its parent's rectangle: anchors (fractions
// of the parent rect), a pivot (fraction of its own rect), the pivot's offset from the anchor
// point and the size beyond the anchors' span. The object's Transform contributes only its x/y
// scale, applied about the pivot (how buttons are made three times bigger, and how scale
// effects animate).
//
// The element's own space has its origin at the pivot; `rect()` is in that space. Positions are
// computed when asked for, from the parent chain up to the canvas, so they are always current.
#pragma once

#include "engine/scene/Component.h"
#include "engine/ui/UiTypes.h"

namespace ew::ui {

class Canvas;

class RectTransform : public Component {
public:
    Vector2 anchorMin{0.5f, 0.5f};
    Vector2 anchorMax{0.5f, 0.5f};
    Vector2 pivot{0.5f, 0.5f};
    Vector2 anchoredPosition{0, 0};
    Vector2 sizeDelta{100, 100};

    // The rectangle in the element's own space (origin at the pivot, unscaled).
    Rect rect() const;
    // The rectangle in the space of its canvas (scales applied).
    Rect canvasRect() const;
    // Maps the element's own space into the canvas's space.
    Placement placement() const;

    // A window pixel in the element's own space (through its canvas); false when the canvas
    // cannot see that pixel (a world-space canvas edge-on or behind the camera).
    bool ScreenToLocal(const Vector2& pixel, Vector2& local) const;
    // The element's centre in window pixels.
    bool CenterOnScreen(Vector2& pixel) const;

    // The parent element, or nullptr at a canvas root or outside any canvas.
    RectTransform* parentRect() const;
    // The nearest canvas at or above this element whose object has no canvas above it.
    Canvas* rootCanvas() const;

    // Offsets of the lower-left and upper-right corners from their anchors.
    Vector2 offsetMin() const { return anchoredPosition - sizeDelta * pivot; }
    Vector2 offsetMax() const { return anchoredPosition + sizeDelta * (Vector2(1, 1) - pivot); }
    void SetOffsets(const Vector2& min, const Vector2& max);

    // Fills the parent rect, less the given margins.
    void Stretch(float left = 0, float bottom = 0, float right = 0, float top = 0);
    // Anchors and pivot at one point of the parent (0..1 each), with this size and offset.
    void Place(const Vector2& anchor, const Vector2& size, const Vector2& position = {0, 0});
    // Size along one axis (0 x, 1 y) keeping the anchors.
    void SetSizeWithCurrentAnchors(int axis, float size);

private:
    Rect ParentLocalRect(Placement* parentPlacement) const;
};

}  // namespace ew::ui
