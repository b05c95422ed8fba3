/*
 * Paints the sprite sheet from formulas. PaintParticleSprites walks the cells and pixels, and
 * Shape turns each pixel centre into a coverage value that becomes its alpha. The enum value of a
 * shape picks its cell.
 */
#include "engine/render/private/ParticleSprites.h"

#include <algorithm>
#include <cmath>

#include "engine/render/ParticleSystem.h"

namespace ew {
namespace {

// Coverage 0..1 of a shape at p in -1..1 (y up).
float Shape(ParticleShape shape, float x, float y) {
    float r = std::sqrt(x * x + y * y);
    // Fades from 1 to 0 over the last 0.12 before the edge: with edge 0.85, d = 0.79 gives 0.5.
    auto soft = [](float d, float edge) { return std::clamp((edge - d) / 0.12f, 0.0f, 1.0f); };
    switch (shape) {
        case ParticleShape::Circle: return std::clamp(1.0f - r, 0.0f, 1.0f) * soft(r, 1.0f);
        case ParticleShape::Square: return soft(std::max(std::abs(x), std::abs(y)), 0.85f);
        case ParticleShape::Star: {
            float a = std::atan2(y, x);
            // Five tips 72 degrees apart, the first along +x: the radius is 0.95 at a tip and 0.45
            // midway between two.
            float edge = 0.45f + 0.5f * std::pow(std::abs(std::cos(a * 2.5f)), 3.0f);
            return soft(r, edge) * std::clamp(1.2f - r, 0.0f, 1.0f);
        }
        case ParticleShape::Heart: {
            // implicit heart curve, scaled into the cell
            float hx = x * 1.15f, hy = y * 1.15f + 0.15f;
            // Zero or less is inside the curve; outside, alpha falls to 0 once f reaches 0.025.
            float f = std::pow(hx * hx + hy * hy - 0.55f, 3.0f) - hx * hx * hy * hy * hy;
            return f <= 0 ? 1.0f : std::clamp(1.0f - f * 40.0f, 0.0f, 1.0f);
        }
        case ParticleShape::Drop: {
            // The half-width grows downwards; below y = -0.5 the square root rounds it off, from
            // factor 1 there to 0 at -0.9.
            float w = 0.35f * std::clamp(1.0f - y, 0.0f, 2.0f) * 0.5f + 0.05f;
            return y < 0.9f && y > -0.9f ? soft(std::abs(x), w * (y < -0.5f ? std::sqrt(std::max(0.0f, (y + 0.9f) / 0.4f)) : 1.0f) * 1.3f)
                                         : 0.0f;
        }
        case ParticleShape::Fish: {
            float body = (x * x) / 0.42f + (y * y) / 0.12f;
            float tail = (x > 0.55f && std::abs(y) < (x - 0.55f) * 1.1f && x < 0.95f) ? 1.0f : 0.0f;
            return std::max(body <= 1.0f ? 1.0f : 0.0f, tail);
        }
        // The sum reaches 1.5 at the centre, so the caller has to clamp it.
        case ParticleShape::Spark: return std::clamp(1.0f - r * 1.6f, 0.0f, 1.0f) + soft(std::abs(x) * 6 + std::abs(y), 0.9f) * 0.5f;
    }
    return 0;
}

}  // namespace

Image PaintParticleSprites() {
    const int n = kParticleSpriteSize;
    Image img(n * kParticleShapeCount, n);
    for (int s = 0; s < kParticleShapeCount; ++s) {
        for (int py = 0; py < n; ++py) {
            for (int px = 0; px < n; ++px) {
                // Samples at pixel centres: px = 0 gives -0.96875 and px = 31 gives 0.96875. Rows
                // run downwards, so y is flipped below.
                float x = (static_cast<float>(px) + 0.5f) / n * 2 - 1;
                float y = 1 - (static_cast<float>(py) + 0.5f) / n * 2;
                float a = std::clamp(Shape(static_cast<ParticleShape>(s), x, y), 0.0f, 1.0f);
                img.SetColor(s * n + px, py, Vector4(1, 1, 1, a));
            }
        }
    }
    return img;
}

}  // namespace ew
