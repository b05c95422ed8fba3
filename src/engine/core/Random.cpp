/*
 * Draws numbers from one process-wide xorshift128 state, seeded from the clock on first use and
 * replaced whole by InitState or SeedFromClock. The ranged draws all build on NextUInt, so an
 * extra draw anywhere shifts the results of those after it.
 */
#include "engine/core/Random.h"

#include <chrono>

namespace ew {
namespace {

struct XorShift128 {
    std::uint32_t x = 123456789, y = 362436069, z = 521288629, w = 88675123;

    void Seed(std::uint32_t seed) {
        // Spread the seed over the four words with the usual 32-bit LCG; w must never be all zero.
        x = seed;
        y = x * 1812433253u + 1u;
        z = y * 1812433253u + 1u;
        w = z * 1812433253u + 1u;
        if ((x | y | z | w) == 0) w = 88675123;
    }

    std::uint32_t Next() {
        std::uint32_t t = x ^ (x << 11);
        x = y;
        y = z;
        z = w;
        w = w ^ (w >> 19) ^ t ^ (t >> 8);
        return w;
    }
};

XorShift128& Generator() {
    static XorShift128 generator = [] {
        XorShift128 g;
        g.Seed(static_cast<std::uint32_t>(std::chrono::steady_clock::now().time_since_epoch().count()));
        return g;
    }();
    return generator;
}

}  // namespace

void Random::InitState(std::uint32_t seed) { Generator().Seed(seed); }

void Random::SeedFromClock() {
    Generator().Seed(static_cast<std::uint32_t>(std::chrono::system_clock::now().time_since_epoch().count()));
}

std::uint32_t Random::NextUInt() { return Generator().Next(); }

int Random::Range(int min, int max) {
    // An empty range uses up no draw, so the sequence does not advance.
    if (max <= min) return min;
    // The difference can exceed int: from -2147483648 to 2147483647 it is 4294967295.
    std::uint64_t span = static_cast<std::uint64_t>(static_cast<std::int64_t>(max) - min);
    return static_cast<int>(min + static_cast<std::int64_t>(NextUInt() % span));
}

float Random::Value() {
    // 24 random bits mapped onto [0, 1] with both ends reachable.
    return static_cast<float>(NextUInt() >> 8) / static_cast<float>((1u << 24) - 1u);
}

float Random::Range(float min, float max) { return min + (max - min) * Value(); }

}  // namespace ew
