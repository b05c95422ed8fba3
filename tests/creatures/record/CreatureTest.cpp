// The creature record: happiness decay and the full-happiness notice, mounting rules, kind names.
#include <gtest/gtest.h>

#include "creatures/record/Creature.h"

namespace ew {
namespace {

using Type = Creature::CreatureType;

// A creature that has never been full needs 1 or more. Once it has been full, 0.5 is enough, and
// the limit is inclusive: 0.5 passes and 0.49 does not.
TEST(Creature, CanMountOnceFullThenDownToHalf) {
    struct Case {
        float happiness;
        bool wasFull;
        bool canMount;
    };
    const Case cases[] = {
        {0.9f, false, false}, {1.0f, false, true}, {1.2f, false, true}, {0.5f, true, true},
        {0.49f, true, false}, {0.9f, true, true},  {0.0f, true, false},
    };
    for (const Case& c : cases) {
        Creature creature;
        // Both fields are written directly, since the Happiness setter would mark a full creature
        // itself and spoil the rows that start with false.
        creature.happiness = c.happiness;
        creature.HasBeenMaxHappiness = c.wasFull;
        EXPECT_EQ(creature.CanMount(), c.canMount) << c.happiness << " full before " << c.wasFull;
    }
    Creature c;
    c.Happiness(0.9f);
    EXPECT_FALSE(c.CanMount());
    c.Happiness(1.0f);
    c.Happiness(0.5f);
    EXPECT_TRUE(c.CanMount()) << "HasBeenMaxHappiness never clears";
}

TEST(Creature, HappinessDecaysOneHundredthPerMinuteAndReportsFull) {
    Creature c;
    int notices = 0;
    c.MaxHappiness = [&] { ++notices; };
    EXPECT_EQ(c.CreatureName, "DRAGONNNY");
    EXPECT_EQ(c.happiness, 0.0f);

    c.Happiness(1.5f);
    EXPECT_EQ(c.Happiness(), 1.5f) << "no clamping";
    EXPECT_EQ(notices, 1);
    c.OnUpdate(0);
    EXPECT_EQ(notices, 2) << "every update that finds it at 1 or above tells again";

    c.Happiness(1.0f);
    // Setting the value to 1 has just sent a notice of its own, so the count starts again before
    // the updates.
    notices = 0;
    // 3600 steps of 1/60 s make one minute, which costs 0.01.
    for (int i = 0; i < 3600; ++i)
        c.OnUpdate(1.0f / 60.0f);
    EXPECT_NEAR(c.happiness, 0.99f, 1e-4f);
    EXPECT_EQ(notices, 0) << "the first step already takes it below 1";

    // Ten seconds would take away about 0.0017, far more than is left, so this step has to stop at
    // zero.
    c.happiness = 0.00001f;
    c.OnUpdate(10);
    EXPECT_EQ(c.happiness, 0.0f) << "never below zero";
}

TEST(Creature, DecayDoesNotDependOnTheFrameRate) {
    // at 6,000 frames a second a frame's share is below the spacing of floats near 1
    for (int framesPerSecond : {60, 6000, 100000}) {
        Creature c;
        c.Happiness(1.0f);
        int notices = 0;
        // Attached after the creature was filled, so the setter's own notice is not counted.
        c.MaxHappiness = [&] { ++notices; };
        const float dt = 1.0f / static_cast<float>(framesPerSecond);
        // Always one simulated minute. At 6,000 frames a second a step takes about 2.8e-8, which a
        // plain float subtraction near 1 would round away, leaving the creature full for ever.
        for (int i = 0; i < 60 * framesPerSecond; ++i) c.OnUpdate(dt);
        EXPECT_NEAR(c.happiness, 0.99f, 1e-5f) << framesPerSecond;
        EXPECT_EQ(notices, 0) << framesPerSecond << " frames a second: it was full only before the first frame";
    }
    // a change from outside (the chat, a video) is followed, not overwritten by the running sum
    Creature c;
    c.Happiness(0.5f);
    c.OnUpdate(60);
    c.happiness += 0.05f;
    // A step of zero time adds no decay, so the result shows just the outside change: 0.5 - 0.01 +
    // 0.05 = 0.54.
    c.OnUpdate(0);
    EXPECT_NEAR(c.happiness, 0.54f, 1e-6f);
}

TEST(Creature, KindNamesAreTheDeclaredOnes) {
    struct Case {
        int value;
        const char* name;
    };
    // 21 and -1 lie just outside the range at either end and must give null, not a neighbouring
    // name.
    const Case cases[] = {{0, "VivevDragon"},     {1, "AquaDragon"},    {2, "BananaDragon"}, {13, "PinkDragon"},
                          {17, "RedBlackDragon"}, {20, "YellowDragon"}, {21, nullptr},       {-1, nullptr}};
    for (const Case& c : cases) {
        const char* name = EnumName(static_cast<Type>(c.value));
        if (!c.name) {
            EXPECT_EQ(name, nullptr) << c.value;
            continue;
        }
        EXPECT_STREQ(name, c.name);
        EXPECT_EQ(ParseCreatureType(c.name), static_cast<Type>(c.value));
    }
    // Parsing is case-sensitive, and an unknown name gives an empty result.
    EXPECT_FALSE(ParseCreatureType("pinkdragon").has_value());
}

}  // namespace
}  // namespace ew
