// The one-time upgrade from the single old video counter to per-kind unlocks.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <set>

#include "creatures/record/Creature.h"
#include "engine/fs/DataFolder.h"
#include "engine/prefs/PreferenceStore.h"
#include "persistence/prefs/Serialization.h"
#include "persistence/upgrade/DataVersionUpdater.h"

namespace {

namespace fs = std::filesystem;
using ew::BlockObj;

// The upgrade under test works on process-wide state: the preferences, the data folder and the
// hooks. Each test therefore gets its own store, held in prefs_ for the life of the fixture, and
// its own empty folder.
class Upgrade : public ::testing::Test {
protected:
    void SetUp() override {
        // The static counter tells apart tests that run in one process and the process id tells
        // apart processes that run side by side, so no two fixtures share a folder.
        static int serial = 0;
        data_ =
            fs::temp_directory_path() / ("ew-upgrade-" + std::to_string(::getpid()) + "-" + std::to_string(++serial));
        fs::create_directories(data_);
        ew::DataFolder::SetOverride(data_);
    }
    void TearDown() override {
        // The hook set by Install would otherwise outlive the test. The folder override is
        // likewise cleared before the folder it points at is deleted.
        Serialization::SetUpgradeHook(nullptr);
        ew::DataFolder::SetOverride({});
        fs::remove_all(data_);
    }
    static int Counter(const char* category) { return Serialization::GetBlocksInCategoryUnlocked(category, 0); }
    // Asks for each kind by its enum name with false as the fallback, so a kind with no stored
    // entry counts as locked.
    static int UnlockedKinds() {
        int n = 0;
        for (int t = 0; t < BlockObj::kBlockTypeCount; ++t) {
            n += Serialization::GetBlockUnlocked(EnumName(static_cast<BlockObj::BlockType>(t)), false);
        }
        return n;
    }
    ew::ScopedPreferenceStore prefs_;
    fs::path data_;
};

// An old counter of 0 together with an empty data folder stands for a new player: three creatures
// are there from the start, and both tutorials stay open.
TEST_F(Upgrade, AFreshInstallationUnlocksNothing) {
    DataVersionUpdater::OnePointNineUpdate(0);
    EXPECT_FALSE(Serialization::GetBool(Serialization::keys::ControlsTutorialComplete, false));
    EXPECT_FALSE(Serialization::GetBool(Serialization::keys::DragonTutorialComplete, false));
    EXPECT_EQ(Serialization::GetNumberCreaturesUnlocked(), 3);
    EXPECT_EQ(UnlockedKinds(), 0);
}

TEST_F(Upgrade, TheOldCounterUnlocksItsRowsWithTheListedCategories) {
    struct Case {
        int videos;
        int kinds, basic, flower, special, house;
    };
    // The four category counts add up to kinds, as in 7 + 1 + 1 + 1 = 10 for one video. The last
    // two rows show the ceiling: 1000 videos unlock no more than 24 do.
    const Case cases[] = {
        {1, 10, 7, 1, 1, 1},       {2, 14, 8, 2, 2, 2},         {13, 61, 22, 10, 15, 14},
        {24, 112, 46, 10, 42, 14}, {1000, 112, 46, 10, 42, 14},
    };
    for (const Case& c : cases) {
        // A nested store per case starts again from nothing unlocked. With a shared one, the kinds
        // of the earlier case would already be unlocked and the next count would mix both.
        ew::ScopedPreferenceStore prefs;
        DataVersionUpdater::OnePointNineUpdate(c.videos);
        EXPECT_EQ(UnlockedKinds(), c.kinds) << c.videos;
        EXPECT_EQ(Counter("Basic"), c.basic) << c.videos;
        EXPECT_EQ(Counter("Flower"), c.flower) << c.videos;
        EXPECT_EQ(Counter("Special"), c.special) << c.videos;
        EXPECT_EQ(Counter("House"), c.house) << c.videos;
        EXPECT_EQ(Serialization::GetVideosWatched("Basic"), 0) << "the video counters are the menu's business";
    }
    // The set drops repeats, so 112 different kinds is the same ceiling that the cases reach at 24
    // videos.
    std::set<BlockObj::BlockType> distinct;
    for (const auto& row : DataVersionUpdater::UpgradeTable()) {
        for (const auto& e : row.entries)
            distinct.insert(e.type);
    }
    EXPECT_EQ(distinct.size(), 112u);
}

TEST_F(Upgrade, AKindAlreadyUnlockedRaisesNoCounterAndOldPlayersSkipTheTutorials) {
    Serialization::SetBlockUnlocked("Sand", "Basic", true);  // counter Basic = 1
    // Two dragons stored as 1 lift the creature count from the 3 of a fresh installation to 5.
    Serialization::SetInt("GreenDragon", 1);
    Serialization::SetInt("PinkDragon", 1);
    fs::create_directories(data_ / "voxelGameSaves" / "world61");
    DataVersionUpdater::OnePointNineUpdate(1);
    EXPECT_EQ(Counter("Basic"), 7) << "1 before, 6 new: Sand was unlocked already";
    EXPECT_TRUE(Serialization::GetBool(Serialization::keys::ControlsTutorialComplete, false));
    EXPECT_TRUE(Serialization::GetBool(Serialization::keys::DragonTutorialComplete, false));
    EXPECT_EQ(Serialization::GetNumberCreaturesUnlocked(), 5);
}

TEST_F(Upgrade, RunsOncePerInstallationThroughTheHook) {
    int turned = 0;
    DataVersionUpdater::SetScreenOrientationHook([&] { ++turned; });
    DataVersionUpdater::Install();
    // Three videos give 18 kinds, four more than the 14 for two videos, so the hook must have
    // passed on this stored number.
    Serialization::SetInt(Serialization::keys::OldVideos, 3);
    Serialization::UpdateSaveData();
    Serialization::UpdateSaveData();
    // The lambda holds a reference to the local turned, and TearDown clears only the upgrade hook,
    // so this one has to go before the test returns.
    DataVersionUpdater::SetScreenOrientationHook(nullptr);
    EXPECT_EQ(turned, 1);
    EXPECT_EQ(UnlockedKinds(), 18);
}

}  // namespace
