// Scroll views: the content's position against the viewport, clamped to its edges.
#include "engine/ui/ScrollRect.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/GameObject.h"
#include "engine/ui/Layout.h"
#include "engine/ui/RectTransform.h"

namespace ew::ui {
namespace {

// `canvasRect` in the own space of `space`.
Rect InSpaceOf(const RectTransform& space, const Rect& canvasRect) {
    // Inverts the placement of `space`, so neither of its scales may be zero.
    Placement p = space.placement();
    Vector2 a = (canvasRect.min() - p.offset) / p.scale;
    Vector2 b = (canvasRect.max() - p.offset) / p.scale;
    return Rect::FromMinMax(a, b);
}

// Rebuilds from the topmost object, so that the positions measured next reflect current sizes.
// This covers the whole tree on each call.
void EnsureLayout(const RectTransform* rt) {
    if (!rt)
        return;
    Transform* root = &rt->gameObject()->transform();
    while (root->parent())
        root = root->parent();
    RebuildLayout(*root->gameObject());
}

}  // namespace

void ScrollRect::SetContent(RectTransform* content) {
    content_ = content ? content->handle<RectTransform>() : Handle<RectTransform>();
}
RectTransform* ScrollRect::content() const {
    return content_.Get();
}

void ScrollRect::SetViewport(RectTransform* viewport) {
    viewport_ = viewport ? viewport->handle<RectTransform>() : Handle<RectTransform>();
}
RectTransform* ScrollRect::viewport() const {
    // Falls back to this object's own rect when no viewport is set.
    if (RectTransform* v = viewport_.Get())
        return v;
    return GetComponent<RectTransform>();
}

// Gives the share of the hidden length that lies below (or left of) the view. A view from -100 to
// 100 over content from -500 to 100 hides 400, and (-100 + 500) / 400 = 1, the top. The result can
// leave 0..1 while the content is past an edge; Clamp relies on that.
float ScrollRect::GetAxis(int axis) const {
    const RectTransform* c = content();
    const RectTransform* v = viewport();
    if (!c || !v)
        return 0;
    Rect view = v->rect();
    Rect box = InSpaceOf(*v, c->canvasRect());
    float hidden = box.size()[axis] - view.size()[axis];
    // Nothing is hidden, so there is no ratio to take: the answer is 1 if the content's low edge
    // hangs below the view's, otherwise 0.
    if (hidden <= 0)
        return view.min()[axis] > box.min()[axis] + 1e-3f ? 1.0f : 0.0f;
    return (view.min()[axis] - box.min()[axis]) / hidden;
}

// The inverse of GetAxis: finds where the content's low edge belongs and shifts the content by the
// difference. With a view starting at -100 and 400 hidden, 0.25 puts that edge at -200.
void ScrollRect::SetAxis(int axis, float value) {
    RectTransform* c = content();
    const RectTransform* v = viewport();
    if (!c || !v)
        return;
    Rect view = v->rect();
    Rect box = InSpaceOf(*v, c->canvasRect());
    float hidden = box.size()[axis] - view.size()[axis];
    // content smaller than the view rests at its top (or left) edge
    float target = hidden > 0 ? view.min()[axis] - std::clamp(value, 0.0f, 1.0f) * hidden
                              : (axis == 1 ? view.max()[axis] - box.size()[axis] : view.min()[axis]);
    float delta = target - box.min()[axis];
    // the content's anchored position lives in its parent's space
    float viewScale = v->placement().scale[axis];
    const RectTransform* parent = c->parentRect();
    float parentScale = parent ? parent->placement().scale[axis] : 1.0f;
    if (std::abs(parentScale) < 1e-9f)
        return;
    // `delta` is in viewport units: the viewport's scale takes it to canvas units, and dividing by
    // the parent's scale takes it to the parent's. A delta of 10 at scales 2 and 1 moves the
    // content 20.
    c->anchoredPosition[axis] += delta * viewScale / parentScale;
}

Vector2 ScrollRect::normalizedPosition() const {
    EnsureLayout(content());
    return {GetAxis(0), GetAxis(1)};
}

// Skips axes whose scrolling is off, and notifies once for both axes, only if the measured
// position changed.
void ScrollRect::SetNormalizedPosition(const Vector2& p) {
    EnsureLayout(content());
    Vector2 before{GetAxis(0), GetAxis(1)};
    if (horizontal)
        SetAxis(0, p.x);
    if (vertical)
        SetAxis(1, p.y);
    Vector2 after{GetAxis(0), GetAxis(1)};
    if (after != before)
        onValueChanged.Invoke(after);
}

// Unlike SetNormalizedPosition, this moves the axis even when `vertical` is false; the horizontal
// setter likewise ignores its flag.
void ScrollRect::SetVerticalNormalizedPosition(float v) {
    EnsureLayout(content());
    Vector2 before{GetAxis(0), GetAxis(1)};
    SetAxis(1, v);
    Vector2 after{GetAxis(0), GetAxis(1)};
    if (after != before)
        onValueChanged.Invoke(after);
}

void ScrollRect::SetHorizontalNormalizedPosition(float h) {
    EnsureLayout(content());
    Vector2 before{GetAxis(0), GetAxis(1)};
    SetAxis(0, h);
    Vector2 after{GetAxis(0), GetAxis(1)};
    if (after != before)
        onValueChanged.Invoke(after);
}

// Writes back the limited position on each enabled axis. Content smaller than the view goes to its
// resting edge whatever value was read.
void ScrollRect::Clamp() {
    RectTransform* c = content();
    const RectTransform* v = viewport();
    if (!c || !v)
        return;
    for (int axis = 0; axis < 2; ++axis) {
        if ((axis == 0 && !horizontal) || (axis == 1 && !vertical))
            continue;
        SetAxis(axis, std::clamp(GetAxis(axis), 0.0f, 1.0f));
    }
}

void ScrollRect::ScrollBy(const Vector2& delta) {
    RectTransform* c = content();
    const RectTransform* v = viewport();
    if (!c || !v)
        return;
    EnsureLayout(c);
    Vector2 before{GetAxis(0), GetAxis(1)};
    const RectTransform* parent = c->parentRect();
    Vector2 viewScale = v->placement().scale;
    Vector2 parentScale = parent ? parent->placement().scale : Vector2(1, 1);
    if (horizontal)
        c->anchoredPosition.x += delta.x * viewScale.x / parentScale.x;
    if (vertical)
        c->anchoredPosition.y += delta.y * viewScale.y / parentScale.y;
    // Runs before the second measurement, so pushing against an edge that holds the content
    // reports no change.
    Clamp();
    Vector2 after{GetAxis(0), GetAxis(1)};
    if (after != before)
        onValueChanged.Invoke(after);
}

void ScrollRect::OnDrag(PointerEvent& e) {
    const RectTransform* v = viewport();
    Vector2 now, before;
    // Converting both ends of the movement makes the distance follow the canvas mapping and the
    // viewport's scale.
    if (!v || !v->ScreenToLocal(e.position, now) || !v->ScreenToLocal(e.position - e.delta, before))
        return;
    ScrollBy(now - before);
}

void ScrollRect::OnScroll(PointerEvent& e) {
    Vector2 steps = e.scrollDelta;
    // Lets an ordinary wheel drive a horizontal-only view: a step of y = -1 becomes x = 1, and the
    // content moves left by `scrollSensitivity`.
    if (!vertical && horizontal && steps.x == 0)
        steps.x = -steps.y;
    // a wheel turned away from the player shows what lies above, so the content moves down
    ScrollBy(Vector2(-steps.x, -steps.y) * scrollSensitivity);
}

}  // namespace ew::ui
