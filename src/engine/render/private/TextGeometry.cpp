#include "engine/render/private/TextGeometry.h"

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#include <stb/stb_easy_font.h>
#pragma GCC diagnostic pop

#include <algorithm>
#include <cstring>

#include "engine/core/Utf8.h"

namespace ew {

std::vector<Vector3> BuildTextQuads(const std::string& text, float characterSize, TextAnchor anchor) {
    std::vector<Vector3> out;
    if (text.empty()) return out;
    // the font's own units: lines 12 apart, y growing downwards. It has glyphs for printable ASCII
    // only and indexes its table with any other byte, so every other character becomes one '?'.
    std::string copy;
    copy.reserve(text.size());
    for (char32_t c : utf8::Decode(text))
        copy += c == U'\n' || (c >= 0x20 && c < 0x7F) ? static_cast<char>(c) : '?';
    std::vector<char> buffer(std::max<std::size_t>(copy.size() * 270 * 4, 4096));
    unsigned char white[4] = {255, 255, 255, 255};
    int quads = stb_easy_font_print(0, 0, copy.data(), white, buffer.data(), static_cast<int>(buffer.size()));
    float w = static_cast<float>(stb_easy_font_width(copy.data()));
    float h = static_cast<float>(stb_easy_font_height(copy.data()));
    int column = static_cast<int>(anchor) % 3;
    int row = static_cast<int>(anchor) / 3;
    float ox = column == 0 ? 0 : column == 1 ? -w * 0.5f : -w;
    float oy = row == 0 ? 0 : row == 1 ? -h * 0.5f : -h;
    float scale = characterSize / 12.0f;
    out.reserve(static_cast<std::size_t>(quads) * 4);
    for (int q = 0; q < quads * 4; ++q) {
        float v[3];
        std::memcpy(v, buffer.data() + static_cast<std::size_t>(q) * 16, sizeof v);
        out.emplace_back((v[0] + ox) * scale, -(v[1] + oy) * scale, 0.0f);
    }
    return out;
}

}  // namespace ew
