/*
 * Pixel access, colour arithmetic and the two seeded sources used by the tile painters. TileCanvas
 * maps tile coordinates to the atlas by adding its offset, and its writes all pass through Set.
 * TileRng depends on call order, while TileNoise depends only on seed, period and position.
 */
#include "blocks/art/TileCanvas.h"

#include <algorithm>
#include <cmath>

namespace ew::art {

Rgb Hex(std::uint32_t rgb) {
    return Rgb(static_cast<float>((rgb >> 16) & 0xFF), static_cast<float>((rgb >> 8) & 0xFF), static_cast<float>(rgb & 0xFF)) /
           255.0f;
}

Rgb Shade(const Rgb& c, float factor) {
    // Lightening moves towards white as well as scaling, so black gets lighter too: 0.5 at factor
    // 1.2 becomes 0.5 + 0.06 + 0.04 = 0.6.
    if (factor >= 1) return glm::min(Rgb(1), c + (Rgb(1) - c) * (factor - 1) * 0.6f + c * (factor - 1) * 0.4f);
    return c * factor;
}

Rgb Mix(const Rgb& a, const Rgb& b, float t) { return a + (b - a) * t; }

std::uint32_t TileRng::Next() {
    // splitmix64, folded to 32 bits
    std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return static_cast<std::uint32_t>((z ^ (z >> 31)) >> 16);
}

float TileRng::Float() { return static_cast<float>(Next() & 0xFFFFFF) / static_cast<float>(0xFFFFFF); }
float TileRng::Range(float a, float b) { return a + (b - a) * Float(); }
// The upper bound is excluded, and an empty range returns a without advancing the generator.
int TileRng::Int(int a, int b) { return b <= a ? a : a + static_cast<int>(Next() % static_cast<std::uint32_t>(b - a)); }

TileNoise::TileNoise(std::uint64_t seed, int period) : seed_(seed), period_(std::max(1, period)) {}

float TileNoise::Lattice(int x, int y) const {
    // Adding the period before the second remainder handles negatives: with period 4, -1 becomes 3
    // and 4 becomes 0, so opposite edges share values.
    x = ((x % period_) + period_) % period_;
    y = ((y % period_) + period_) % period_;
    std::uint64_t h = seed_ ^ (static_cast<std::uint64_t>(x) * 0x8DA6B343ull) ^ (static_cast<std::uint64_t>(y) * 0xD8163841ull);
    h = (h ^ (h >> 29)) * 0xBF58476D1CE4E5B9ull;
    h ^= h >> 32;
    return static_cast<float>(h & 0xFFFF) / 65535.0f;
}

float TileNoise::At(float x, float y) const {
    // the lattice spans the tile `period_` times: one cell is 16 / period pixels
    float cell = static_cast<float>(kTilePixels) / static_cast<float>(period_);
    float fx = x / cell, fy = y / cell;
    int ix = static_cast<int>(std::floor(fx)), iy = static_cast<int>(std::floor(fy));
    float tx = fx - static_cast<float>(ix), ty = fy - static_cast<float>(iy);
    // Smoothing flattens the slope at lattice points to hide cell borders; 0.25 becomes 0.156.
    tx = tx * tx * (3 - 2 * tx);
    ty = ty * ty * (3 - 2 * ty);
    float a = Lattice(ix, iy), b = Lattice(ix + 1, iy), c = Lattice(ix, iy + 1), d = Lattice(ix + 1, iy + 1);
    return (a + (b - a) * tx) + ((c + (d - c) * tx) - (a + (b - a) * tx)) * ty;
}

void TileCanvas::Set(int x, int y, const Rgb& c, float alpha) {
    // Dropping outside pixels keeps strokes from spilling into the neighbouring atlas tile.
    if (x < 0 || y < 0 || x >= kTilePixels || y >= kTilePixels) return;
    image_.SetColor(ox_ + x, oy_ + y, Vector4(glm::clamp(c, Rgb(0), Rgb(1)), alpha));
}

void TileCanvas::Blend(int x, int y, const Rgb& c, float amount) {
    if (x < 0 || y < 0 || x >= kTilePixels || y >= kTilePixels) return;
    Set(x, y, Mix(Get(x, y), c, std::clamp(amount, 0.0f, 1.0f)), std::max(Alpha(x, y), std::clamp(amount, 0.0f, 1.0f)));
}

Rgb TileCanvas::Get(int x, int y) const { return Rgb(image_.Color(ox_ + x, oy_ + y)); }
float TileCanvas::Alpha(int x, int y) const { return image_.Color(ox_ + x, oy_ + y).a; }

void TileCanvas::Fill(const Rgb& c, float alpha) {
    for (int y = 0; y < kTilePixels; ++y)
        for (int x = 0; x < kTilePixels; ++x) Set(x, y, c, alpha);
}

}  // namespace ew::art
