// Turns a TextMesh's text into coloured quads in the object's local space with the built-in
// ASCII stroke font (stb_easy_font): x to the right, y up, one line `characterSize` high.
#pragma once

#include <string>
#include <vector>

#include "engine/math/MathUtil.h"
#include "engine/render/TextMesh.h"

namespace ew {

// Four corners per quad, in drawing order.
std::vector<Vector3> BuildTextQuads(const std::string& text, float characterSize, TextAnchor anchor);

}  // namespace ew
