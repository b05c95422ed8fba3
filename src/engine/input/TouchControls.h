// On-screen touch controls: interface components that turn fingers (or the mouse, with --touch)
// into the same named input the keyboard gives.
//
// - TouchStick: a virtual stick. The finger's place within `radius` of the stick's centre sets
//   two virtual axes ("Horizontal", "Vertical"), -1..1 each, right and up positive; letting go
//   sets both back to 0.
// - TouchLookPad: a look area. Dragging over it moves the view like the mouse ("Mouse X",
//   "Mouse Y"), so look sensitivity applies to both alike.
// - TouchButton: held while a finger is on it: the named button goes down on the first finger
//   and up when the last one leaves (wherever it is let go, as a hardware button would be).
// - TouchToggleButton: each tap switches the named toggle (Input::SetToggle), which code can
//   also set; a change reads as the button going down or up, and the widget shows the state.
//
// Each component needs a RectTransform (it is an interface element); the look comes from the
// Image on the same object, whose colour the component sets from its state. The stick moves an
// optional knob element. A component that is disabled or hidden while held lets go first.
// The layout is the game's (src/app/scene/TouchControls.h); these only hold the behaviour.
#pragma once

#include <set>
#include <string>
#include <string_view>

#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"
#include "engine/ui/EventTarget.h"

namespace ew::ui {
class Graphic;
class RectTransform;
}  // namespace ew::ui

namespace ew {

// The state colours of a touch control's own Image.
struct TouchColors {
    Vector4 normal{1, 1, 1, 0.35f};
    Vector4 active{1, 1, 1, 0.7f};  // pressed, held or on
};

class TouchStick : public Component, public ui::EventTarget {
public:
    std::string horizontalAxis = "Horizontal";
    std::string verticalAxis = "Vertical";
    float radius = 80;  // canvas units from the centre to full deflection
    Handle<ui::RectTransform> knob;
    TouchColors colors;

    Vector2 value() const { return value_; }
    bool held() const { return pointer_ != kNoPointer; }

    unsigned eventCaps() const override { return ui::kPointerDown | ui::kPointerUp | ui::kDrag; }
    void OnPointerDown(ui::PointerEvent& e) override;
    void OnDrag(ui::PointerEvent& e) override;
    void OnPointerUp(ui::PointerEvent& e) override;
    void OnDisable() override;
    void Update() override;

private:
    static constexpr int kNoPointer = -1000;
    void Follow(const Vector2& pixel);
    void Set(const Vector2& v);
    int pointer_ = kNoPointer;
    Vector2 value_{0, 0};
};

class TouchLookPad : public Component, public ui::EventTarget {
public:
    // Mouse pixels per window pixel of finger motion.
    float pixelScale = 1;

    unsigned eventCaps() const override { return ui::kPointerDown | ui::kPointerUp | ui::kDrag; }
    void OnBeginDrag(ui::PointerEvent& e) override;
    void OnDrag(ui::PointerEvent& e) override;
};

class TouchButton : public Component, public ui::EventTarget {
public:
    std::string buttonName;  // "Jump", "Dig" ...
    TouchColors colors;

    bool pressed() const { return !fingers_.empty(); }

    unsigned eventCaps() const override { return ui::kPointerDown | ui::kPointerUp; }
    void OnPointerDown(ui::PointerEvent& e) override;
    void OnPointerUp(ui::PointerEvent& e) override;
    void OnDisable() override;
    void Update() override;

private:
    std::set<int> fingers_;
};

class TouchToggleButton : public Component, public ui::EventTarget {
public:
    std::string toggleName;  // "Fly"
    TouchColors colors;

    bool isOn() const;

    unsigned eventCaps() const override { return ui::kPointerDown | ui::kPointerUp; }
    void OnPointerDown(ui::PointerEvent& e) override;
    void Update() override;
};

// True while an enabled on-screen button of that name is held by a finger.
bool IsTouchButtonPressed(std::string_view buttonName);

// True when the device has a touch screen (SDL reports one); false in headless runs.
bool DeviceHasTouchScreen();

}  // namespace ew
