// Lights: one directional sun (its object's +z is the direction the light travels) and point
// lights that fade to nothing at their range.
#pragma once

#include "engine/math/MathUtil.h"
#include "engine/scene/Component.h"

namespace ew {

enum class LightType { Directional, Point };
const char* LightTypeName(LightType type);

class Light : public Component {
public:
    LightType type = LightType::Directional;
    Vector4 color{1, 1, 1, 1};
    float intensity = 1;
    float range = 10;  // point lights only
};

}  // namespace ew
