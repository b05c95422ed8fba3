/*
 * Checks the small value types and containers the world is keyed by: position hashing and
 * equality, integer vector arithmetic, the order in which the chunk dictionary lists its entries,
 * and which world names are accepted.
 */
#include <gtest/gtest.h>

#include <concepts>
#include <unordered_set>

#include "world/ChunkDictionary.h"
#include "world/Vector3Int.h"
#include "world/WorldName.h"
#include "world/WorldPos.h"

namespace ew {
namespace {

// The hash is x * 1619 ^ y * 31337 ^ z * 6971, cut to 32 bits. For x 2000000 the product
// 3238000000 is too large and wraps to 3238000000 - 4294967296 = -1056967296.
TEST(WorldPos, HashIsTheGamesFormulaInWrappingArithmetic) {
    struct Case {
        WorldPos p;
        std::int32_t hash;
    };
    const Case cases[] = {
        {{0, 0, 0}, 0},
        {{1, 0, 0}, 1619},
        {{0, 1, 0}, 31337},
        {{0, 0, 1}, 6971},
        {{1, 1, 1}, 1619 ^ 31337 ^ 6971},
        {{2000000, 0, 0}, -1056967296},
        {{-1, 0, 0}, -1619},
        {{-10, 0, 20}, (-10 * 1619) ^ (20 * 6971)},
    };
    for (const auto& c : cases) EXPECT_EQ(c.p.GetHashCode(), c.hash) << c.p.x << "," << c.p.y << "," << c.p.z;
    EXPECT_EQ((WorldPos(1, 1, 1).GetHashCode()), 26369);
    EXPECT_EQ((Vector3Int(1, 1, 1).GetHashCode()), 26369);
}

TEST(WorldPos, EqualityIsFieldByFieldAndNeverAcrossTypes) {
    EXPECT_EQ(WorldPos(1, 2, 3), WorldPos(1, 2, 3));
    EXPECT_NE(WorldPos(1, 2, 3), WorldPos(1, 2, 4));
    // Checked while compiling: a comparison between the two types must not even build, though both
    // hold three integers.
    static_assert(!std::equality_comparable_with<WorldPos, Vector3Int>);
    std::unordered_set<WorldPos> set{{1, 2, 3}, {1, 2, 3}, {-1, 0, 0}};
    EXPECT_EQ(set.size(), 2u);
}

TEST(Vector3Int, AddsWrapsAndPrints) {
    EXPECT_EQ(Vector3Int(1, -2, 3).ToString(), "(1, -2, 3)");
    EXPECT_EQ(Vector3Int(1, 2, 3) + Vector3Int(-1, 1, 0), Vector3Int(0, 3, 3));
    // The lowest int is written as a subtraction because 2147483648 does not fit in an int.
    EXPECT_EQ((Vector3Int(2147483647, 0, 0) + Vector3Int(1, 0, 0)).x, -2147483647 - 1);
}

TEST(ChunkDictionary, EnumeratesInInsertionOrderReusingFreedSlots) {
    ChunkDictionary d;
    // These addresses are mere markers with no chunk behind them, so the dictionary must store and
    // compare them without ever following them.
    auto* a = reinterpret_cast<MoxVoxel::Chunk*>(0x10);
    auto* b = reinterpret_cast<MoxVoxel::Chunk*>(0x20);
    auto* c = reinterpret_cast<MoxVoxel::Chunk*>(0x30);
    d.Set({0, 0, 0}, a);
    d.Set({10, 0, 0}, b);
    d.Set({20, 0, 0}, c);
    d.Remove({0, 0, 0});
    d.Set({30, 0, 0}, a);  // takes the first slot
    auto e = d.Entries();
    ASSERT_EQ(e.size(), 3u);
    EXPECT_EQ(e[0].first, WorldPos(30, 0, 0));
    EXPECT_EQ(e[1].first, WorldPos(10, 0, 0));
    EXPECT_EQ(e[2].first, WorldPos(20, 0, 0));
    EXPECT_EQ(d.Find({10, 0, 0}), b);
    EXPECT_EQ(d.Find({0, 0, 0}), nullptr);
}

// Separators, dots, spaces, colons, line breaks and letters outside ASCII are all refused, and
// each refusal must come with a text that says why.
TEST(WorldName, OnlyOnePlainPathSegmentIsAccepted) {
    for (const char* ok : {"world2", "My_World-3", "a"}) EXPECT_TRUE(IsSafeWorldName(ok)) << ok;
    for (const char* bad : {"", "..", ".", "a/b", "..\\x", "a b", "wörld", "x.bin", "/abs", "C:", "a\nb"}) {
        EXPECT_FALSE(IsSafeWorldName(bad)) << bad;
        EXPECT_NE(WorldNameProblem(bad), "");
    }
    // Length is limited too: 65 plain letters are already too many.
    EXPECT_FALSE(IsSafeWorldName(std::string(65, 'a')));
}

}  // namespace
}  // namespace ew
