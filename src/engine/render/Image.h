// An RGBA8 picture in memory, row 0 at the top, and PNG files.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/math/MathUtil.h"

namespace ew {

struct Image {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> pixels;  // width * height * 4, rows top to bottom

    Image() = default;
    Image(int w, int h) : width(w), height(h), pixels(static_cast<std::size_t>(w) * h * 4, 0) {}

    bool empty() const { return width <= 0 || height <= 0; }
    std::uint8_t* At(int x, int y) { return &pixels[(static_cast<std::size_t>(y) * width + x) * 4]; }
    const std::uint8_t* At(int x, int y) const { return &pixels[(static_cast<std::size_t>(y) * width + x) * 4]; }
    // Colour at (x, y) as floats 0..1.
    Vector4 Color(int x, int y) const;
    void SetColor(int x, int y, const Vector4& c);
    void FlipVertically();
};

bool WritePng(const std::string& path, const Image& image);
bool ReadPng(const std::string& path, Image& out);

}  // namespace ew
