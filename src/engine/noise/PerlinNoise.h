// 2-D Perlin noise for terrain heights and clouds, with values from 0 to 1.
//
// Algorithm: classic gradient noise. The plane is cut into unit cells at the integer lattice.
// Each lattice corner gets one of eight unit gradients (the compass directions at 45 degree
// steps), picked by hashing the corner's coordinates through a fixed permutation of 0..255
// (made once from a fixed seed, so every build and platform gives the same landscape). A sample
// takes the dot product of each of its cell's four corner gradients with the offset from that
// corner, and blends the four with the quintic fade 6t^5 - 15t^4 + 10t^3 in x, then in y. That
// raw value lies in [-sqrt(1/2), sqrt(1/2)] and is 0 at every lattice point; it is mapped
// linearly onto [0, 1], so lattice points give exactly 0.5 and the result never leaves [0, 1].
//
// Properties callers may rely on: deterministic, continuous with a continuous first derivative,
// periodic with period 256 in both axes, computed in 32-bit float. Non-finite inputs give 0.5.
#pragma once

namespace ew {

float PerlinNoise(float x, float y);

}  // namespace ew
