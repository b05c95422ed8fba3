// Painters for the plant sprites: grass tufts, flowers, crops and seaweed drawn on a clear
// background, standing on the bottom edge of the tile, plus their (rarely seen) top views.
#include <algorithm>
#include <cmath>

#include "blocks/art/TilePatterns.h"

namespace ew::art {
namespace {

// Plant sprites are built from three small strokes, Stem, Blossom and Leaf, plus single pixels set
// by hand. Both painters clear the tile first, because the strokes touch only some of the pixels
// and the rest must stay transparent. Later strokes replace earlier ones, so stems come before the
// blossoms and ears that cover their tips. Strokes may run past the tile edge, where
// TileCanvas::Set drops the pixels.
constexpr int N = kTilePixels;

// A stem from the bottom edge up to `top`, leaning by `lean` pixels over its height.
void Stem(TileCanvas& t, int x, int top, float lean, const Rgb& c) {
    for (int y = N - 1; y >= top; --y) {
        // f runs from 0 at the bottom row to 1 at `top`, and the max avoids dividing by zero when
        // `top` is the bottom row. With top 3 and lean -2, row 9 has f 0.5 and shifts one pixel
        // left.
        float f = static_cast<float>(N - 1 - y) / static_cast<float>(std::max(1, N - 1 - top));
        int px = x + static_cast<int>(std::lround(lean * f));
        t.Set(px, y, Shade(c, 0.85f + 0.3f * f));
    }
}

void Blossom(TileCanvas& t, int cx, int cy, const Rgb& petal, const Rgb& centre, int radius) {
    for (int dy = -radius; dy <= radius; ++dy)
        for (int dx = -radius; dx <= radius; ++dx) {
            // The extra radius in the limit rounds the shape: radius 1 gives a full 3 × 3 square,
            // radius 2 allows 6 and loses only its corners at 8, radius 3 allows 12.
            if (dx * dx + dy * dy > radius * radius + radius) continue;
            t.Set(cx + dx, cy + dy, Shade(petal, dy < 0 ? 1.1f : 0.9f));
        }
    t.Set(cx, cy, centre);
}

void Leaf(TileCanvas& t, int x, int y, int dir, const Rgb& c) {
    // `dir` is -1 for left or 1 for right. The leaf starts beside the stem, not on it, and rises
    // one row after its first pixel.
    t.Set(x + dir, y, c);
    t.Set(x + 2 * dir, y - 1, Shade(c, 1.1f));
    t.Set(x + 3 * dir, y - 1, Shade(c, 1.15f));
}

}  // namespace

void PaintPlantSide(TileCanvas& t, std::uint64_t seed, PlantKind kind) {
    t.Clear();
    TileRng rng(seed);
    const Rgb stem = Hex(0x3E8A2A);
    // There is no default case, so a value outside the enum leaves the tile clear.
    switch (kind) {
        case PlantKind::CrabGrass:
            for (int i = 0; i < 9; ++i) {
                // Integer division spreads the nine blades unevenly from column 1 to 15: 1, 2, 4,
                // 6, 8, 9, 11, 13, 15.
                int x = 1 + i * 14 / 8;
                Stem(t, x, rng.Int(5, 11), rng.Range(-2.5f, 2.5f), Shade(Hex(0x5FA83A), rng.Range(0.85f, 1.15f)));
            }
            break;
        case PlantKind::Flower:
            Stem(t, 7, 5, 0, stem);
            Leaf(t, 7, 11, -1, stem);
            Leaf(t, 7, 12, 1, stem);
            Blossom(t, 7, 4, Hex(0xE84A8A), Hex(0xFFE04A), 2);
            Stem(t, 3, 10, -1, stem);
            Blossom(t, 2, 9, Hex(0xF2F2F2), Hex(0xF2C230), 1);
            break;
        case PlantKind::Seaweed:
            for (int i = 0; i < 3; ++i) {
                int x = 3 + i * 4;
                int top = rng.Int(1, 5);
                for (int y = N - 1; y >= top; --y) {
                    // The sine shifts a strand by at most one pixel after rounding, and adding i
                    // puts the three strands out of step with each other.
                    int px = x + static_cast<int>(std::lround(std::sin(static_cast<float>(y) * 0.7f + i) * 1.3f));
                    Rgb c = Shade(Hex(0x2E8A5A), 0.8f + 0.35f * static_cast<float>(N - y) / N);
                    t.Set(px, y, c);
                    t.Set(px + 1, y, Shade(c, 0.85f));
                }
            }
            break;
        case PlantKind::Daffodil:
            Stem(t, 7, 5, 0, stem);
            Leaf(t, 7, 12, -1, stem);
            Blossom(t, 7, 5, Hex(0xF7E04A), Hex(0xF29A1E), 2);
            t.Set(7, 6, Hex(0xF29A1E));
            break;
        case PlantKind::Wheat:
            for (int i = 0; i < 4; ++i) {
                int x = 2 + i * 4;
                int top = rng.Int(1, 4);
                // The stem ends at row top + 4, the lowest row of the ear, so the two meet without
                // a gap.
                Stem(t, x, top + 4, 0, Hex(0xC8B05A));
                for (int y = top; y < top + 5; ++y) {  // ear of grain
                    t.Set(x, y, Hex(0xE4C46A));
                    if (y % 2 == 0) {
                        t.Set(x - 1, y, Hex(0xD4A84A));
                        t.Set(x + 1, y, Hex(0xD4A84A));
                    }
                }
            }
            break;
        case PlantKind::Daisy:
            Stem(t, 5, 6, -1, stem);
            Stem(t, 10, 8, 1, stem);
            Blossom(t, 4, 5, Hex(0xFAFAFA), Hex(0xF2C230), 2);
            Blossom(t, 11, 7, Hex(0xFAFAFA), Hex(0xF2C230), 2);
            break;
        case PlantKind::Bluebell:
            Stem(t, 8, 3, -2, stem);
            for (int i = 0; i < 3; ++i) {  // nodding bells along an arched stem
                // Each bell hangs three rows lower and one column further left than the last: one
                // pixel on top, three in the row below.
                int x = 7 - i, y = 5 + i * 3;
                t.Set(x - 1, y, Hex(0x5A6AE8));
                t.Set(x - 1, y + 1, Hex(0x4A58D0));
                t.Set(x - 2, y + 1, Hex(0x6A7AF0));
                t.Set(x, y + 1, Hex(0x4A58D0));
            }
            Leaf(t, 8, 13, 1, stem);
            break;
        case PlantKind::Corn:
            Stem(t, 7, 1, 0, Hex(0x5A9A32));
            Stem(t, 8, 1, 0, Hex(0x4A8A2A));
            Leaf(t, 7, 6, -1, Hex(0x5AAA3A));
            Leaf(t, 8, 9, 1, Hex(0x5AAA3A));
            Leaf(t, 7, 12, -1, Hex(0x5AAA3A));
            // The cob comes after the leaves because it has to cover the pixel at (10, 8) that the
            // right-hand leaf also sets.
            for (int y = 4; y < 9; ++y) {  // cob
                t.Set(9, y, Hex(0xF2D24A));
                t.Set(10, y, y % 2 ? Hex(0xE8C03A) : Hex(0xF8E06A));
            }
            t.Set(9, 3, Hex(0x9A7A3A));
            break;
        case PlantKind::Rose:
            Stem(t, 7, 5, 0, Hex(0x2E6A22));
            Leaf(t, 7, 10, -1, Hex(0x3A7A2A));
            Leaf(t, 7, 8, 1, Hex(0x3A7A2A));
            Blossom(t, 7, 4, Hex(0xD0202E), Hex(0x8A1020), 2);
            t.Set(6, 3, Hex(0xF04050));
            break;
    }
}

void PaintPlantTop(TileCanvas& t, std::uint64_t seed, PlantKind kind) {
    t.Clear();
    TileRng rng(seed);
    Rgb petal = Hex(0xFAFAFA), centre = Hex(0xF2C230);
    switch (kind) {
        case PlantKind::Daffodil: petal = Hex(0xF7E04A); centre = Hex(0xF29A1E); break;
        case PlantKind::Wheat: petal = Hex(0xE4C46A); centre = Hex(0xC8A04A); break;
        case PlantKind::Bluebell: petal = Hex(0x5A6AE8); centre = Hex(0x3A48B0); break;
        case PlantKind::Corn: petal = Hex(0x5AAA3A); centre = Hex(0xF2D24A); break;
        case PlantKind::Rose: petal = Hex(0xD0202E); centre = Hex(0x8A1020); break;
        default: break;
    }
    // Leaves alternate left and right on rows 4, 7, 10 and 13; the blossom drawn next hides their
    // inner parts, so mainly the tips show.
    for (int i = 0; i < 4; ++i) Leaf(t, 8, 4 + i * 3, (i & 1) ? 1 : -1, Hex(0x3E8A2A));
    Blossom(t, 8, 8, petal, centre, 3);
    (void)rng;
}

}  // namespace ew::art
