/*
 * Converts single pixels between bytes and 0..1 floats and turns the picture upside down in place.
 * Coordinates are not checked, so callers must keep them inside the picture.
 */
#include "engine/render/Image.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace ew {

Vector4 Image::Color(int x, int y) const {
    const std::uint8_t* p = At(x, y);
    return Vector4(p[0], p[1], p[2], p[3]) / 255.0f;
}

void Image::SetColor(int x, int y, const Vector4& c) {
    std::uint8_t* p = At(x, y);
    for (int i = 0; i < 4; ++i) {
        // Clamping comes before the cast so that out-of-range colours cannot wrap around; 0.5
        // becomes 127.5 and rounds to 128.
        p[i] = static_cast<std::uint8_t>(std::lround(std::clamp(c[i], 0.0f, 1.0f) * 255.0f));
    }
}

void Image::FlipVertically() {
    std::size_t row = static_cast<std::size_t>(width) * 4;
    // Stops at half height, or the rows would be swapped back; with 5 rows the middle one stays
    // put.
    for (int y = 0; y < height / 2; ++y) {
        std::swap_ranges(pixels.begin() + static_cast<std::ptrdiff_t>(y * row),
                         pixels.begin() + static_cast<std::ptrdiff_t>((y + 1) * row),
                         pixels.begin() + static_cast<std::ptrdiff_t>((height - 1 - y) * row));
    }
}

}  // namespace ew
