// Shared widget state: usability and the tint of the widget's look.
#include "engine/ui/Selectable.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

namespace ew::ui {

// Tracks hover and press from pointer events and derives usability and tint from them on request.
// Usability also depends on the component being active and on the state of its enclosing groups,
// so it is worked out anew at each call.
void Selectable::SetTargetGraphic(Graphic* graphic) {
    targetGraphic_ = graphic ? graphic->handle<Graphic>() : Handle<Graphic>();
}

Graphic* Selectable::targetGraphic() const {
    if (Graphic* g = targetGraphic_.Get())
        return g;
    return GetComponent<Graphic>();
}

bool Selectable::IsInteractable() const {
    return interactable && isActiveAndEnabled() && GroupStateOf(gameObject()).interactable;
}

// Order sets priority: disabled beats pressed, and pressed beats hovered.
Vector4 Selectable::CurrentTint() const {
    if (!IsInteractable())
        return colors.disabledColor;
    if (pressed_)
        return colors.pressedColor;
    if (hovered_)
        return colors.highlightedColor;
    return colors.normalColor;
}

RectTransform* Selectable::rectTransform() const {
    return GetComponent<RectTransform>();
}

void Selectable::OnPointerDown(PointerEvent& e) {
    if (e.button == 0 && IsInteractable())
        pressed_ = true;
}

// Clears the press unconditionally, so a widget made unusable while held does not stay pressed.
void Selectable::OnPointerUp(PointerEvent&) {
    pressed_ = false;
}

// Without this, a widget disabled while held would come back looking pressed.
void Selectable::OnDisable() {
    pressed_ = false;
    hovered_ = false;
}

bool Selectable::DrawsOwnLook() const {
    return GetComponent<Graphic>() == nullptr;
}

}  // namespace ew::ui
