// 2-D Perlin noise for terrain heights and clouds, with values about 0 to 1.
//
// Algorithm: classic gradient noise. The plane is cut into unit cells at the integer lattice.
// Each lattice corner gets one of eight unit gradients (the compass directions at 45 degree
// steps), picked by hashing the corner's coordinates through a fixed permutation of 0..255
// (made once from a fixed seed, so every build and platform gives the same landscape). A sample
// takes the dot product of each of its cell's four corner gradients with the offset from that
// corner, and blends the four with the quintic fade 6t^5 - 15t^4 + 10t^3 in x, then in y. That
// raw value lies in [-sqrt(1/2), sqrt(1/2)] and is 0 at every lattice point; the result is one
// half plus the raw value, so lattice points give exactly 0.5.
//
// Spread: values "about 0 to 1", as the terrain's formulas expect, in the sense that 98 % of
// samples lie between 0.03 and 0.97 (1st and 99th percentiles); the rare extremes reach from
// 0.5 - sqrt(1/2) to 0.5 + sqrt(1/2), about -0.21 to 1.21, and are not clamped (that would put
// flat steps into the landscape). An earlier mapping squeezed the full raw range into [0, 1],
// which left the tails so thin that the terrain's tree test (a sample at or below 0.1) passed
// for under 0.1 % of columns: trees were almost absent. Now it passes for about 3 %.
//
// Properties callers may rely on: deterministic, continuous with a continuous first derivative,
// periodic with period 256 in both axes, computed in 32-bit float. Non-finite inputs give 0.5.
#pragma once

namespace ew {

float PerlinNoise(float x, float y);

}  // namespace ew
