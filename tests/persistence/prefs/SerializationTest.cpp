// The preference facade against an in-memory store: the key table, the unlock bookkeeping, the
// video counters, player position, the secure family and the one-time upgrade.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/prefs/MemoryPreferenceStore.h"
#include "engine/prefs/PreferenceStore.h"
#include "persistence/prefs/KeyScramble.h"
#include "persistence/prefs/Serialization.h"

namespace game {

// Stand-ins for the catalogue's and the creatures' enumerations, named as the game names them.
enum class BlockType { Air, Daisy, Stairs, None };
enum class BlockCategory { Basic, Special, Flower, House, None };
enum class CreatureType : int { VivevDragon, Second, Third, GreenDragon, Fifth, Unnamed = 40 };

const char* EnumName(BlockType t) {
    switch (t) {
        case BlockType::Air: return "Air";
        case BlockType::Daisy: return "Daisy";
        case BlockType::Stairs: return "Stairs";
        case BlockType::None: return "None";
    }
    return nullptr;
}
const char* EnumName(BlockCategory c) {
    static const char* names[] = {"Basic", "Special", "Flower", "House", "None"};
    auto i = static_cast<unsigned>(c);
    return i < 5 ? names[i] : nullptr;
}
const char* EnumName(CreatureType t) {
    switch (t) {
        case CreatureType::VivevDragon: return "VivevDragon";
        case CreatureType::Second: return "Second";
        case CreatureType::Third: return "Third";
        case CreatureType::GreenDragon: return "GreenDragon";
        case CreatureType::Fifth: return "Fifth";
        default: return nullptr;
    }
}

struct BlockObj {
    BlockType type = BlockType::Air;
    BlockCategory category = BlockCategory::None;
};

struct World {
    std::string worldName = "world2";
};

}  // namespace game

namespace {

using namespace Serialization;
using game::BlockCategory;
using game::BlockObj;
using game::BlockType;
using game::CreatureType;

class SerializationTest : public ::testing::Test {
protected:
    void TearDown() override { SetUpgradeHook(nullptr); }
    ew::PreferenceStore& store() { return scoped.store(); }
    ew::ScopedPreferenceStore scoped;
};

TEST_F(SerializationTest, AnEmptyStoreReadsAsANewPlayer) {
    EXPECT_TRUE(GetSoundOn());
    EXPECT_EQ(GetQuality(), -1);
    EXPECT_EQ(GetSensitivity(), 2.0f);
    EXPECT_FALSE(GetRated());
    EXPECT_FALSE(GetBlockUnlocked(BlockObj{BlockType::Daisy, BlockCategory::Flower}, false));
    EXPECT_TRUE(GetCreatureUnlocked(CreatureType::VivevDragon));
    EXPECT_TRUE(GetCreatureUnlocked(CreatureType::Third));
    EXPECT_FALSE(GetCreatureUnlocked(CreatureType::GreenDragon));
    EXPECT_EQ(GetNumberCreaturesUnlocked(), 0);
    for (auto c : {BlockCategory::Basic, BlockCategory::Special, BlockCategory::Flower, BlockCategory::House}) {
        EXPECT_EQ(GetVideosWatched(c), 0);
        EXPECT_EQ(GetBlocksInCategoryUnlocked(c, 0), 0);
    }
    EXPECT_EQ(OldGetVideosWatched(), 0);
    EXPECT_EQ(GetPlayerPos(game::World{}), ew::Vector3(0, 100, 10));
    EXPECT_EQ(GetString(keys::TimeSinceDragon, "dragontime"), "dragontime");
}

TEST_F(SerializationTest, WritesUseTheExactKeysAndKinds) {
    SaveSettings(false, 2, 3.5f);
    SetRated();
    SavePlayerPos({1.5f, 2.5f, -3.0f}, game::World{});
    SavePlayerPos({9, 9, 9}, "other");
    EXPECT_EQ(store().GetInt("Quality", -9), 2);
    EXPECT_EQ(store().GetInt("SoundOn", -9), 0);
    EXPECT_EQ(store().GetFloat("Sensitivity", -9), 3.5f);
    EXPECT_EQ(store().GetInt("Rated", -9), 1);
    EXPECT_EQ(store().GetFloat("Playerworld2x", -9), 1.5f);
    EXPECT_EQ(store().GetFloat("Playerworld2y", -9), 2.5f);
    EXPECT_EQ(store().GetFloat("Playerworld2z", -9), -3.0f);
    EXPECT_EQ(GetPlayerPos("other"), ew::Vector3(9, 9, 9));
    EXPECT_FALSE(GetSoundOn());
    EXPECT_EQ(GetQuality(), 2);
    EXPECT_TRUE(GetRated());
}

TEST_F(SerializationTest, FlagsAreExactlyOne) {
    store().SetInt("SoundOn", 5);
    EXPECT_FALSE(GetSoundOn());  // not 1, even though the default is true
    store().SetInt("k", 1);
    EXPECT_TRUE(GetBool("k", false));
    store().SetFloat("f", 1.0f);  // a float is not a flag: absent for an integer read
    EXPECT_TRUE(GetBool("f", true));
    EXPECT_FALSE(GetBool("f", false));
}

TEST_F(SerializationTest, CreatureUnlocks) {
    // The first three kinds are unlocked without a read and are never written.
    SetCreatureUnlocked(CreatureType::Second, true);
    EXPECT_FALSE(store().HasKey("Second"));
    EXPECT_FALSE(store().HasKey("creatures"));
    store().SetInt("VivevDragon", 0);  // a stored value cannot lock them
    EXPECT_TRUE(GetCreatureUnlocked(CreatureType::VivevDragon));

    SetCreatureUnlocked(CreatureType::GreenDragon, true);
    EXPECT_TRUE(GetCreatureUnlocked(CreatureType::GreenDragon));
    EXPECT_EQ(store().GetInt("GreenDragon", 0), 1);
    EXPECT_EQ(GetNumberCreaturesUnlocked(), 1);
    SetCreatureUnlocked(CreatureType::GreenDragon, true);  // already unlocked: nothing
    EXPECT_EQ(GetNumberCreaturesUnlocked(), 1);

    // A locked write still counts (the caller's business), and a value without a name is keyed
    // by its number.
    SetCreatureUnlocked(CreatureType::Fifth, false);
    EXPECT_EQ(store().GetInt("Fifth", -1), 0);
    EXPECT_EQ(GetNumberCreaturesUnlocked(), 2);
    SetCreatureUnlocked(CreatureType::Unnamed, true);
    EXPECT_EQ(store().GetInt("40", 0), 1);

    // Negative values are large when compared as unsigned: read from the store.
    EXPECT_FALSE(GetCreatureUnlocked(static_cast<CreatureType>(-1)));
    SetNumberCreaturedUnlocked(7);
    EXPECT_EQ(store().GetInt("creatures", 0), 7);
}

TEST_F(SerializationTest, BlockUnlocksRaiseTheCategoryCounterOnce) {
    BlockObj daisy{BlockType::Daisy, BlockCategory::Flower};
    SetBlockUnlocked(daisy, true);
    SetBlockUnlocked(daisy, true);
    EXPECT_TRUE(GetBlockUnlocked(daisy, false));
    EXPECT_EQ(store().GetInt("Daisy", 0), 1);
    EXPECT_EQ(GetBlocksInCategoryUnlocked(BlockCategory::Flower, 0), 1);
    EXPECT_EQ(store().GetInt("Flower", 0), 1);

    // The counter rises whatever the flag; the entry's category decides which counter.
    SetBlockUnlocked(BlockObj{BlockType::Stairs, BlockCategory::Basic}, false);
    EXPECT_EQ(store().GetInt("Basic", 0), 1);
    EXPECT_FALSE(GetBlockUnlocked(BlockObj{BlockType::Stairs, BlockCategory::House}, true));

    // The kind None and the category None share the key "None".
    SetBlockUnlocked(BlockObj{BlockType::None, BlockCategory::Basic}, true);
    EXPECT_EQ(GetBlocksInCategoryUnlocked(BlockCategory::None, 0), 1);
    EXPECT_EQ(GetBlocksInCategoryUnlocked("Special", 4), 4);  // the caller's default
}

TEST_F(SerializationTest, VideoCounters) {
    SetVideosWatched(3, BlockCategory::Special);
    EXPECT_EQ(store().GetInt("specialvideos", 0), 3);
    EXPECT_EQ(GetVideosWatched(BlockCategory::Special), 3);
    store().SetInt("specialvideos", 9);
    EXPECT_EQ(GetVideosWatched(BlockCategory::None), 0);  // whatever is stored
    EXPECT_EQ(GetVideosWatched(static_cast<BlockCategory>(17)), 0);

    // The start-up form: counters at 1 or less (or absent) take the amount, others stay.
    store().DeleteAll();
    store().SetInt("basicvideos", 1);
    store().SetInt("housevideos", 3);
    SetVideosWatched(0, BlockCategory::None);
    EXPECT_EQ(store().GetInt("basicvideos", -1), 0);
    EXPECT_EQ(store().GetInt("housevideos", -1), 3);
    EXPECT_EQ(store().GetInt("flowervideos", -1), 0);
    EXPECT_EQ(store().GetInt("specialvideos", -1), 0);

    store().DeleteAll();
    SetVideosWatched(5, static_cast<BlockCategory>(17));  // not a category: nothing written
    SetVideosWatched(5, "Nonsense");
    EXPECT_FALSE(store().HasKey("basicvideos"));
    store().SetInt("videos", 12);
    EXPECT_EQ(OldGetVideosWatched(), 12);
}

TEST_F(SerializationTest, SecureFamilyHidesKeysAndRejectsHalfEditedIntegers) {
    const std::string hidden = KeyScramble::ScrambleStringFlip("coins");
    SetIntSecure("coins", 250);
    EXPECT_EQ(GetIntSecure("coins", -1), 250);
    EXPECT_EQ(store().GetInt(hidden, 0), 250);
    EXPECT_EQ(store().GetString("coins", ""), KeyScramble::ScrambleStringFlip("250"));

    store().SetInt(hidden, 9999);  // a hand edit of the integer half
    EXPECT_EQ(GetIntSecure("coins", -1), -1);
    store().SetInt(hidden, 250);
    store().DeleteKey("coins");  // the guard half missing
    EXPECT_EQ(GetIntSecure("coins", -1), -1);
    EXPECT_EQ(GetIntSecure("never", -7), -7);
    SetIntSecure("neg", -40);
    EXPECT_EQ(GetIntSecure("neg", 0), -40);

    SetBoolSecure("vip", true);
    EXPECT_TRUE(GetBoolSecure("vip", false));
    EXPECT_FALSE(store().HasKey("vip"));
    SetStringSecure("name", "Ember");
    EXPECT_EQ(GetStringSecure("name", ""), "Ember");
    EXPECT_EQ(store().GetString(KeyScramble::ScrambleStringFlip("name"), ""), "Ember");
    EXPECT_EQ(GetStringSecure("missing", "d"), "d");
}

TEST_F(SerializationTest, UpdateSaveDataRunsTheUpgradeOnceWithTheOldCounter) {
    std::vector<int> runs;
    SetUpgradeHook([&](int videos) {
        EXPECT_EQ(store().GetInt("Played 1.9 Updatez", 0), 1);  // the flag is written first
        runs.push_back(videos);
    });
    store().SetInt("videos", 6);
    UpdateSaveData();
    UpdateSaveData();
    EXPECT_EQ(runs, std::vector<int>{6});

    store().DeleteAll();
    SetUpgradeHook(nullptr);
    UpdateSaveData();  // no upgrade code yet: only the flag
    EXPECT_EQ(store().GetInt("Played 1.9 Updatez", 0), 1);
}

TEST(SerializationSave, SavePrefsAsksTheCurrentStoreToSave) {
    struct CountingStore : ew::MemoryPreferenceStore {
        void Save() override { ++saves; }
        int saves = 0;
    };
    auto counting = std::make_shared<CountingStore>();
    ew::ScopedPreferenceStore scoped(counting);
    SavePrefs();
    EXPECT_EQ(counting->saves, 1);
}

}  // namespace
