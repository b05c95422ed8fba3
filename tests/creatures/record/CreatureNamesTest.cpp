// The dragon kinds' shown names: one for each of the 21 kinds in each language, all different.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "creatures/record/CreatureNames.h"

namespace ew {
namespace {

TEST(CreatureNames, EveryKindHasItsOwnNameInBothLanguages) {
    std::set<std::string> chinese, english;
    for (int i = 0; i < Creature::kCreatureTypeCount; ++i) {
        const auto type = static_cast<Creature::CreatureType>(i);
        const std::string zh = CreatureDisplayName(type), en = CreatureEnglishName(type);
        // The insert reports false for a name already in the set, so one expectation covers both
        // empty and repeated names.
        EXPECT_TRUE(!zh.empty() && chinese.insert(zh).second) << EnumName(type);
        EXPECT_TRUE(!en.empty() && english.insert(en).second) << EnumName(type);
        // One side is a std::string, so the texts are compared, not pointers.
        EXPECT_NE(en, EnumName(type)) << "the code name is not a name to read";
    }
    EXPECT_STREQ(CreatureEnglishName(Creature::CreatureType::RedBlackDragon), "Red and Black Dragon");
    EXPECT_STREQ(CreatureDisplayName(Creature::CreatureType::RedDragon), "红龙");
    // 21 is one past the last kind. An unknown kind gives an empty string here, whereas EnumName
    // gives null.
    EXPECT_STREQ(CreatureDisplayName(static_cast<Creature::CreatureType>(21)), "");
    EXPECT_EQ(CreatureNameTexts().size(), 21u);
}

}  // namespace
}  // namespace ew
