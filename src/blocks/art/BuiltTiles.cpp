// Painters for made things: planks, crates, glass, roof tiles, bricks, cobbles, and the
// coloured families (metal, base, wool, crosshatch, sparkle, gem, scale, multicolour).
#include <algorithm>
#include <cmath>

#include "blocks/art/TilePatterns.h"

namespace ew::art {
namespace {

constexpr int N = kTilePixels;

// The amount is the full width of the spread: 0.1 gives factors from 0.95 to 1.05. Each call draws
// one number, so an added or removed call changes every later pixel of the tile.
Rgb Jitter(TileRng& rng, const Rgb& c, float amount) { return Shade(c, 1.0f + (rng.Float() - 0.5f) * amount); }

}  // namespace

void PaintPlanks(TileCanvas& t, std::uint64_t seed, const Rgb& base) {
    TileRng rng(seed);
    // four boards of four pixels, each with its own tone, grain and a butt joint
    for (int board = 0; board < 4; ++board) {
        Rgb tone = Shade(base, rng.Range(0.88f, 1.1f));
        // The range keeps the joint away from the tile's left and right edges, and only boards 1
        // and 3 show one.
        int joint = rng.Int(2, 14);
        for (int y = board * 4; y < board * 4 + 4; ++y)
            for (int x = 0; x < N; ++x) {
                Rgb c = Jitter(rng, tone, 0.1f);
                // The tests run by priority: the gap in rows 3, 7, 11 and 15 wins over a joint,
                // and a joint over grain.
                if (y == board * 4 + 3) c = Shade(tone, 0.62f);                 // gap under the board
                else if (x == joint && (board & 1)) c = Shade(tone, 0.66f);     // joint
                else if (rng.Chance(0.08f)) c = Shade(tone, 0.86f);             // grain
                t.Set(x, y, c);
            }
    }
}

void PaintCrateTop(TileCanvas& t, std::uint64_t seed) {
    PaintPlanks(t, seed, Hex(0xB98B4E));
    const Rgb frame = Hex(0x7A5530);
    for (int i = 0; i < N; ++i) {
        // w counts inward from the border, so all four edges of a frame two pixels wide are drawn
        // together. The top and left are lighter than the bottom and right, as if lit from the
        // upper left.
        for (int w = 0; w < 2; ++w) {
            t.Set(i, w, Shade(frame, w ? 1.0f : 0.85f));
            t.Set(i, N - 1 - w, Shade(frame, w ? 0.9f : 0.75f));
            t.Set(w, i, Shade(frame, w ? 1.0f : 0.85f));
            t.Set(N - 1 - w, i, Shade(frame, w ? 0.9f : 0.75f));
        }
    }
}

void PaintCrateSide(TileCanvas& t, std::uint64_t seed) {
    // The top is painted first because the brace and nails are laid over its boards and frame.
    PaintCrateTop(t, seed);
    const Rgb brace = Hex(0x8C6238);
    for (int i = 2; i < N - 2; ++i) {  // diagonal brace
        t.Set(i, i, Shade(brace, 1.05f));
        // The pixels beside the diagonal make the brace three wide, light in the middle and
        // darkest on the lower left. At i = 2 they overlap the frame's inner ring by one pixel.
        t.Set(i, i - 1, brace);
        t.Set(i - 1, i, Shade(brace, 0.8f));
    }
    const Rgb nail = Hex(0x3A3A3A);
    // The nails sit just inside the frame's corners and come last, as two of them cover the ends
    // of the brace.
    for (int p : {2, 13}) {
        t.Set(p, 2, nail);
        t.Set(p, 13, nail);
    }
}

void PaintGlass(TileCanvas& t, std::uint64_t seed) {
    (void)seed;
    const Rgb pane = Hex(0xCFEFFF);
    const Rgb frame = Hex(0xE8F4F8);
    for (int y = 0; y < N; ++y)
        for (int x = 0; x < N; ++x) {
            bool edge = x == 0 || y == 0 || x == N - 1 || y == N - 1;
            if (edge) {
                // The border is fully opaque while the pane keeps an alpha of only 0.16, so the
                // outline of the block stays visible.
                t.Set(x, y, (x == 0 || y == 0) ? frame : Shade(frame, 0.8f), 1.0f);
                continue;
            }
            t.Set(x, y, pane, 0.16f);
        }
    // two highlights across the pane
    for (int i = 0; i < 5; ++i) {
        t.Set(3 + i, 8 - i, Hex(0xFFFFFF), 0.75f);
        t.Set(4 + i, 8 - i, Hex(0xFFFFFF), 0.45f);
        // Halving i makes this streak steeper: x goes 9, 9, 10, 10, 11 while y climbs from 13 to
        // 9. All three streaks stay off the border.
        t.Set(9 + i / 2, 13 - i, Hex(0xFFFFFF), 0.4f);
    }
}

void PaintRoof(TileCanvas& t, std::uint64_t seed) {
    TileRng rng(seed);
    const Rgb clay = Hex(0xB4472F);
    // rows of rounded tiles, each row offset by half a tile, the lower edge shaded
    for (int y = 0; y < N; ++y)
        for (int x = 0; x < N; ++x) {
            int row = y / 4;
            int local = y % 4;
            // Odd rows shift by two of the four pixels, and as 16 is a multiple of 4 the pattern
            // continues across the tile's edge.
            int xo = (x + (row & 1) * 2) % 4;
            // The middle columns, 1 and 2, get 0.95 and the outer ones 0.85, which makes each tile
            // look curved.
            float round = 1.0f - std::abs(static_cast<float>(xo) - 1.5f) * 0.1f;
            float f = local == 3 ? 0.62f : (local == 0 ? 1.12f : 1.0f);
            // The seam is darkened only above the lower edge, which is already at 0.62.
            if (xo == 3 && local < 3) f *= 0.8f;
            t.Set(x, y, Jitter(rng, Shade(clay, f * round), 0.08f));
        }
}

void PaintBricks(TileCanvas& t, std::uint64_t seed, const Rgb& brick, const Rgb& mortar) {
    TileRng rng(seed);
    // rows of 4 px: 3 px of brick, 1 px mortar; bricks 8 px long, staggered
    for (int row = 0; row < 4; ++row) {
        Rgb tones[3] = {Jitter(rng, brick, 0.16f), Jitter(rng, brick, 0.16f), Jitter(rng, brick, 0.16f)};
        int offset = (row & 1) ? 4 : 0;
        for (int y = row * 4; y < row * 4 + 4; ++y)
            for (int x = 0; x < N; ++x) {
                // Upright joints fall at x = 7 and 15 in even rows and, after the shift, at x = 3
                // and 11 in odd rows.
                int bx = (x + offset) % N;
                bool gap = (y % 4 == 3) || (bx % 8 == 7);
                if (gap) {
                    t.Set(x, y, Jitter(rng, mortar, 0.08f));
                    continue;
                }
                // Even rows use tones 0 and 1. The shift in odd rows makes three pieces, so x = 12
                // gives (12 + 4) / 8 = 2, the third tone.
                Rgb c = tones[((x + offset) / 8) % 3];
                if (y % 4 == 0) c = Shade(c, 1.1f);
                t.Set(x, y, Jitter(rng, c, 0.08f));
            }
    }
}

void PaintCobble(TileCanvas& t, std::uint64_t seed, const Rgb& stone, const Rgb& gaps) {
    // Voronoi-like stones around jittered centres on a wrapping 3 × 3 grid
    TileRng rng(seed);
    Vector2 centres[9];
    Rgb tones[9];
    for (int i = 0; i < 9; ++i) {
        // A centre stays in the middle half of its cell, so stones vary but do not bunch up. For i
        // = 4 both coordinates lie between 6.67 and 9.33.
        centres[i] = Vector2((static_cast<float>(i % 3) + rng.Range(0.25f, 0.75f)) * N / 3.0f,
                             (static_cast<float>(i / 3) + rng.Range(0.25f, 0.75f)) * N / 3.0f);
        tones[i] = Jitter(rng, stone, 0.3f);
    }
    for (int y = 0; y < N; ++y)
        for (int x = 0; x < N; ++x) {
            float best = 1e9f, second = 1e9f;
            int bi = 0;
            for (int i = 0; i < 9; ++i)
                for (int oy = -1; oy <= 1; ++oy)
                    for (int ox = -1; ox <= 1; ++ox) {
                        // Each centre is also tried one tile away in every direction, so a stone
                        // cut by one edge continues at the opposite edge.
                        Vector2 c = centres[i] + Vector2(ox * N, oy * N);
                        float d = glm::distance(c, Vector2(x + 0.5f, y + 0.5f));
                        if (d < best) {
                            // The former nearest distance must move to second place before it is
                            // overwritten, since the gap test needs both.
                            second = best;
                            best = d;
                            bi = i;
                        } else if (d < second) {
                            second = d;
                        }
                    }
            // Nearly equal distances mean the pixel lies on the border between two stones: 3.0 and
            // 3.8 give a gap, 2.0 and 4.0 give stone.
            if (second - best < 1.1f) {
                t.Set(x, y, Jitter(rng, gaps, 0.1f));
            } else {
                float lit = 1.0f + (centres[bi].y - (y + 0.5f)) * 0.03f;
                t.Set(x, y, Jitter(rng, Shade(tones[bi], lit), 0.1f));
            }
        }
}

void PaintStoneBricks(TileCanvas& t, std::uint64_t seed) {
    TileRng rng(seed);
    const Rgb stone = Hex(0x8E8E90), mortar = Hex(0x5A5A5C);
    // two courses of 8 px, blocks 8 px wide staggered, with bevelled edges
    for (int y = 0; y < N; ++y)
        for (int x = 0; x < N; ++x) {
            int course = y / 8;
            int bx = (x + (course ? 4 : 0)) % 8;
            int by = y % 8;
            Rgb c = Jitter(rng, stone, 0.12f);
            // Mortar is tested first, then the light edge, then the dark one, so a pixel on both a
            // light and a dark edge is light.
            if (by == 7 || bx == 7) c = Jitter(rng, mortar, 0.05f);
            else if (by == 0 || bx == 0) c = Shade(c, 1.12f);
            else if (by == 6 || bx == 6) c = Shade(c, 0.84f);
            t.Set(x, y, c);
        }
}

void PaintMetal(TileCanvas& t, std::uint64_t seed, const Rgb& base) {
    TileRng rng(seed);
    for (int y = 0; y < N; ++y)
        for (int x = 0; x < N; ++x) {
            // brushed plate: a diagonal sheen and faint horizontal strokes
            float sheen = 1.0f + 0.22f * std::cos((static_cast<float>(x + y) - 10.0f) * 0.22f);
            // The sheen is strongest, 1.22, where x + y = 10, and falls to about 0.78 near x + y =
            // 24.
            Rgb c = Shade(base, sheen * (1.0f + (rng.Float() - 0.5f) * 0.05f));
            if (x == 0 || y == 0) c = Shade(base, 1.3f);
            // This comes after the light edge, so the corners at the top right and bottom left
            // turn out dark.
            if (x == N - 1 || y == N - 1) c = Shade(base, 0.6f);
            t.Set(x, y, c);
        }
    for (int p : {2, 13})
        for (int q : {2, 13}) {  // rivets
            // Each rivet is a light pixel with a dark one diagonally below it. The last shadow
            // lands at 14, just clear of the plate's dark edge.
            t.Set(p, q, Shade(base, 1.35f));
            t.Set(p + 1, q + 1, Shade(base, 0.6f));
        }
}

void PaintBase(TileCanvas& t, std::uint64_t seed, const Rgb& base) {
    TileNoise n(seed, 4);
    // The second generator gets another seed so that its fine grain does not follow the numbers
    // behind the noise.
    TileRng rng(seed + 1);
    for (int y = 0; y < N; ++y)
        for (int x = 0; x < N; ++x) {
            float f = 1.0f + (n.At(x, y) - 0.5f) * 0.1f + (rng.Float() - 0.5f) * 0.04f;
            t.Set(x, y, Shade(base, f));
        }
}

void PaintWool(TileCanvas& t, std::uint64_t seed, const Rgb& base) {
    TileRng rng(seed);
    TileNoise n(seed + 1, 8);
    for (int y = 0; y < N; ++y)
        for (int x = 0; x < N; ++x) {
            // knitted loops: a chevron pattern softened by fuzz
            int v = (x % 4 < 2 ? x % 4 : 3 - x % 4);
            // Over four columns v runs 0, 1, 1, 0, so the dark line sits one pixel higher in the
            // middle columns and forms a zigzag.
            float knit = ((y + v) % 3 == 0) ? 0.86f : 1.0f;
            float fuzz = 1.0f + (n.At(x, y) - 0.5f) * 0.18f + (rng.Float() - 0.5f) * 0.1f;
            t.Set(x, y, Shade(base, knit * fuzz));
        }
}

void PaintCrosshatch(TileCanvas& t, std::uint64_t seed, const Rgb& base) {
    TileRng rng(seed);
    const Rgb line = Shade(base, 0.7f);
    for (int y = 0; y < N; ++y)
        for (int x = 0; x < N; ++x) {
            bool a = (x + y) % 4 == 0;
            // Adding 16 keeps the left side of the remainder positive (x = 0, y = 15 gives 1) and,
            // being a multiple of 4, does not move the lines.
            bool b = (x - y + 16) % 4 == 0;
            Rgb c = Jitter(rng, base, 0.05f);
            // Where both diagonals meet, as at (2, 2), the line is darkened again, to about 0.6 of
            // the base.
            if (a && b) c = Shade(line, 0.85f);
            else if (a || b) c = line;
            t.Set(x, y, c);
        }
}

void PaintSparkle(TileCanvas& t, std::uint64_t seed, const Rgb& base) {
    TileRng rng(seed);
    TileNoise n(seed + 1, 4);
    for (int y = 0; y < N; ++y)
        for (int x = 0; x < N; ++x) t.Set(x, y, Shade(base, 0.8f + n.At(x, y) * 0.3f));
    for (int i = 0; i < 7; ++i) {  // four-pointed glints
        // The bounds leave a pixel free around the centre for the four arms.
        int x = rng.Int(1, N - 1), y = rng.Int(1, N - 1);
        Rgb glint = Mix(base, Rgb(1), 0.85f);
        t.Set(x, y, Rgb(1));
        t.Set(x - 1, y, glint);
        t.Set(x + 1, y, glint);
        t.Set(x, y - 1, glint);
        t.Set(x, y + 1, glint);
    }
    // These single dots may fall anywhere, even on a glint, which they then overwrite.
    for (int i = 0; i < 12; ++i) t.Set(rng.Int(0, N), rng.Int(0, N), Mix(base, Rgb(1), 0.6f));
}

void PaintGem(TileCanvas& t, std::uint64_t seed, const Rgb& base) {
    (void)seed;
    // a cut stone seen face on: a bright table in the middle, four bevels, a dark rim
    for (int y = 0; y < N; ++y)
        for (int x = 0; x < N; ++x) {
            // Mirroring both halves gives the distance to the nearest edge, 0 to 7, so one set of
            // rules serves all four sides.
            int dx = x < 8 ? x : 15 - x, dy = y < 8 ? y : 15 - y;
            int d = std::min(dx, dy);
            float f;
            float alpha = 0.78f;
            if (d == 0) {
                f = 0.55f;
                alpha = 0.95f;
            } else if (d < 4) {
                // The nearer edge decides the bevel. At (8, 2) dy = 2 is less than dx = 7, so it
                // belongs to the top bevel and gets 1.25; equal distances count as left or right.
                bool horizontal = dy < dx;
                bool topOrLeft = horizontal ? y < 8 : x < 8;
                f = topOrLeft ? 1.25f : 0.8f;
                if (!horizontal) f *= 0.95f;
            } else {
                f = 1.05f;
                alpha = 0.68f;
            }
            t.Set(x, y, Shade(base, f), alpha);
        }
    // The glint goes on last, in the upper left of the table, and is nearly opaque so that it
    // stands out from the clear stone.
    t.Set(5, 5, Rgb(1), 0.95f);
    t.Set(6, 5, Rgb(1), 0.8f);
    t.Set(5, 6, Rgb(1), 0.8f);
}

void PaintScale(TileCanvas& t, std::uint64_t seed, const Rgb& base) {
    TileRng rng(seed);
    // overlapping half-discs, four across, rows offset by half a scale
    for (int y = 0; y < N; ++y)
        for (int x = 0; x < N; ++x) {
            int row = y / 4;
            float cx = std::fmod(static_cast<float>(x) + (row & 1 ? 2.0f : 0.0f), 4.0f) - 1.5f;
            float cy = static_cast<float>(y % 4);
            float r = std::sqrt(cx * cx + cy * cy * 0.8f);
            // Beyond radius 2.3 lies the shadow between scales. The whole bottom row of a scale
            // falls there: even at cx = 0.5, cy = 3 gives r of about 2.73.
            float f = r > 2.3f ? 0.62f : 1.15f - r * 0.16f;
            t.Set(x, y, Jitter(rng, Shade(base, f), 0.06f));
        }
}

void PaintStripes(TileCanvas& t, std::uint64_t seed, bool vertical) {
    const Rgb colours[] = {Hex(0xD83A3A), Hex(0xF08A24), Hex(0xF2D03A), Hex(0x4DB04A), Hex(0x3A74D8), Hex(0x8A4AC8)};
    if (!vertical) {
        // bricks in rainbow courses
        TileRng rng(seed);
        for (int y = 0; y < N; ++y)
            for (int x = 0; x < N; ++x) {
                int row = y / 4;
                // Wrapping at the tile's width gives both halves of a brick cut by the edge the
                // same index, so they share a colour.
                int bx = (x + ((row & 1) ? 4 : 0)) % N;
                bool gap = (y % 4 == 3) || (bx % 8 == 7);
                // Two bricks in a row are two colours apart: row 0 uses colours 0 and 2, row 3
                // uses 3 and 5.
                Rgb c = gap ? Hex(0xD8D0C0) : Jitter(rng, colours[(row + (bx / 8) * 2) % 6], 0.1f);
                t.Set(x, y, c);
            }
        return;
    }
    TileRng rng(seed);
    for (int y = 0; y < N; ++y)
        for (int x = 0; x < N; ++x) {
            // Six bands do not divide 16 evenly, so integer division makes them 3, 3, 2, 3, 3 and
            // 2 pixels wide.
            int band = x * 6 / N;
            Rgb c = Jitter(rng, colours[band], 0.06f);
            // The remainder is below 6 only in a band's first column, at x = 3, 6, 8, 11 and 14,
            // which draws a thin seam. Column 0 is left out.
            if ((x * 6) % N < 6 && x > 0) c = Shade(c, 0.85f);
            t.Set(x, y, c);
        }
}

}  // namespace ew::art
