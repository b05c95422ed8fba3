// The compass's needle as the interface draws it: a slim kite across its rectangle, the point
// coloured and the tail pale, turned in the screen plane by its object's rotation (the Compass
// writes a turn about z there). The toolkit's other widgets ignore rotation, so the needle draws
// its own triangles. A turn of +z is anticlockwise on the screen, as for any y-up rectangle.
#pragma once

#include "engine/ui/Graphic.h"

namespace ew {

class CompassNeedleGraphic : public ui::Graphic {
public:
    Vector4 tailColor{0.94f, 0.95f, 0.97f, 1};
    float widthFraction = 0.28f;  // of the rectangle's width, at the needle's waist

    // The way the point shows on the screen, in draw space (y down), of unit length.
    Vector2 PointDirection() const;

    void EmitDraw(ui::DrawContext& ctx) const override;
};

}  // namespace ew
