// The free-gift popup on a clock the test moves: a fresh installation offers a dragon and stamps
// the day, a day later a dragon is due again, a stamp that does not read back is due and mended,
// each kind of press asks for the video its offer promises (once, however often the host reports
// it), and with nothing left to give the popup takes itself away.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <string>
#include <vector>

#include "engine/ui/Text.h"
#include "inventory/PopupVideo.h"
#include "inventory/RewardFixture.h"
#include "persistence/prefs/Serialization.h"
#include "rewards/ADManager.h"

namespace ew {
namespace {

using Category = BlockObj::BlockCategory;
using Kind = BlockObj::BlockType;
using Clock = PopupVideo::Clock;
using namespace std::chrono_literals;

constexpr const char* kDragonText = "获得新的 \n龙!";
constexpr const char* kFreeBlocksText = "获取免费 \n方块!";
constexpr const char* kNewBlocksText = "获得新的 \n方块!";

// Noon of 24 December 2026, local time.
Clock::time_point Noon() {
    std::tm local{};
    local.tm_year = 2026 - 1900;
    local.tm_mon = 11;
    local.tm_mday = 24;
    local.tm_hour = 12;
    local.tm_isdst = -1;
    return Clock::from_time_t(std::mktime(&local));
}

std::string Stamp() {
    return Serialization::GetString(Serialization::keys::TimeSinceDragon, "dragontime");
}

struct PopupFixture : test::RewardFixture {
    app::PopupVideoButton gift;
    PopupVideo* popup = nullptr;
    Handle<GameObject> popupObject;
    Clock::time_point clock = Noon();

    // `stamp`: the stored text before the popup starts (none: a fresh installation).
    explicit PopupFixture(const std::vector<test::CatalogueEntry>& entries, const char* stamp = nullptr,
                          bool allDragons = false)
        : RewardFixture(entries, "popup") {
        if (stamp)
            Serialization::SetString(Serialization::keys::TimeSinceDragon, stamp);
        if (allDragons)
            for (int i = 0; i < Creature::kCreatureTypeCount; ++i)
                Serialization::SetCreatureUnlocked(static_cast<Creature::CreatureType>(i), true);
        gift = app::BuildPopupVideo(engine.scene(), hud, menu, egg, nullptr);
        popup = gift.popup;
        popupObject = popup->gameObject()->handle();
        popup->now = [this] { return clock; };
        Frames(1);
    }

    std::string Text() const { return gift.label->text; }
    int Requests(const char* placement) const { return host->CountCalls(placement); }
    // A press of the popup; its video reported in the next frame.
    void Press() {
        gift.button->onClick.Invoke();
        Frames(1);
    }
    bool OffersAvailableDragon() const {
        const auto& kinds = egg->availableCreatureTypes;
        return popup->showCreature && Text() == kDragonText &&
               std::find(kinds.begin(), kinds.end(), popup->creatureType) != kinds.end();
    }
};

std::vector<test::CatalogueEntry> SomeLockedBlocks() {
    return test::FreeFourAnd({{Kind::Stone, Category::Basic, 1}, {Kind::Rose, Category::Flower, 1}});
}

TEST(PopupVideo, AFreshInstallationOffersADragonAndADayLaterOneIsDueAgain) {
    PopupFixture f(SomeLockedBlocks());
    EXPECT_NE(Stamp(), "dragontime");
    EXPECT_FALSE(f.popup->DragonDue());
    EXPECT_TRUE(f.OffersAvailableDragon());

    // the dragon on offer: an egg video, and the button turns to blocks
    f.Press();
    EXPECT_EQ(f.Requests("PlayVideo"), 1);
    EXPECT_EQ(f.Requests("DragonVideo"), 1);
    EXPECT_EQ(f.Requests("BlockVideo"), 0);
    EXPECT_FALSE(f.popup->showCreature);
    EXPECT_EQ(f.Text(), kNewBlocksText);

    // blocks on offer: a block video for the next category of the rotation, whose reward screen
    // hides the heads-up display with the popup until the player closes it
    f.Press();
    EXPECT_EQ(f.Requests("BlockVideo"), 1);
    EXPECT_EQ(f.Requests("DragonVideo"), 1);
    EXPECT_EQ(f.Text(), kFreeBlocksText);
    f.Frames(1);
    ASSERT_TRUE(f.Shown(f.screen.panel));
    EXPECT_FALSE(f.Shown(f.gift.button));
    f.Seconds(5.1f);
    f.reward->CloseRewardScreen();
    f.reward->CloseRewardScreen();
    ASSERT_TRUE(f.Shown(f.gift.button));

    // just short of a day nothing changes; a day after the stamp the refresh offers a dragon
    const std::string firstStamp = Stamp();
    f.clock += 24h - 1s;
    f.Seconds(5.1f);
    EXPECT_FALSE(f.popup->DragonDue());
    EXPECT_FALSE(f.popup->showCreature);
    f.clock += 1s;
    EXPECT_TRUE(f.popup->DragonDue());
    f.Seconds(5.1f);
    EXPECT_TRUE(f.popup->showCreature);

    // the press that follows restarts the day, asks for blocks and offers a dragon again
    f.Press();
    EXPECT_EQ(f.Requests("BlockVideo"), 2);
    EXPECT_NE(Stamp(), firstStamp);
    EXPECT_FALSE(f.popup->DragonDue());
    EXPECT_TRUE(f.OffersAvailableDragon());
    EXPECT_EQ(f.menu->YesResponseAction, nullptr);
}

// Text that is not a stamp this code wrote is due: the popup runs on and the next dragon video
// writes a real stamp.
TEST(PopupVideo, AStampThatDoesNotReadBackIsDueAndReplaced) {
    for (const char* stamp : {"", "yesterday", "2026-12-24", "2026-13-01 10:00:00", "2027-02-30 10:00:00",
                              "2026-12-24 25:00:00", "2026-12-24 12:00:00 and more", "24/12/2026 12:00:00"}) {
        SCOPED_TRACE(stamp);
        PopupFixture f(SomeLockedBlocks(), stamp);
        EXPECT_TRUE(f.popup->DragonDue());
        EXPECT_EQ(f.Text(), kFreeBlocksText) << "a stored stamp, even a bad one, means blocks at start";
        f.Seconds(5.1f);
        EXPECT_TRUE(f.popup->showCreature);
        f.Press();
        EXPECT_EQ(f.Requests("BlockVideo"), 1);
        EXPECT_FALSE(f.popup->DragonDue());
        EXPECT_NE(Stamp(), stamp);
    }
}

TEST(PopupVideo, AStampOfTheSameCodeReadsBackInLocalTime) {
    // written an hour before noon by the clock: not due until an hour before the next noon
    PopupFixture f(SomeLockedBlocks(), "2026-12-23 11:00:00");
    f.clock = Noon() - 1h - 1s;
    EXPECT_FALSE(f.popup->DragonDue());
    f.clock = Noon() - 1h;
    EXPECT_TRUE(f.popup->DragonDue());
}

TEST(PopupVideo, ARepeatedReportOfOneVideoGrantsOnce) {
    PopupFixture f(SomeLockedBlocks());
    f.host->completeVideos = false;
    f.popup->PlayVideo();
    rewards::ADManager::CallBack report =
        rewards::ADManager::CallBackDictionary()[static_cast<std::size_t>(rewards::ADName::PlayVideo)];
    ASSERT_TRUE(report);
    report();
    report();
    EXPECT_EQ(f.Requests("DragonVideo"), 1);
    EXPECT_EQ(f.Requests("BlockVideo"), 0);
    EXPECT_EQ(f.Text(), kNewBlocksText);
}

// With every block unlocked the popup offers dragons; with every dragon unlocked too it goes.
TEST(PopupVideo, WithNothingLeftToGiveThePopupRemovesItselfWithinFiveSeconds) {
    {
        SCOPED_TRACE("all blocks, some dragons left");
        PopupFixture f(test::FreeFourAnd({}), "2026-12-24 11:00:00");
        ASSERT_TRUE(f.menu->allBlocksUnlocked);
        f.Seconds(5.1f);
        ASSERT_TRUE(f.popupObject.Get());
        EXPECT_TRUE(f.OffersAvailableDragon());
        f.Press();
        EXPECT_EQ(f.Requests("DragonVideo"), 1) << "the offered dragon";
    }
    {
        SCOPED_TRACE("all blocks and all dragons");
        PopupFixture f(test::FreeFourAnd({}), "2026-12-24 11:00:00", true);
        ASSERT_TRUE(f.menu->allBlocksUnlocked);
        ASSERT_TRUE(f.menu->allDragonsUnlocked);
        f.Seconds(5.1f);
        EXPECT_FALSE(f.popupObject.Get());
    }
}

}  // namespace
}  // namespace ew
