// Painters for the ground and nature tiles: stone, dirt, grass, sand, snow, gravel, leaves,
// bark, lava, obsidian, water and cloud.
#include <algorithm>
#include <cmath>

#include "blocks/art/TilePatterns.h"

namespace ew::art {
namespace {

// The painters here cover the whole tile through TileCanvas::Set, which replaces the old pixel, so
// layered looks paint the ground first and the details over it. Several start from Speckle, while
// the side views and rocky earth start from a complete dirt, gravel or stone tile. No state
// outlives a call: TileRng and TileNoise are built from the caller's seed plus small offsets, and
// adding or moving a draw changes the pixels after it. Masking with 15 wraps details round the
// edges and relies on a 16-pixel tile.
constexpr int N = kTilePixels;

// Speckled ground: noise-shaded base with darker and lighter single pixels.
void Speckle(TileCanvas& t, std::uint64_t seed, const Rgb& base, float noiseAmount, float speckles) {
    TileNoise coarse(seed, 4), fine(seed + 1, 8);
    TileRng rng(seed + 2);
    for (int y = 0; y < N; ++y) {
        for (int x = 0; x < N; ++x) {
            float n = coarse.At(x, y) * 0.6f + fine.At(x, y) * 0.4f;
            // The noise weights add up to 1, so n stays in 0..1 and the factor within half of
            // noiseAmount round 1: 0.35 gives 0.825 to 1.175.
            Rgb c = Shade(base, 1.0f + (n - 0.5f) * noiseAmount);
            float r = rng.Float();
            if (r < speckles * 0.5f) c = Shade(c, 0.82f);
            else if (r < speckles) c = Shade(c, 1.12f);
            t.Set(x, y, c);
        }
    }
}

}  // namespace

void PaintStone(TileCanvas& t, std::uint64_t seed, const Rgb& base) {
    Speckle(t, seed, base, 0.35f, 0.18f);
    // a few dark cracks
    TileRng rng(seed + 7);
    for (int k = 0; k < 2; ++k) {
        int x = rng.Int(0, N), y = rng.Int(0, N);
        for (int s = 0; s < 5; ++s) {
            t.Set(x & 15, y & 15, Shade(base, 0.7f));
            // Int(-1, 2) yields -1, 0 or 1, so x moves 0 to 2 pixels right while y moves 0 or 1
            // down; the mask above carries the crack over the edge.
            x += rng.Int(-1, 2) + 1;
            y += rng.Int(0, 2);
        }
    }
}

void PaintDirt(TileCanvas& t, std::uint64_t seed) { Speckle(t, seed, Hex(0x8B5E3B), 0.35f, 0.25f); }

void PaintGrassTop(TileCanvas& t, std::uint64_t seed, const Rgb& base) {
    Speckle(t, seed, base, 0.3f, 0.3f);
    TileRng rng(seed + 3);
    for (int i = 0; i < 14; ++i) {  // blades: short light strokes
        int x = rng.Int(0, N), y = rng.Int(0, N);
        t.Set(x, y, Shade(base, 1.18f));
        t.Set(x, (y + 1) & 15, Shade(base, 1.08f));
    }
}

void PaintGrassSide(TileCanvas& t, std::uint64_t seed, const Rgb& grass, bool gravelSoil) {
    if (gravelSoil) PaintGravel(t, seed);
    else PaintDirt(t, seed);
    TileRng rng(seed + 5);
    TileNoise n(seed + 6, 4);
    for (int x = 0; x < N; ++x) {
        // Noise adds 0 to 2 rows, or 3 at exactly 1.0, and the chance one more, so depth runs from
        // 3 to 7 and the shadow row stays inside the tile. Noise 0.5 gives 4 or 5.
        int depth = 3 + static_cast<int>(n.At(x, 0) * 3.0f) + (rng.Chance(0.3f) ? 1 : 0);
        for (int y = 0; y < depth; ++y) {
            float f = 1.0f + (rng.Float() - 0.5f) * 0.25f - static_cast<float>(y) * 0.03f;
            t.Set(x, y, Shade(grass, f));
        }
        t.Set(x, depth, Shade(grass, 0.72f));  // shadow under the turf
    }
}

void PaintSand(TileCanvas& t, std::uint64_t seed) {
    Speckle(t, seed, Hex(0xE3D39A), 0.16f, 0.35f);
}

void PaintSnowTop(TileCanvas& t, std::uint64_t seed) {
    Speckle(t, seed, Hex(0xF2F6FA), 0.08f, 0.12f);
    TileRng rng(seed + 1);
    for (int i = 0; i < 10; ++i) t.Set(rng.Int(0, N), rng.Int(0, N), Hex(0xDCE6F0));
}

void PaintSnowSide(TileCanvas& t, std::uint64_t seed) {
    PaintStone(t, seed, Hex(0x86868A));
    TileRng rng(seed + 4);
    for (int x = 0; x < N; ++x) {
        int depth = 3 + rng.Int(0, 3);
        for (int y = 0; y < depth; ++y) t.Set(x, y, Shade(Hex(0xF2F6FA), 1.0f - rng.Float() * 0.06f));
        t.Set(x, depth, Hex(0xC8D2DC));
    }
}

void PaintGravel(TileCanvas& t, std::uint64_t seed) {
    // pebbles of several greys and browns on a dark bed
    t.Fill(Hex(0x5E5650));
    TileRng rng(seed);
    const Rgb tones[] = {Hex(0x9A948E), Hex(0x7E7670), Hex(0xB0A8A0), Hex(0x8A7C6C), Hex(0x6E6A66)};
    for (int i = 0; i < 34; ++i) {
        int cx = rng.Int(0, N), cy = rng.Int(0, N);
        int r = rng.Int(1, 3);
        Rgb c = tones[rng.Int(0, 5)];
        for (int dy = -r; dy <= r; ++dy)
            for (int dx = -r; dx <= r; ++dx) {
                // Radius 1 allows a squared distance of 2, a full 3 × 3 square; radius 2 allows 5,
                // which cuts just the four corners at 8.
                if (dx * dx + dy * dy > r * r + 1) continue;
                // Light falls from the top left: offsets summing below 0 are lit, sums of 0 or 1
                // keep the tone, larger ones are shaded.
                float lit = (dx + dy < 0) ? 1.12f : (dx + dy > 1 ? 0.85f : 1.0f);
                t.Set((cx + dx) & 15, (cy + dy) & 15, Shade(c, lit));
            }
    }
}

void PaintRockyEarth(TileCanvas& t, std::uint64_t seed) {
    PaintDirt(t, seed);
    TileRng rng(seed + 9);
    for (int i = 0; i < 7; ++i) {
        int cx = rng.Int(0, N), cy = rng.Int(0, N);
        Rgb c = Shade(Hex(0x8C8A88), rng.Range(0.85f, 1.15f));
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx) {
                // Only the four corners draw a chance, and each is dropped 60% of the time, so
                // stones range from a plus to a square.
                if (std::abs(dx) + std::abs(dy) > 1 && rng.Chance(0.6f)) continue;
                t.Set((cx + dx) & 15, (cy + dy) & 15, Shade(c, dy < 0 ? 1.1f : 0.9f));
            }
    }
}

void PaintLeaves(TileCanvas& t, std::uint64_t seed, const Rgb& light, const Rgb& dark) {
    TileNoise n(seed, 8);
    TileRng rng(seed + 1);
    for (int y = 0; y < N; ++y) {
        for (int x = 0; x < N; ++x) {
            float v = n.At(x, y);
            float r = rng.Float();
            if (v < 0.28f && r < 0.75f) {  // holes through the canopy
                t.Set(x, y, dark, 0);
                continue;
            }
            // r is used again: where v is below 0.28, only pixels with r of 0.75 or more get here,
            // which raises their tint. With v 0.2 and r 0.9 the mix is 0.24 - 0.1 + 0.14 = 0.28.
            Rgb c = Mix(dark, light, std::clamp(v * 1.2f - 0.1f + (r - 0.5f) * 0.35f, 0.0f, 1.0f));
            t.Set(x, y, c);
        }
    }
}

void PaintBark(TileCanvas& t, std::uint64_t seed) {
    TileRng rng(seed);
    const Rgb base = Hex(0x6B4A2E);
    // vertical furrows of varying width
    float column[N];
    for (int x = 0; x < N; ++x) column[x] = rng.Range(0.8f, 1.15f);
    // Furrows overwrite the random column shades, from column 0 on and 3 or 4 columns apart.
    for (int x = 0; x < N; x += 3 + rng.Int(0, 2)) column[x] = 0.62f;
    for (int y = 0; y < N; ++y)
        for (int x = 0; x < N; ++x) {
            float f = column[x] * (1.0f + (rng.Float() - 0.5f) * 0.14f);
            t.Set(x, y, Shade(base, f));
        }
    for (int i = 0; i < 5; ++i) {  // short breaks in the furrows
        int x = rng.Int(0, N), y = rng.Int(0, N);
        t.Set(x, y, Shade(base, 0.55f));
        t.Set(x, (y + 1) & 15, Shade(base, 0.6f));
    }
}

void PaintLogEnd(TileCanvas& t, std::uint64_t seed) {
    TileRng rng(seed);
    for (int y = 0; y < N; ++y)
        for (int x = 0; x < N; ++x) {
            float dx = static_cast<float>(x) - 7.5f, dy = static_cast<float>(y) - 7.5f;
            float r = std::sqrt(dx * dx + dy * dy);
            Rgb c;
            // The outermost pixels lie 7.5 from the centre and the next ones 6.5, so 6.6 makes the
            // rim one pixel wide.
            if (std::max(std::abs(dx), std::abs(dy)) > 6.6f) {
                c = Shade(Hex(0x6B4A2E), rng.Range(0.8f, 1.05f));  // bark rim
            } else {
                // Rings repeat every 2.2 pixels with the first 0.8 dark, and the jitter roughens
                // their edges. At r 2.5 the remainder is 0.3 to 0.7, still dark.
                float ring = std::fmod(r + rng.Float() * 0.4f, 2.2f) < 0.8f ? 0.82f : 1.0f;
                c = Shade(Hex(0xC49A62), ring * (1.0f - r * 0.015f));
            }
            t.Set(x, y, c);
        }
}

void PaintLava(TileCanvas& t, std::uint64_t seed) {
    TileNoise a(seed, 4), b(seed + 1, 8);
    for (int y = 0; y < N; ++y)
        for (int x = 0; x < N; ++x) {
            float v = a.At(x, y) * 0.65f + b.At(x, y) * 0.35f;
            Rgb c;
            // Each band rescales v over its own width, so 0.47 is halfway through the middle one.
            // Neighbouring bands do not share an end colour, which leaves hard edges; v above 0.92
            // needs the cap.
            if (v < 0.32f) c = Mix(Hex(0x3A1608), Hex(0x7A2A0A), v / 0.32f);  // cooling crust
            else if (v < 0.62f) c = Mix(Hex(0xD2420A), Hex(0xF57A12), (v - 0.32f) / 0.3f);
            else c = Mix(Hex(0xF9A21E), Hex(0xFFE38A), std::min(1.0f, (v - 0.62f) / 0.3f));
            t.Set(x, y, c);
        }
}

void PaintObsidian(TileCanvas& t, std::uint64_t seed) {
    TileNoise n(seed, 4);
    TileRng rng(seed + 1);
    for (int y = 0; y < N; ++y)
        for (int x = 0; x < N; ++x) {
            float v = n.At(x, y);
            Rgb c = Mix(Hex(0x120C1C), Hex(0x2E1F48), v);
            if (rng.Chance(0.04f)) c = Hex(0x6A4E9A);  // glassy glints
            t.Set(x, y, c);
        }
    for (int i = 0; i < 6; ++i) {  // diagonal gloss streak
        // The streak runs from (3, 2) to (8, 7) whatever the seed, drawn last so the base cannot
        // cover it.
        t.Set(3 + i, 2 + i, Hex(0x4A3A6A));
    }
}

void PaintWater(TileCanvas& t, std::uint64_t seed) {
    TileNoise a(seed, 4), b(seed + 1, 8);
    for (int y = 0; y < N; ++y)
        for (int x = 0; x < N; ++x) {
            float v = a.At(x, y) * 0.6f + b.At(x, y) * 0.4f;
            Rgb c = Mix(Hex(0x134A86), Hex(0x2A74BC), v);
            float alpha = 0.58f;
            if (v > 0.74f) {
                // v ends at 1, so a crest takes at most 0.26 * 1.5 = 0.39 of the light colour.
                c = Mix(c, Hex(0x9ACFF2), (v - 0.74f) * 1.5f);  // ripple crests
                alpha = 0.66f;
            }
            t.Set(x, y, c, alpha);
        }
}

void PaintCloud(TileCanvas& t, std::uint64_t seed, const Rgb& base) {
    TileNoise n(seed, 4);
    for (int y = 0; y < N; ++y)
        for (int x = 0; x < N; ++x) t.Set(x, y, Shade(base, 0.95f + n.At(x, y) * 0.08f), 0.92f);
}

}  // namespace ew::art
