// The event system turns pointer, touch, key and text input into widget events. One per scene;
// the window runner feeds it every window event (HandleWindowEvent), and tests and scripts call
// the pointer and key functions directly in window pixels.
//
// Hit testing goes through the canvases in reverse draw order, so the topmost element under the
// pointer wins; inactive elements, elements of groups that do not block raycasts, and parts
// clipped away by a mask are skipped. The press goes to the nearest handler at or above the
// element hit; the click fires on release over the same handler; moving the pointer more than
// `dragThreshold` pixels starts a drag, and a drag taken by another handler (a scroll view)
// cancels the press.
//
// Pressing a widget that can hold the keyboard focus (an input field) gives it the focus;
// pressing anything else takes it away. Key and text events go to the focused widget.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"
#include "engine/ui/EventTarget.h"

namespace ew {
struct WindowEvent;
class Scene;
}  // namespace ew

namespace ew::ui {

class Canvas;

struct RaycastHit {
    GameObject* object = nullptr;
    Canvas* canvas = nullptr;
};

// Every element under a window pixel, topmost first.
std::vector<RaycastHit> RaycastAll(const Scene& scene, const Vector2& pixel);

class EventSystem : public Component {
public:
    // The event system of the current scene (the most recently enabled one).
    static EventSystem* current();

    float dragThreshold = 10;  // window pixels

    // Pointer input in window pixels. Each returns true when the interface took the event
    // (the pointer is over an element, or a press that began on one is still held).
    bool PointerDown(const Vector2& pixel, int pointerId = -1, int button = 0);
    bool PointerMove(const Vector2& pixel, int pointerId = -1);
    bool PointerUp(const Vector2& pixel, int pointerId = -1, int button = 0);
    bool Scroll(const Vector2& pixel, const Vector2& steps);
    bool KeyDown(const std::string& key);
    bool TextInput(const std::string& utf8);
    // Translates a window event; also follows the window's size.
    bool HandleWindowEvent(const WindowEvent& event);

    GameObject* selectedObject() const;
    void SetSelectedGameObject(GameObject* object);
    // An input field has the keyboard focus: the player is typing.
    bool IsTyping() const;
    // The pointer is over an element, or holds a press that began on one.
    bool IsPointerOverUI(int pointerId = -1) const;
    // Told when the keyboard focus moves onto or off a text field, so the window can start or
    // stop its text input (and show a touch keyboard).
    std::function<void(bool)> onTextInputWanted;

    // Scripted input: a tap at the centre of the active object of this name. False (with a
    // warning) when there is no such object or something else lies on top of it there.
    bool ClickObject(std::string_view name);

    void OnEnable() override;
    void OnDisable() override;
    void Update() override { NotifyTextInputState(); }

private:
    struct PointerState {
        Vector2 position{0, 0};
        Vector2 pressPosition{0, 0};
        bool down = false;
        bool dragging = false;
        bool eligibleForClick = false;
        bool overUi = false;
        Handle<Component> press;
        Handle<Component> drag;
        Handle<Component> hover;
    };

    PointerEvent MakeEvent(const PointerState& s, int pointerId, int button, GameObject* hit) const;
    void NotifyTextInputState();

    std::map<int, PointerState> pointers_;
    Handle<Component> selected_;
    bool textInputWanted_ = false;
    Vector2 lastMouse_{0, 0};
};

// The nearest enabled component at or above `object` that handles any of `caps`.
Component* FindEventHandler(GameObject* object, unsigned caps);

}  // namespace ew::ui
