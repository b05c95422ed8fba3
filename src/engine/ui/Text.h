// A text label: UTF-8 text (Chinese included), its colour, size and placement in its rect.
// Labels do not catch the pointer unless asked to: a label on a button lets the press through
// to the button under it.
#pragma once

#include <string>

#include "engine/ui/Graphic.h"

namespace ew::ui {

class Text : public Graphic {
public:
    Text() { raycastTarget = false; }

    std::string text;
    int fontSize = 14;  // canvas units
    TextAnchor alignment = TextAnchor::UpperLeft;
    bool wrap = true;  // long lines wrap inside the rect; otherwise they run past it
    float lineSpacing = 1;

    void EmitDraw(DrawContext& ctx) const override;
};

}  // namespace ew::ui
