/*
 * Checks the bounds of the integer and float draws, and that reseeding the shared generator
 * replays its sequence.
 */
#include "engine/core/Random.h"

#include <gtest/gtest.h>

#include <set>

namespace ew {
namespace {

TEST(Random, IntegerDrawsExcludeTheUpperBoundAndFloatDrawsIncludeBoth) {
    // A fixed seed makes every run draw the same 2000 values, so the check that all four appear
    // cannot fail by chance.
    Random::InitState(42);
    std::set<int> seen;
    for (int i = 0; i < 2000; ++i) {
        int v = Random::Range(0, 4);
        ASSERT_GE(v, 0);
        ASSERT_LT(v, 4);
        seen.insert(v);
        float f = Random::Range(-1.0f, 1.0f);
        ASSERT_GE(f, -1.0f);
        ASSERT_LE(f, 1.0f);
    }
    EXPECT_EQ(seen.size(), 4u);
    EXPECT_EQ(Random::Range(5, 5), 5);
    // An empty or reversed range returns its first argument.
    EXPECT_EQ(Random::Range(7, 3), 7);
    EXPECT_EQ(Random::Range(-3, -2), -3);
}

TEST(Random, ASeedRepeatsTheSequence) {
    Random::InitState(1234);
    int a[8];
    for (int& v : a) v = Random::Range(0, 1000000);
    Random::InitState(1234);
    for (int v : a) EXPECT_EQ(Random::Range(0, 1000000), v);
}

}  // namespace
}  // namespace ew
