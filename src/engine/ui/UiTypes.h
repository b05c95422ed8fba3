// Small value types shared by the interface toolkit: rectangles, the nine text anchors and the
// 2-D placement (scale and offset) that maps a widget's own space into its canvas.
//
// Canvas space is y-up with the origin at the canvas's bottom left, as the game's screens are
// laid out; screen pixels are y-down with the origin at the window's top left. Only Canvas
// converts between the two.
#pragma once

#include <algorithm>

#include "engine/math/MathUtil.h"

namespace ew::ui {

struct Rect {
    float x = 0;  // left
    float y = 0;  // bottom in canvas space, top in screen space
    float width = 0;
    float height = 0;

    Vector2 min() const { return {x, y}; }
    Vector2 max() const { return {x + width, y + height}; }
    Vector2 size() const { return {width, height}; }
    Vector2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    bool Contains(const Vector2& p) const { return p.x >= x && p.y >= y && p.x < x + width && p.y < y + height; }
    static Rect FromMinMax(const Vector2& a, const Vector2& b) {
        Vector2 lo = glm::min(a, b);
        Vector2 hi = glm::max(a, b);
        return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
    }
    Rect Intersect(const Rect& o) const {
        Vector2 lo = glm::max(min(), o.min());
        Vector2 hi = glm::max(lo, glm::min(max(), o.max()));
        return FromMinMax(lo, hi);
    }
    friend bool operator==(const Rect&, const Rect&) = default;
};

// Where text sits in its rectangle, and where a layout group puts its children.
enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight,
};
const char* TextAnchorName(TextAnchor anchor);
// 0, 0.5 or 1 across (left to right) and down (top to bottom).
inline float AnchorX(TextAnchor a) {
    return static_cast<float>(static_cast<int>(a) % 3) * 0.5f;
}
inline float AnchorY(TextAnchor a) {
    return static_cast<float>(static_cast<int>(a) / 3) * 0.5f;
}

// p' = p * scale + offset.
struct Placement {
    Vector2 scale{1, 1};
    Vector2 offset{0, 0};

    Vector2 Apply(const Vector2& p) const { return p * scale + offset; }
    Rect Apply(const Rect& r) const { return Rect::FromMinMax(Apply(r.min()), Apply(r.max())); }
    // This placement after `inner` (inner first).
    Placement Then(const Placement& inner) const { return {scale * inner.scale, Apply(inner.offset)}; }
};

}  // namespace ew::ui
