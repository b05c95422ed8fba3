// The block menu on the reward fixture (player, creature manager, message box, a scripted host
// that reports a video in the frame after its request, the reward screen), built by the game's
// own rigs over a small catalogue that each test chooses.
#include "inventory/InventoryController.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "blocks/BlockUIItem.h"
#include "RewardFixture.h"
#include "engine/render/WindowEvent.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/Text.h"
#include "inventory/EggController.h"
#include "inventory/InventoryWidgets.h"
#include "inventory/VideoWatchReward.h"
#include "rewards/ADManager.h"
#include "rewards/HostVideos.h"

namespace ew {
namespace {

using Category = BlockObj::BlockCategory;
using Kind = BlockObj::BlockType;
using Entry = test::CatalogueEntry;
using test::FreeFourAnd;

struct MenuFixture : test::RewardFixture {
    explicit MenuFixture(const std::vector<Entry>& entries) : RewardFixture(entries, "menu") { Frames(1); }

    bool Unlocked(Kind k) { return Serialization::GetBlockUnlocked(Serialization::EnumKey(k), false); }
    int Counter(Category c) { return Serialization::GetVideosWatched(c); }
    GameObject* ButtonOf(Kind k) { return menu->blockButtons.at(k); }
    bool BadgeShown(Kind k) {
        auto* icons = ButtonOf(k)->GetComponent<InventoryVideoIcon>();
        return icons->icon && icons->icon->activeSelf();
    }
    float Alpha(Kind k) { return ButtonOf(k)->GetComponentInChildren<ui::RawImage>(true)->color.w; }
    // The question or notice on screen (a request shows at the end of its frame).
    std::string Message() {
        Frames(1);
        const auto& m = box->currentMessage();
        return m ? m->Message : std::string();
    }
    // Answers the open message box.
    void Answer(MoxMsgBoxResponse r) {
        switch (r) {
            case MoxMsgBoxResponse::ADVERT: box->ButtonAdvert_OnClick(); break;
            case MoxMsgBoxResponse::YES: box->ButtonYes_OnClick(); break;
            case MoxMsgBoxResponse::NO: box->ButtonNo_OnClick(); break;
            case MoxMsgBoxResponse::OK: box->ButtonOk_OnClick(); break;
        }
    }
    // One block video for `category`, reported by the host in the next frame.
    void WatchBlockVideo(Category category) {
        menu->PlayVideo(EnumName(category));
        Frames(2);
    }
};

TEST(BlockMenu, AFreshInstallationHasTheFourFreeKindsInTheQuickBarAndHoldsTheFirst) {
    MenuFixture f(FreeFourAnd({{Kind::Stone, Category::Basic, 1}, {Kind::Rose, Category::Flower, 1}}));
    for (Kind k : {Kind::GrassBlock, Kind::Sand, Kind::Gravel, Kind::GravelGrass}) {
        EXPECT_TRUE(f.Unlocked(k)) << EnumName(k);
        EXPECT_FALSE(f.BadgeShown(k)) << EnumName(k);
        EXPECT_EQ(f.Alpha(k), 1.0f);
    }
    EXPECT_FALSE(f.Unlocked(Kind::Stone));
    EXPECT_TRUE(f.BadgeShown(Kind::Stone));
    EXPECT_EQ(f.Alpha(Kind::Stone), 0.5f);
    // sorted by videos, scene order kept among equals: the free four first
    ASSERT_EQ(f.menu->selectionButtons.size(), 4u);
    const Kind expected[4] = {Kind::GrassBlock, Kind::Sand, Kind::Gravel, Kind::GravelGrass};
    for (std::size_t i = 0; i < 4; ++i) EXPECT_EQ(f.menu->selectionButtons[i]->CurrentBlock->type, expected[i]);
    EXPECT_EQ(f.menu->selectedPos, 0);
    EXPECT_EQ(f.rig.player->currentBlockObj->type, Kind::GrassBlock);
    EXPECT_EQ(f.box->currentMessage(), std::nullopt) << "no question at start";
    // each block sits in its own tab, the dragons in theirs
    EXPECT_EQ(f.ButtonOf(Kind::Rose)->transform().parent(), f.menu->flowerBlockButtonHolder);
    EXPECT_EQ(f.menu->ponyButtons.size(), static_cast<std::size_t>(Creature::kCreatureTypeCount));
}

// Block videos of one category against entries of chosen costs: what each video unlocks and
// where the counter ends.
TEST(BlockMenu, VideosUnlockTheEntriesWhoseCostTheCounterReachesAtMostFourAVideo) {
    struct Case {
        const char* what;
        std::vector<int> costs;                // Basic entries Stone, Glass, Bark, SandBrick, Wood in this order
        std::vector<std::set<int>> unlocked;   // after each video: indexes newly unlocked
        std::vector<int> counters;             // the Basic counter after each video
    };
    const Kind kinds[5] = {Kind::Stone, Kind::Glass, Kind::Bark, Kind::SandBrick, Kind::Wood};
    const std::vector<Case> cases = {
        {"one a video", {1, 2}, {{0}, {1}}, {1, 2}},
        {"a video that unlocks nothing counts again at once", {1, 3}, {{0}, {1}}, {1, 3}},
        {"four at most: the fifth stays locked, and the repeat ends", {1, 1, 1, 1, 1}, {{0, 1, 2, 3}, {}}, {1, 2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<Entry> entries;
        for (std::size_t i = 0; i < c.costs.size(); ++i) entries.push_back({kinds[i], Category::Basic, c.costs[i]});
        MenuFixture f(FreeFourAnd(entries));
        std::set<int> before;
        for (std::size_t v = 0; v < c.unlocked.size(); ++v) {
            f.WatchBlockVideo(Category::Basic);
            std::set<int> now;
            for (std::size_t i = 0; i < c.costs.size(); ++i)
                if (f.Unlocked(kinds[i])) now.insert(static_cast<int>(i));
            std::set<int> added;
            for (int i : now)
                if (!before.count(i)) added.insert(i);
            EXPECT_EQ(added, c.unlocked[v]) << "video " << v + 1;
            EXPECT_EQ(f.Counter(Category::Basic), c.counters[v]) << "video " << v + 1;
            before = now;
        }
        // what the buttons show follows the store: a reached but locked entry keeps its badge
        for (std::size_t i = 0; i < c.costs.size(); ++i) {
            EXPECT_EQ(f.BadgeShown(kinds[i]), !f.Unlocked(kinds[i])) << EnumName(kinds[i]);
            EXPECT_EQ(f.Alpha(kinds[i]), f.Unlocked(kinds[i]) ? 1.0f : 0.5f) << EnumName(kinds[i]);
        }
    }
}

TEST(BlockMenu, TheRewardScreenShowsWhatAVideoUnlockedAndTheOfferIsMadeOnceInARow) {
    MenuFixture f(FreeFourAnd({{Kind::Stone, Category::Basic, 1}, {Kind::Glass, Category::Basic, 2}}));
    VideoWatchReward* reward = f.reward;
    f.WatchBlockVideo(Category::Basic);
    ASSERT_EQ(reward->blockObjs.size(), 1u);
    EXPECT_EQ(reward->blockObjs[0]->type, Kind::Stone);
    EXPECT_FALSE(reward->videoFromRewardScreen);
    // the reward screen's own button asks for more; the host answers a frame later, after the
    // menu's per-frame flags were cleared: the next screen still knows where the video came from
    f.menu->PlayRewardScreenVideo("Basic");
    f.Frames(2);
    ASSERT_EQ(reward->blockObjs.size(), 1u);
    EXPECT_EQ(reward->blockObjs[0]->type, Kind::Glass);
    EXPECT_TRUE(reward->videoFromRewardScreen) << "no second offer in a row";
}

TEST(BlockMenu, AGrantIsCountedOnceAndForTheCategoryItWasAskedFor) {
    MenuFixture f(FreeFourAnd({{Kind::Stone, Category::Basic, 1}, {Kind::Rose, Category::Flower, 1}}));
    f.host->completeVideos = false;
    f.menu->PlayVideo("Basic");
    // another tab asked for while the video plays: a request with nothing to play
    f.menu->PlayVideo("House");
    EXPECT_EQ(f.Message(), "你已经解锁全部方块.");
    rewards::ADManager::Video_CallBack();
    EXPECT_EQ(f.Counter(Category::Basic), 1);
    EXPECT_EQ(f.Counter(Category::House), 0);
    EXPECT_TRUE(f.Unlocked(Kind::Stone));
    // the same report again, and once more late: nothing more is granted
    rewards::ADManager::Video_CallBack();
    f.Frames(1);
    rewards::ADManager::Video_CallBack();
    EXPECT_EQ(f.Counter(Category::Basic), 1);
    EXPECT_EQ(Serialization::GetBlocksInCategoryUnlocked(Category::Basic, 0), 5);
}

TEST(BlockMenu, ALockedBlockPressedAsksForAVideoOfItsTab) {
    MenuFixture f(FreeFourAnd({{Kind::Rose, Category::Flower, 1}}));
    f.ButtonOf(Kind::Rose)->GetComponent<ui::Button>()->onClick.Invoke();
    EXPECT_EQ(f.Message(), "你想观看视频免费解锁方块嘛?");
    EXPECT_EQ(f.box->currentMessage()->MsgType, MoxMsgBoxType::ADVERT);
    const int before = f.host->CountCalls("BlockVideo");
    f.Answer(MoxMsgBoxResponse::ADVERT);
    EXPECT_EQ(f.host->CountCalls("BlockVideo"), before + 1);
    f.Frames(2);
    EXPECT_EQ(f.Counter(Category::Flower), 1);
    EXPECT_TRUE(f.Unlocked(Kind::Rose));
    // now unlocked, a press puts it into the lit slot and equips it
    f.menu->SelectBlockPress(2);
    f.ButtonOf(Kind::Rose)->GetComponent<ui::Button>()->onClick.Invoke();
    EXPECT_EQ(f.menu->selectionButtons[2]->CurrentBlock->type, Kind::Rose);
    EXPECT_EQ(f.rig.player->currentBlockObj->type, Kind::Rose);
    // declining a video changes nothing
    MenuFixture g(FreeFourAnd({{Kind::Rose, Category::Flower, 1}}));
    g.ButtonOf(Kind::Rose)->GetComponent<ui::Button>()->onClick.Invoke();
    g.Answer(MoxMsgBoxResponse::NO);
    g.Frames(2);
    EXPECT_EQ(g.host->CountCalls("BlockVideo"), 0);
    EXPECT_FALSE(g.Unlocked(Kind::Rose));
}

TEST(BlockMenu, VideosAskedForByNameWalkTheTabsInTurn) {
    MenuFixture f(FreeFourAnd({{Kind::Stone, Category::Basic, 5},
                               {Kind::MulticolourHor, Category::Special, 5},
                               {Kind::Rose, Category::Flower, 5},
                               {Kind::Door, Category::House, 5}}));
    f.menu->GetBlockRender(nullptr, -1);  // as the popup does at its start
    std::vector<Category> counted;
    for (int i = 0; i < 4; ++i) {
        std::map<Category, int> before;
        for (Category c : {Category::Basic, Category::Special, Category::Flower, Category::House}) before[c] = f.Counter(c);
        f.menu->PlayVideo("None");
        f.Frames(2);
        for (Category c : {Category::Basic, Category::Special, Category::Flower, Category::House})
            if (f.Counter(c) > before[c]) counted.push_back(c);
    }
    EXPECT_EQ(counted, (std::vector<Category>{Category::Basic, Category::Flower, Category::House, Category::Special}));
    // each video counted until its tab's entry unlocked: nothing is left
    f.menu->PlayVideo("None");
    EXPECT_EQ(f.Message(), "你已经解锁全部方块!");
    EXPECT_TRUE(f.menu->allBlocksUnlocked);
}

TEST(BlockMenu, DragonButtonsSummonAnUnlockedKindAndOfferAnEggForALockedOne) {
    MenuFixture f(FreeFourAnd({}));
    GameObject* vivev = f.menu->ponyButtons.at(Creature::CreatureType::VivevDragon);
    EXPECT_EQ(vivev->GetComponentInChildren<ui::RawImage>(true)->color, Vector4(1, 1, 1, 1));
    vivev->GetComponent<ui::Button>()->onClick.Invoke();
    EXPECT_EQ(f.Message(), "你想要召唤飞龙立马到身边嘛?");
    f.Answer(MoxMsgBoxResponse::YES);
    f.Frames(1);
    ASSERT_NE(f.manager->GetCreature(Creature::CreatureType::VivevDragon), nullptr);
    const Vector3 at = f.manager->GetCreature(Creature::CreatureType::VivevDragon)->transform().position();
    EXPECT_LT(glm::distance(at, f.rig.body->transform().position()), 12.0f) << "summoned next to the player";

    GameObject* locked = f.menu->ponyButtons.at(Creature::CreatureType::GreenDragon);
    EXPECT_EQ(locked->GetComponentInChildren<ui::RawImage>(true)->color, Vector4(0, 0, 0, 1));
    // with kinds left to hatch, an egg video; with none left, the notice and no video
    f.egg->availableCreatureTypes = {Creature::CreatureType::GreenDragon};
    locked->GetComponent<ui::Button>()->onClick.Invoke();
    EXPECT_EQ(f.Message(), "你想要观看视频解锁一条飞龙嘛?");
    f.Answer(MoxMsgBoxResponse::ADVERT);
    EXPECT_EQ(f.host->CountCalls("DragonVideo"), 1);
    f.egg->availableCreatureTypes.clear();
    f.Answer(MoxMsgBoxResponse::OK);
    f.menu->WatchCreatureEggVideo();
    EXPECT_EQ(f.Message(), "你已经解锁全部飞龙了!");
    EXPECT_EQ(f.host->CountCalls("DragonVideo"), 1);
    EXPECT_TRUE(f.menu->allDragonsUnlocked);
}

TEST(BlockMenu, TheNewsMarkComesAfterFiveMinutesClosedAndTheMenuOpensAndClosesWithItsButton) {
    MenuFixture f(FreeFourAnd({{Kind::Rose, Category::Flower, 1}, {Kind::Daisy, Category::Flower, 2}}));
    GameObject* mark = f.menu->exclamationMark;
    f.Seconds(290);
    EXPECT_FALSE(mark->activeSelf());
    f.Seconds(12);
    EXPECT_TRUE(mark->activeSelf());
    const int bags = f.host->CountCalls("BagAD");
    Input::PressButton("Inventory");
    f.Frames(1);
    Input::ReleaseButton("Inventory");
    EXPECT_TRUE(f.inventory.panel->activeSelf());
    EXPECT_FALSE(mark->activeSelf());
    EXPECT_EQ(f.host->CountCalls("BagAD"), bags + 1);
    // the counter of the Flower tab
    app::ShowInventoryTab(f.inventory, 2);
    f.Frames(1);
    ui::Text* counter = f.inventory.pages[2]->GetComponent<UnlockedBlocksText>()->text;
    EXPECT_EQ(counter->text, "已解锁: 0/2");
    f.inventory.closeButton->onClick.Invoke();
    EXPECT_FALSE(f.inventory.panel->activeSelf());
    f.Seconds(200);
    EXPECT_FALSE(mark->activeSelf()) << "the clock starts again when the mark is raised";
}

TEST(BlockMenu, TheKeysAndTheWheelPickAQuickBarSlot) {
    MenuFixture f(FreeFourAnd({}));
    WindowEvent key;
    key.type = WindowEventType::KeyDown;
    key.key = "3";
    Input::QueueEvent(key);
    f.Frames(1);
    EXPECT_EQ(f.menu->selectedPos, 2);
    EXPECT_EQ(f.rig.player->currentBlockObj->type, Kind::Gravel);
    WindowEvent wheel;
    wheel.type = WindowEventType::MouseWheel;
    wheel.dy = -1;
    Input::QueueEvent(wheel);
    f.Frames(1);
    EXPECT_EQ(f.menu->selectedPos, 3);
    Input::QueueEvent(wheel);
    f.Frames(1);
    EXPECT_EQ(f.menu->selectedPos, 0) << "round from the last slot to the first";
}

}  // namespace
}  // namespace ew
