// A scroll view: a viewport that shows part of a larger content element, moved by dragging and
// by the mouse wheel and clamped to the content's edges. The normalised position runs from 0 to
// 1 on each axis: vertical 1 is the top of the content and 0 its bottom (the chat scrolls to 0
// to show its newest line); horizontal 0 is the left edge.
//
// The viewport clips what it shows (it carries a RectMask) and catches the pointer.
#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"
#include "engine/ui/DrawList.h"
#include "engine/ui/Event.h"
#include "engine/ui/EventTarget.h"

namespace ew::ui {

class RectTransform;

class ScrollRect : public Component, public EventTarget {
public:
    bool horizontal = false;
    bool vertical = true;
    float scrollSensitivity = 40;  // canvas units per wheel step
    Event<Vector2> onValueChanged;

    void SetContent(RectTransform* content);
    RectTransform* content() const;
    void SetViewport(RectTransform* viewport);  // nullptr: the scroll view's own rect
    RectTransform* viewport() const;

    Vector2 normalizedPosition() const;
    void SetNormalizedPosition(const Vector2& p);
    float verticalNormalizedPosition() const { return normalizedPosition().y; }
    void SetVerticalNormalizedPosition(float v);
    float horizontalNormalizedPosition() const { return normalizedPosition().x; }
    void SetHorizontalNormalizedPosition(float h);
    // Moves the content by a distance in canvas units (y up), clamped to its edges.
    void ScrollBy(const Vector2& delta);

    unsigned eventCaps() const override { return kDrag | kScroll; }
    void OnDrag(PointerEvent& e) override;
    void OnScroll(PointerEvent& e) override;

private:
    void SetAxis(int axis, float value);
    float GetAxis(int axis) const;
    void Clamp();

    Handle<RectTransform> content_;
    Handle<RectTransform> viewport_;
};

// Clips the drawing of its object and of everything below it to its rect, and keeps the
// pointer from reaching the parts of its children outside it.
class RectMask : public Component {};

}  // namespace ew::ui
