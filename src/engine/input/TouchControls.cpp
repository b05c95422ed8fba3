/*
 * Finger events update a control's own state and pass straight on to Input as a named axis, mouse
 * motion, button or toggle. Update feeds nothing to Input; it only recolours the widget from that
 * state. Buttons share one count per name, so each TouchButton must pair one Hold with one LetGo,
 * which it does by acting only when its finger set becomes non-empty or empty.
 */
#include "engine/input/TouchControls.h"

#include <algorithm>
#include <map>

#include "engine/input/Input.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

namespace ew {
namespace {

// How many on-screen buttons of each name are held (two layouts may both have a "Jump").
std::map<std::string, int, std::less<>>& HeldButtons() {
    static std::map<std::string, int, std::less<>> held;
    return held;
}

void Hold(const std::string& name) {
    // A missing name starts at 0. With two "Jump" buttons the first finger takes the count from 0
    // to 1 and presses; the second takes it from 1 to 2 silently.
    if (HeldButtons()[name]++ == 0) Input::PressButton(name);
}

void LetGo(const std::string& name) {
    auto it = HeldButtons().find(name);
    if (it == HeldButtons().end()) return;
    // Going from 2 to 1 keeps the button down. At 0 the entry must be erased, because
    // IsTouchButtonPressed tests only whether the name is present.
    if (--it->second > 0) return;
    HeldButtons().erase(it);
    Input::ReleaseButton(name);
}

void ShowState(const Component& c, const TouchColors& colors, bool active) {
    if (auto* g = c.GetComponent<ui::Graphic>()) g->color = active ? colors.active : colors.normal;
}

}  // namespace

// ---- stick ---------------------------------------------------------------------------------

void TouchStick::OnPointerDown(ui::PointerEvent& e) {
    if (held()) return;  // a second finger on the stick is ignored
    pointer_ = e.pointerId;
    Follow(e.position);
}

void TouchStick::OnDrag(ui::PointerEvent& e) {
    if (e.pointerId == pointer_) Follow(e.position);
}

void TouchStick::OnPointerUp(ui::PointerEvent& e) {
    // A second finger that OnPointerDown ignored must not recentre the stick when it lifts.
    if (e.pointerId != pointer_) return;
    pointer_ = kNoPointer;
    Set(Vector2(0));
}

void TouchStick::OnDisable() {
    if (!held()) return;
    pointer_ = kNoPointer;
    Set(Vector2(0));
}

void TouchStick::Update() { ShowState(*this, colors, held()); }

void TouchStick::Follow(const Vector2& pixel) {
    const auto* rt = GetComponent<ui::RectTransform>();
    Vector2 local;
    if (!rt || !rt->ScreenToLocal(pixel, local)) return;
    // the element's own space has its origin at the pivot: centre the stick there
    Vector2 centre = rt->rect().center();
    // With radius 80, an offset of (120, 160) gives (1.5, 2), length 2.5, which is cut back to
    // (0.6, 0.8) on the unit circle. The lower bound of 1 keeps a zero radius from dividing by
    // zero.
    Vector2 v = (local - centre) / std::max(radius, 1.0f);
    float length = glm::length(v);
    if (length > 1) v /= length;
    Set(v);
}

void TouchStick::Set(const Vector2& v) {
    value_ = v;
    Input::SetAxis(horizontalAxis, v.x);
    Input::SetAxis(verticalAxis, v.y);
    if (ui::RectTransform* k = knob.Get()) k->anchoredPosition = v * radius;
}

// ---- look pad ------------------------------------------------------------------------------

void TouchLookPad::OnBeginDrag(ui::PointerEvent& e) {
    // the motion before the drag threshold was passed counts too (OnDrag adds the last step)
    Vector2 before = e.position - e.pressPosition - e.delta;
    // Pressed at x = 100 and now at 112 with a last step of 5, this sends 7 and OnDrag the other
    // 5.
    Input::AddMouseDelta(before.x * pixelScale, before.y * pixelScale);
}

void TouchLookPad::OnDrag(ui::PointerEvent& e) { Input::AddMouseDelta(e.delta.x * pixelScale, e.delta.y * pixelScale); }

// ---- buttons -------------------------------------------------------------------------------

void TouchButton::OnPointerDown(ui::PointerEvent& e) {
    bool first = fingers_.empty();
    fingers_.insert(e.pointerId);
    if (first && !buttonName.empty()) Hold(buttonName);
}

void TouchButton::OnPointerUp(ui::PointerEvent& e) {
    // Erasing nothing means the finger did not press here, or OnDisable already dropped it; going
    // on could call LetGo a second time.
    if (!fingers_.erase(e.pointerId)) return;
    if (fingers_.empty() && !buttonName.empty()) LetGo(buttonName);
}

void TouchButton::OnDisable() {
    // LetGo without a matching Hold would take away the count of another button with the same
    // name.
    if (fingers_.empty()) return;
    fingers_.clear();
    if (!buttonName.empty()) LetGo(buttonName);
}

void TouchButton::Update() { ShowState(*this, colors, pressed()); }

bool TouchToggleButton::isOn() const { return !toggleName.empty() && Input::GetToggle(toggleName); }

void TouchToggleButton::OnPointerDown(ui::PointerEvent&) {
    // The new state is worked out from Input rather than a local copy, so a toggle that code has
    // switched still flips correctly.
    if (!toggleName.empty()) Input::SetToggle(toggleName, !isOn());
}

void TouchToggleButton::Update() { ShowState(*this, colors, isOn()); }

bool IsTouchButtonPressed(std::string_view buttonName) { return HeldButtons().count(buttonName) > 0; }

}  // namespace ew
