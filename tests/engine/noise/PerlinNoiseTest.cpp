// Perlin noise: the properties terrain generation relies on.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/noise/PerlinNoise.h"

namespace ew {
namespace {

TEST(PerlinNoise, LatticePointsAreExactlyOneHalf) {
    for (int x = -300; x <= 300; x += 7) {
        for (int y = -300; y <= 300; y += 11) {
            ASSERT_EQ(PerlinNoise(static_cast<float>(x), static_cast<float>(y)), 0.5f) << x << "," << y;
        }
    }
}

TEST(PerlinNoise, StaysInUnitRangeAndUsesMostOfIt) {
    float lo = 1, hi = 0;
    double sum = 0;
    int n = 0;
    for (int i = -400; i < 400; ++i) {
        for (int j = -400; j < 400; j += 3) {
            float v = PerlinNoise(i * 0.173f, j * 0.219f);
            ASSERT_GE(v, 0.0f);
            ASSERT_LE(v, 1.0f);
            lo = std::min(lo, v);
            hi = std::max(hi, v);
            sum += v;
            ++n;
        }
    }
    // Not flat, and centred on one half.
    EXPECT_LT(lo, 0.2f);
    EXPECT_GT(hi, 0.8f);
    EXPECT_NEAR(sum / n, 0.5, 0.02);
}

TEST(PerlinNoise, IsContinuous) {
    // The gradient of the raw noise is bounded, so a tiny step gives a tiny change everywhere,
    // including across cell borders and around zero.
    const float step = 1e-3f;
    for (float x = -3.0f; x < 3.0f; x += 0.0371f) {
        for (float y = -3.0f; y < 3.0f; y += 0.0413f) {
            float v = PerlinNoise(x, y);
            ASSERT_LT(std::fabs(PerlinNoise(x + step, y) - v), 4 * step) << x << "," << y;
            ASSERT_LT(std::fabs(PerlinNoise(x, y + step) - v), 4 * step) << x << "," << y;
        }
    }
    // Approaching a lattice line from both sides meets the same value.
    for (float y = 0.05f; y < 1.0f; y += 0.1f) {
        float below = PerlinNoise(std::nextafter(5.0f, 0.0f), y);
        float at = PerlinNoise(5.0f, y);
        EXPECT_NEAR(below, at, 1e-5f);
    }
}

TEST(PerlinNoise, IsDeterministicAndFixed) {
    // Pinned values: a change here changes every generated landscape.
    struct Case {
        float x, y, expected;
    };
    const Case cases[] = {
        {0.5f, 0.5f, 0.713388324f}, {10.25f, 3.75f, 0.561563492f}, {-7.3f, 12.9f, 0.389688253f},
        {(0 + 1337) * 0.008f, (0 + 1337) * 0.008f, 0.273612559f}, {1000.1f, -2000.7f, 0.509728968f},
    };
    for (const Case& c : cases) {
        EXPECT_FLOAT_EQ(PerlinNoise(c.x, c.y), c.expected) << c.x << "," << c.y;
        EXPECT_EQ(PerlinNoise(c.x, c.y), PerlinNoise(c.x, c.y));
    }
}

TEST(PerlinNoise, RepeatsEvery256AndHandlesExtremeInputs) {
    EXPECT_FLOAT_EQ(PerlinNoise(3.25f, 4.375f), PerlinNoise(3.25f + 256.0f, 4.375f - 512.0f));
    const float inf = std::numeric_limits<float>::infinity();
    EXPECT_EQ(PerlinNoise(std::nanf(""), 1.0f), 0.5f);
    EXPECT_EQ(PerlinNoise(1.0f, inf), 0.5f);
    EXPECT_EQ(PerlinNoise(3e38f, -3e38f), 0.5f);  // whole numbers: lattice points
}

}  // namespace
}  // namespace ew
