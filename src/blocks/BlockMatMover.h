// Shifts a block model's texture so that a model made for the atlas's first strip shows the
// strip of its kind: XPos counts six-tile strips across (a tenth of the atlas each), YPos rows
// down. The shift is set at creation; the template that builds the model sets the fields and
// calls Apply at once, so a copy rendered in the same frame (a menu icon) already shows it.
#pragma once

#include <cstdint>

#include "engine/math/MathUtil.h"
#include "engine/scene/Component.h"

namespace ew {

class MeshRenderer;

class BlockMatMover : public Component {
public:
    MeshRenderer* renderer = nullptr;  // the model's renderer; null: the one on this object
    std::int32_t XPos = 0;
    std::int32_t YPos = 0;

    // The offset for a strip: (XPos x 0.1, YPos x -1/60).
    static Vector2 Offset(std::int32_t xPos, std::int32_t yPos);
    void Apply();
    void Start() override { Apply(); }
};

}  // namespace ew
