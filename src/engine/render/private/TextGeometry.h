// Turns a TextMesh's text into coloured quads in the object's local space: x to the right, y up,
// one line `characterSize` high. ASCII comes from the built-in stroke font (stb_easy_font), every
// other character (Chinese above all) from the CJK outline font, rasterised into blocky pixel
// quads of the same weight; a character that neither font has draws as '?'.
#pragma once

#include <string>
#include <vector>

#include "engine/math/MathUtil.h"
#include "engine/render/TextMesh.h"

namespace ew {

// Four corners per quad, in drawing order.
std::vector<Vector3> BuildTextQuads(const std::string& text, float characterSize, TextAnchor anchor);

}  // namespace ew
