// Perlin noise: the properties terrain generation relies on.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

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

TEST(PerlinNoise, SpreadsAboutZeroToOneWithinItsBounds) {
    std::vector<float> v;
    double sum = 0;
    for (int i = -400; i < 400; ++i) {
        for (int j = -400; j < 400; j += 3) {
            v.push_back(PerlinNoise(i * 0.173f, j * 0.219f));
            ASSERT_GE(v.back(), 0.5f - 0.70710679f);
            ASSERT_LE(v.back(), 0.5f + 0.70710679f);
            sum += v.back();
        }
    }
    std::sort(v.begin(), v.end());
    auto at = [&](double p) { return v[static_cast<std::size_t>(p * static_cast<double>(v.size() - 1))]; };
    // 98 % of samples between about 0 and about 1, centred on one half; the tails reach past both
    EXPECT_NEAR(at(0.01), 0.03, 0.03);
    EXPECT_NEAR(at(0.99), 0.97, 0.03);
    EXPECT_LT(v.front(), 0.0f);
    EXPECT_GT(v.back(), 1.0f);
    EXPECT_NEAR(sum / static_cast<double>(v.size()), 0.5, 0.02);
    // the terrain's tree test (at or below 0.1) passes for a few percent of samples
    const double belowTenth = static_cast<double>(std::upper_bound(v.begin(), v.end(), 0.1f) - v.begin()) / static_cast<double>(v.size());
    EXPECT_GT(belowTenth, 0.02);
    EXPECT_LT(belowTenth, 0.06);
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
        {0.5f, 0.5f, 0.801776707f}, {10.25f, 3.75f, 0.587063909f}, {-7.3f, 12.9f, 0.343995631f},
        {(0 + 1337) * 0.008f, (0 + 1337) * 0.008f, 0.17983982f}, {1000.1f, -2000.7f, 0.513758838f},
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
