// Drawing helpers for painting atlas tiles in code: a 16 × 16 window into the atlas picture, a
// small seeded generator, tileable value noise and colour arithmetic. Every tile is painted
// from a fixed seed, so the atlas is the same on every run.
#pragma once

#include <cstdint>

#include "engine/math/MathUtil.h"
#include "engine/render/Image.h"

namespace ew::art {

inline constexpr int kTilePixels = 16;
inline constexpr int kAtlasTiles = 60;

using Rgb = Vector3;

Rgb Hex(std::uint32_t rgb);
Rgb Shade(const Rgb& c, float factor);  // > 1 lighter, < 1 darker
Rgb Mix(const Rgb& a, const Rgb& b, float t);

class TileRng {
public:
    explicit TileRng(std::uint64_t seed) : state_(seed * 0x9E3779B97F4A7C15ull + 0x632BE59BD9B4E019ull) {}
    std::uint32_t Next();
    float Float();                // 0..1
    float Range(float a, float b);
    int Int(int a, int bExclusive);
    bool Chance(float p) { return Float() < p; }

private:
    std::uint64_t state_;
};

// Value noise over a square that wraps at `period` cells, so tiles join without seams.
class TileNoise {
public:
    TileNoise(std::uint64_t seed, int period);
    // x, y in pixels of a 16-pixel tile; `cells` lattice cells across the tile (divides period).
    float At(float x, float y) const;

private:
    float Lattice(int x, int y) const;
    std::uint64_t seed_;
    int period_;
};

class TileCanvas {
public:
    TileCanvas(Image& atlas, int column, int row) : image_(atlas), ox_(column * kTilePixels), oy_(row * kTilePixels) {}
    void Set(int x, int y, const Rgb& c, float alpha = 1.0f);
    void Blend(int x, int y, const Rgb& c, float amount);
    Rgb Get(int x, int y) const;
    float Alpha(int x, int y) const;
    void Fill(const Rgb& c, float alpha = 1.0f);
    void Clear() { Fill(Rgb(0), 0); }

private:
    Image& image_;
    int ox_, oy_;
};

}  // namespace ew::art
