// Push buttons.
#include "engine/ui/Button.h"

#include "engine/ui/Style.h"

namespace ew::ui {

void Button::Press() {
    if (IsInteractable())
        onClick.Invoke();
}

void Button::OnPointerClick(PointerEvent& e) {
    // Other pointer buttons are ignored; going through Press applies the same interactable check
    // as a press from code.
    if (e.button == 0)
        Press();
}

void Button::EmitDraw(DrawContext& ctx) const {
    if (!DrawsOwnLook())
        return;
    DrawCommand c;
    c.op = DrawOp::FillRect;
    c.rect = ctx.rect;
    c.color = style().button * CurrentTint();
    // The rect is used as given, but the style's rounding still needs the context's scale.
    c.rounding = style().rounding * ctx.scale;
    ctx.Add(std::move(c));
}

}  // namespace ew::ui
