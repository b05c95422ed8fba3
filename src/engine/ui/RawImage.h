// A texture shown as it is: the menu's rendered block and dragon pictures, a camera portrait.
// `uvRect` picks part of it (0..1, origin at the texture's first row); render textures are
// flipped automatically because cameras write them bottom row first.
#pragma once

#include <memory>

#include "engine/ui/Graphic.h"

namespace ew {
class Texture2D;
}

namespace ew::ui {

class RawImage : public Graphic {
public:
    std::shared_ptr<Texture2D> texture;
    Rect uvRect{0, 0, 1, 1};

    void EmitDraw(DrawContext& ctx) const override;
};

}  // namespace ew::ui
