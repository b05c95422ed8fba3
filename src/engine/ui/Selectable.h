// The base of the widgets a player operates (buttons, toggles, sliders, input fields): whether it
// can be used, and the tint its look gets while pointed at, pressed or disabled.
//
// A widget that cannot be used still catches the pointer (it is visibly there), so a press on a
// disabled button does nothing rather than reaching what lies behind it.
#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"
#include "engine/ui/DrawList.h"
#include "engine/ui/EventTarget.h"

namespace ew::ui {

class Graphic;
class RectTransform;

struct ColorBlock {
    Vector4 normalColor{1, 1, 1, 1};
    Vector4 highlightedColor{0.92f, 0.92f, 0.92f, 1};
    Vector4 pressedColor{0.72f, 0.72f, 0.72f, 1};
    Vector4 disabledColor{0.70f, 0.70f, 0.70f, 0.5f};
};

class Selectable : public Component, public EventTarget, public Drawable {
public:
    bool interactable = true;
    ColorBlock colors;

    // The graphic that shows this widget's state; by default a graphic on the same object.
    void SetTargetGraphic(Graphic* graphic);
    Graphic* targetGraphic() const;

    bool IsInteractable() const;
    bool hovered() const { return hovered_; }
    bool pressed() const { return pressed_; }
    Vector4 CurrentTint() const;
    RectTransform* rectTransform() const;

    unsigned eventCaps() const override { return kPointerDown | kPointerUp | kHover; }
    void OnPointerDown(PointerEvent& e) override;
    void OnPointerUp(PointerEvent& e) override;
    void OnPointerEnter() override { hovered_ = true; }
    void OnPointerExit() override { hovered_ = false; }
    void OnDisable() override;
    void EmitDraw(DrawContext&) const override {}

protected:
    // True when no graphic of its own draws the widget, so it draws the toolkit's look.
    bool DrawsOwnLook() const;

private:
    Handle<Graphic> targetGraphic_;
    bool hovered_ = false;
    bool pressed_ = false;
};

}  // namespace ew::ui
