// Text in the 3-D world (name plates, signs): ASCII in the renderer's built-in stroke font, Chinese
// and other characters in blocky glyphs from the CJK font (fonts-wqy-microhei). `characterSize`
// is the height of one line in world units.
#pragma once

#include <cstdint>
#include <string>

#include "engine/math/MathUtil.h"
#include "engine/scene/Component.h"

namespace ew {

enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};
const char* TextAnchorName(TextAnchor anchor);

class TextMesh : public Component {
public:
    std::string text;
    float characterSize = 0.25f;
    Vector4 color{1, 1, 1, 1};
    TextAnchor anchor = TextAnchor::MiddleCenter;
    bool faceCamera = false;  // turn towards the drawing camera
};

}  // namespace ew
