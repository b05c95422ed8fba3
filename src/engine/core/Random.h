// The engine-wide random generator. Integer draws exclude the upper bound, float draws include
// both bounds. Seeded from the clock at start unless a seed is given (--seed).
// The generator is xorshift128, so a seed gives the same sequence on every platform and build.
#pragma once

#include <cstdint>

namespace ew {

class Random {
public:
    static void InitState(std::uint32_t seed);
    static void SeedFromClock();

    // [min, max) for integers; returns min when max <= min.
    static int Range(int min, int max);
    // [min, max] for floats.
    static float Range(float min, float max);
    // [0, 1].
    static float Value();

    static std::uint32_t NextUInt();
};

}  // namespace ew
