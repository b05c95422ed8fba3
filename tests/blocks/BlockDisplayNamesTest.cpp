// The names a player reads for the block kinds: one for every kind in each language, no two kinds
// sharing one (the English is looked up by the Chinese), and never the code name of a kind whose
// code name is not a plain word.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "blocks/BlockDisplayNames.h"

namespace ew {
namespace {

using T = BlockObj::BlockType;

TEST(BlockDisplayNames, EveryKindHasItsOwnReadableNameInBothLanguages) {
    std::set<std::string> chinese, english;
    for (int i = 0; i < BlockObj::kBlockTypeCount; ++i) {
        const auto type = static_cast<T>(i);
        const std::string zh = BlockDisplayName(type), en = BlockEnglishName(type);
        EXPECT_FALSE(zh.empty() || en.empty()) << EnumName(type);
        EXPECT_TRUE(chinese.insert(zh).second) << zh << " is the name of two kinds";
        EXPECT_TRUE(english.insert(en).second) << en << " is the name of two kinds";
        const bool codeName =
            en == EnumName(type) && en.find_first_of("ABCDEFGHIJKLMNOPQRSTUVWXYZ", 1) != std::string::npos;
        EXPECT_FALSE(codeName) << en << " is the code name, not a name to read";
    }
    EXPECT_EQ(BlockNameTexts().size(), static_cast<std::size_t>(BlockObj::kBlockTypeCount));
}

TEST(BlockDisplayNames, TheColourFamiliesReadAsColourAndMaterial) {
    const std::tuple<T, const char*, const char*> cases[] = {
        {T::BrickRed, "红砖", "Red Brick"},        {T::MetalBlue, "蓝色金属", "Blue Metal"},
        {T::BasePeach, "桃色方块", "Peach Block"}, {T::WoolRed, "红色羊毛", "Red Wool"},
        {T::AutumLeaves, "秋叶", "Autumn Leaves"}, {T::StoneCobble, "圆石", "Cobblestone"},
    };
    for (const auto& [type, zh, en] : cases) {
        EXPECT_STREQ(BlockDisplayName(type), zh) << EnumName(type);
        EXPECT_STREQ(BlockEnglishName(type), en) << EnumName(type);
    }
    EXPECT_STREQ(BlockDisplayName(static_cast<T>(119)), "");
    EXPECT_STREQ(BlockEnglishName(static_cast<T>(-1)), "");
}

}  // namespace
}  // namespace ew
