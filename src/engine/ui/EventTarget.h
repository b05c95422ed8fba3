// Pointer and keyboard events as the event system delivers them, and the interface of
// components that react to them. An event goes to the nearest object, from the one under the
// pointer up through its parents, that has an enabled component handling that kind of event:
// a press on a button's label reaches the button; a drag on that button inside a scroll view
// reaches the scroll view, which then takes the press away from the button.
#pragma once

#include <string>

#include "engine/math/MathUtil.h"

namespace ew {
class GameObject;
}

namespace ew::ui {

struct PointerEvent {
    int pointerId = -1;      // -1 the mouse, -2 scripted input, 0.. touch fingers
    int button = 0;          // 0 left
    Vector2 position{0, 0};  // window pixels
    Vector2 delta{0, 0};     // since the last event of this pointer
    Vector2 pressPosition{0, 0};
    Vector2 scrollDelta{0, 0};        // wheel steps, y positive away from the player
    GameObject* hitObject = nullptr;  // topmost element under the pointer
};

enum EventCaps : unsigned {
    kPointerDown = 1u << 0,
    kPointerUp = 1u << 1,
    kPointerClick = 1u << 2,
    kDrag = 1u << 3,
    kScroll = 1u << 4,
    kHover = 1u << 5,
    kSelect = 1u << 6,  // can hold the keyboard focus
};

class EventTarget {
public:
    virtual ~EventTarget() = default;
    virtual unsigned eventCaps() const = 0;

    virtual void OnPointerDown(PointerEvent&) {}
    virtual void OnPointerUp(PointerEvent&) {}
    virtual void OnPointerClick(PointerEvent&) {}
    virtual void OnBeginDrag(PointerEvent&) {}
    virtual void OnDrag(PointerEvent&) {}
    virtual void OnEndDrag(PointerEvent&) {}
    virtual void OnScroll(PointerEvent&) {}
    virtual void OnPointerEnter() {}
    virtual void OnPointerExit() {}
    virtual void OnSelect() {}
    virtual void OnDeselect() {}
    // True when the key or text was used.
    virtual bool OnKeyDown(const std::string& /*key*/) { return false; }
    virtual bool OnTextInput(const std::string& /*text*/) { return false; }
};

}  // namespace ew::ui
