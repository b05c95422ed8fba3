// Classic 2-D gradient noise; see PerlinNoise.h for the algorithm and its guarantees.
#include "engine/noise/PerlinNoise.h"

#include <array>
#include <cmath>
#include <cstdint>

namespace ew {
namespace {

// The permutation is built at compile time from a fixed seed (Fisher-Yates driven by a 32-bit
// xorshift), doubled so that perm[perm[x] + y] needs no wrap.
constexpr std::array<std::uint8_t, 512> MakePermutation() {
    std::array<std::uint8_t, 256> p{};
    for (int i = 0; i < 256; ++i) p[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(i);
    std::uint32_t state = 0x9E3779B9u;
    for (int i = 255; i > 0; --i) {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        auto j = static_cast<std::size_t>(state % static_cast<std::uint32_t>(i + 1));
        auto k = static_cast<std::size_t>(i);
        std::uint8_t t = p[k];
        p[k] = p[j];
        p[j] = t;
    }
    std::array<std::uint8_t, 512> doubled{};
    for (std::size_t i = 0; i < 512; ++i) doubled[i] = p[i & 255];
    return doubled;
}

constexpr std::array<std::uint8_t, 512> kPerm = MakePermutation();

constexpr float kDiag = 0.70710678118654752f;  // sqrt(1/2)

struct Gradient {
    float x, y;
};
constexpr std::array<Gradient, 8> kGradients = {{
    {1, 0}, {kDiag, kDiag}, {0, 1}, {-kDiag, kDiag}, {-1, 0}, {-kDiag, -kDiag}, {0, -1}, {kDiag, -kDiag},
}};

float Fade(float t) { return t * t * t * (t * (t * 6.0f - 15.0f) + 10.0f); }

float Lerp(float a, float b, float t) { return a + t * (b - a); }

float Dot(int hash, float dx, float dy) {
    const Gradient& g = kGradients[static_cast<std::size_t>(hash & 7)];
    return g.x * dx + g.y * dy;
}

// floor(v) modulo 256, exact for every finite float. Floats below 2^31 in size convert to an
// int exactly and wrap with a mask (two's complement gives the floored modulo for negatives too);
// larger ones are multiples of 256 (their last 8 bits are zero), so they wrap to 0.
int LatticeIndex(float floored) {
    if (std::fabs(floored) < 2147483648.0f) return static_cast<int>(floored) & 255;
    return 0;
}

}  // namespace

float PerlinNoise(float x, float y) {
    if (!std::isfinite(x) || !std::isfinite(y)) return 0.5f;

    float fx0 = std::floor(x);
    float fy0 = std::floor(y);
    float dx = x - fx0;
    float dy = y - fy0;
    int ix = LatticeIndex(fx0);
    int iy = LatticeIndex(fy0);
    auto ux = static_cast<std::size_t>(ix);
    auto uy = static_cast<std::size_t>(iy);

    int h00 = kPerm[kPerm[ux] + uy];
    int h10 = kPerm[kPerm[ux + 1] + uy];
    int h01 = kPerm[kPerm[ux] + uy + 1];
    int h11 = kPerm[kPerm[ux + 1] + uy + 1];

    float n00 = Dot(h00, dx, dy);
    float n10 = Dot(h10, dx - 1.0f, dy);
    float n01 = Dot(h01, dx, dy - 1.0f);
    float n11 = Dot(h11, dx - 1.0f, dy - 1.0f);

    float u = Fade(dx);
    float v = Fade(dy);
    float n = Lerp(Lerp(n00, n10, u), Lerp(n01, n11, u), v);

    // unit gain around one half (see PerlinNoise.h for why this spread)
    return 0.5f + n;
}

}  // namespace ew
