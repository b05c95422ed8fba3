// A push button. The click fires when the pointer is released over the button it went down on;
// sliding off first, or dragging the scroll view the button sits in, cancels it.
#pragma once

#include "engine/ui/Event.h"
#include "engine/ui/Selectable.h"

namespace ew::ui {

class Button : public Selectable {
public:
    Event<> onClick;

    // Presses the button from code (scripts, keyboard shortcuts) if it can be used.
    void Press();

    unsigned eventCaps() const override { return Selectable::eventCaps() | kPointerClick; }
    void OnPointerClick(PointerEvent& e) override;
    void EmitDraw(DrawContext& ctx) const override;
};

}  // namespace ew::ui
