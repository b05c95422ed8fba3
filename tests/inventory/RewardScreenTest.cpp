// The reward screen driven frame by frame after real block videos: the banner, the blocks one at
// a time, the offer of more blocks (made once in a row, also when the host reports the follow-up
// video a frame later or the player closed the screen meanwhile), a tap that skips to the end and
// the tap that closes the screen and gives back the game's layers.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/Button.h"
#include "engine/ui/Layout.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "inventory/RewardFixture.h"
#include "inventory/VideoWatchReward.h"
#include "shell/effects/Effects.h"

namespace ew {
namespace {

using Category = BlockObj::BlockCategory;
using Kind = BlockObj::BlockType;

struct ScreenFixture : test::RewardFixture {
    explicit ScreenFixture(const std::vector<test::CatalogueEntry>& entries) : RewardFixture(entries, "reward-screen") {
        Frames(1);
    }

    // A Basic block video whose report arrives in the next frame; returns the time the screen
    // appeared.
    double WatchBasicVideo() {
        menu->PlayVideo("Basic");
        Frames(1);
        return engine.time();
    }
    int BlockVideos() const { return host->CountCalls("BlockVideo"); }
    int BlocksShown() const {
        int n = 0;
        for (GameObject* b : reward->blockButtons)
            n += Shown(b) ? 1 : 0;
        return n;
    }
    void Tap() { screen.tapArea->onClick.Invoke(); }
    void PressOffer() { screen.unlockMoreButton->onClick.Invoke(); }
    bool LayersShown() const { return Shown(light) && Shown(worldCanvas) && Shown(hud) && Shown(controls); }
    bool LayersHidden() const { return !Shown(light) && !Shown(worldCanvas) && !Shown(hud) && !Shown(controls); }
    // The last picture of a showing: every element shown and still; after a skip, at the sizes
    // the skip sets.
    void ExpectFinalState(bool offer, bool skipped = true) {
        EXPECT_TRUE(Shown(screen.banner));
        EXPECT_FALSE(Bouncing(screen.banner));
        EXPECT_TRUE(Shown(screen.blockText));
        EXPECT_EQ(BlocksShown(), static_cast<int>(reward->blockButtons.size()));
        for (GameObject* b : reward->blockButtons) {
            EXPECT_FALSE(Bouncing(b->GetComponent<ScaleBounce>()));
            if (skipped)
                EXPECT_EQ(b->transform().localScale, Vector3(1.5f));
        }
        EXPECT_EQ(Shown(screen.unlockMoreButton), offer);
        EXPECT_EQ(Shown(screen.continueText), offer);
        EXPECT_EQ(Shown(screen.continueButton), !offer);
        if (skipped)
            EXPECT_EQ(screen.banner->transform().localScale, Vector3(1));
        if (offer) {
            EXPECT_EQ(screen.unlockMoreButton->transform().localScale, Vector3(1));
            EXPECT_FALSE(Bouncing(reward->unlockMoreBlocksButton));
        }
    }
};

std::vector<test::CatalogueEntry> ThreeBasicBlocks() {
    return test::FreeFourAnd({{Kind::Stone, Category::Basic, 1},
                              {Kind::Glass, Category::Basic, 1},
                              {Kind::Bark, Category::Basic, 1},
                              {Kind::Wood, Category::Basic, 2}});
}

TEST(RewardScreen, ShowsTheBannerThenEachBlockInTurnThenTheOfferWithItsNudge) {
    ScreenFixture f(ThreeBasicBlocks());
    const double t0 = f.WatchBasicVideo();
    ASSERT_EQ(f.reward->blockObjs.size(), 3u);
    EXPECT_TRUE(f.Shown(f.screen.panel));
    EXPECT_TRUE(f.LayersHidden());

    struct Checkpoint {
        double at;  // seconds after the screen appeared
        bool blockText;
        int blocks;
        int bouncingBlock;  // the one block bouncing, or -1
        bool offer;
        bool continueText;
    };
    const std::vector<Checkpoint> checkpoints = {
        {0.5, false, 0, -1, false, false}, {1.3, true, 0, -1, false, false}, {1.8, true, 1, 0, false, false},
        {2.35, true, 2, 1, false, false},  {2.9, true, 3, 2, false, false},  {3.5, true, 3, -1, false, false},
        {4.5, true, 3, -1, true, false},   {6.0, true, 3, -1, true, true},
    };
    for (const Checkpoint& c : checkpoints) {
        SCOPED_TRACE(testing::Message() << c.at << " s after the screen appeared");
        f.RunUntil(t0, c.at);
        EXPECT_TRUE(f.Shown(f.screen.banner));
        EXPECT_EQ(f.Bouncing(f.screen.banner), c.at < 1);
        EXPECT_EQ(f.Shown(f.screen.blockText), c.blockText);
        EXPECT_EQ(f.BlocksShown(), c.blocks);
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(f.Bouncing(f.reward->blockButtons[static_cast<std::size_t>(i)]->GetComponent<ScaleBounce>()),
                      i == c.bouncingBlock)
                << "block " << i;
        EXPECT_EQ(f.Shown(f.screen.unlockMoreButton), c.offer);
        EXPECT_EQ(f.Shown(f.screen.continueText), c.continueText);
        EXPECT_FALSE(f.Shown(f.screen.continueButton));
        EXPECT_TRUE(f.reward->unlockButtonEnabled);
    }
    // the nudge: a small bounce of the offer, then it eases back to its own size and the offer lapses
    f.RunUntil(t0, 10.4);
    EXPECT_TRUE(f.Bouncing(f.reward->unlockMoreBlocksButton));
    EXPECT_EQ(f.reward->unlockMoreBlocksButton->largeScale, Vector3(1.1f));
    EXPECT_GT(f.screen.unlockMoreButton->transform().localScale.x, 1.0f);
    f.RunUntil(t0, 13.0);
    EXPECT_FALSE(f.Bouncing(f.reward->unlockMoreBlocksButton));
    EXPECT_EQ(f.screen.unlockMoreButton->transform().localScale, Vector3(1));
    EXPECT_FALSE(f.reward->unlockButtonEnabled);
    EXPECT_FALSE(f.reward->firstClick);
}

TEST(RewardScreen, TheBlockRowIsLaidOutForTheNumberOfBlocks) {
    ScreenFixture f(test::FreeFourAnd({{Kind::Stone, Category::Basic, 1},
                                       {Kind::Glass, Category::Basic, 1},
                                       {Kind::Bark, Category::Basic, 1},
                                       {Kind::SandBrick, Category::Basic, 1}}));
    const float insets[4] = {0, 10, 40, 50};
    auto* grid = f.screen.blockHolder->GetComponent<ui::GridLayoutGroup>();
    auto* rect = f.screen.blockHolder->GetComponent<ui::RectTransform>();
    const float height = rect->rect().height;
    auto* count = f.screen.blockText->gameObject()->GetComponentInChildren<ui::Text>(true);
    for (int n = 1; n <= 4; ++n) {
        SCOPED_TRACE(testing::Message() << n << " blocks");
        const std::vector<BlockObj*> blocks(f.catalogue.begin(), f.catalogue.begin() + n);
        f.reward->ShowRewardScreen(blocks, false);
        f.Frames(1);  // the buttons of the showing before are gone at the end of the frame
        EXPECT_EQ(grid->padding.left, insets[n - 1]);
        EXPECT_EQ(rect->rect().width, 200.0f * static_cast<float>(n));
        EXPECT_EQ(rect->rect().height, height);
        EXPECT_EQ(count->text, std::to_string(n) + " 方块解锁");
        ASSERT_EQ(f.screen.blockHolder->transform().children().size(), static_cast<std::size_t>(n));
        for (std::size_t i = 0; i < static_cast<std::size_t>(n); ++i) {
            GameObject* b = f.reward->blockButtons[i];
            EXPECT_EQ(b->transform().parent(), &f.screen.blockHolder->transform());
            EXPECT_EQ(b->GetComponentInChildren<ui::Text>(true)->text, "");
            auto* picture = b->GetComponentInChildren<ui::RawImage>(true);
            EXPECT_FALSE(picture->raycastTarget);
            EXPECT_EQ(b->GetComponent<ui::Button>()->targetGraphic(), picture);
        }
    }
}

// A tap while the animation runs (on the screen or on a shown block) shows its end at once and
// stops it there; the next tap closes the screen and gives the game its layers back.
TEST(RewardScreen, ATapDuringTheAnimationSkipsToItsEndAndTheNextTapCloses) {
    struct Case {
        const char* what;
        double at;
        bool onBlock;
    };
    const std::vector<Case> cases = {
        {"while the banner bounces", 0.5, false},
        {"on the first block while it bounces", 1.8, true},
        {"while the offer waits for its hint", 4.5, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ScreenFixture f(ThreeBasicBlocks());
        const double t0 = f.WatchBasicVideo();
        f.RunUntil(t0, c.at);
        if (c.onBlock)
            f.reward->blockButtons[0]->GetComponent<ui::Button>()->onClick.Invoke();
        else
            f.Tap();
        f.ExpectFinalState(true);
        // nothing moves on: no nudge, no lapse of the offer
        f.RunUntil(t0, 15);
        f.ExpectFinalState(true);
        EXPECT_TRUE(f.reward->unlockButtonEnabled);
        EXPECT_TRUE(f.LayersHidden());

        f.Tap();
        EXPECT_FALSE(f.Shown(f.screen.panel));
        EXPECT_FALSE(f.reward->gameObject()->activeSelf());
        EXPECT_TRUE(f.LayersShown());
        f.Frames(1);
        EXPECT_TRUE(f.screen.blockHolder->transform().children().empty());
        EXPECT_EQ(f.BlockVideos(), 1) << "closing asks for no video";
    }
}

// The follow-up video of the offer is reported a frame after it was asked for. The screen it
// brings offers no more blocks, whether the player waited on the first screen or closed it.
TEST(RewardScreen, TheOfferOfMoreBlocksIsMadeOnceInARow) {
    for (bool closeFirst : {false, true}) {
        SCOPED_TRACE(closeFirst ? "the first screen closed before the video came" : "waiting on the first screen");
        ScreenFixture f(test::FreeFourAnd({{Kind::Stone, Category::Basic, 1}, {Kind::Glass, Category::Basic, 2}}));
        const double t0 = f.WatchBasicVideo();
        f.RunUntil(t0, 6.0);
        ASSERT_TRUE(f.Shown(f.screen.unlockMoreButton));
        f.PressOffer();
        f.PressOffer();
        EXPECT_EQ(f.BlockVideos(), 2) << "one request for the offer, however often it is pressed";
        EXPECT_TRUE(f.Shown(f.screen.darkPanel));
        if (closeFirst) {
            f.Tap();
            ASSERT_FALSE(f.Shown(f.screen.panel));
        }
        f.Frames(1);
        const double t1 = f.engine.time();
        ASSERT_TRUE(f.Shown(f.screen.panel));
        ASSERT_EQ(f.reward->blockObjs.size(), 1u);
        EXPECT_EQ(f.reward->blockObjs[0]->type, Kind::Glass);
        EXPECT_FALSE(f.Shown(f.screen.darkPanel));
        EXPECT_TRUE(f.LayersHidden());
        bool offered = false;
        while (f.engine.time() < t1 + 14) {
            f.Frames(1);
            offered = offered || f.Shown(f.screen.unlockMoreButton);
        }
        EXPECT_FALSE(offered);
        f.ExpectFinalState(false, false);
        f.reward->UnlockMoreBlocks();
        EXPECT_EQ(f.BlockVideos(), 2);
        f.Tap();
        EXPECT_FALSE(f.Shown(f.screen.panel));
        EXPECT_TRUE(f.LayersShown());
    }
}

TEST(RewardScreen, TheDarkPanelCoversTheScreenForTwoSecondsEvenWhenTheAnimationIsSkipped) {
    ScreenFixture f(ThreeBasicBlocks());
    const double t0 = f.WatchBasicVideo();
    f.host->completeVideos = false;  // the follow-up video never comes
    f.RunUntil(t0, 4.5);             // the offer shows, its hint not yet
    f.PressOffer();
    const double pressed = f.engine.time();
    f.Tap();  // still animating: a skip, not a close
    EXPECT_TRUE(f.Shown(f.screen.continueButton)) << "the offer was taken: the way back is the button";
    EXPECT_EQ(f.BlocksShown(), 3);
    EXPECT_TRUE(f.Shown(f.screen.darkPanel));
    f.RunUntil(pressed, 1.9);
    EXPECT_TRUE(f.Shown(f.screen.darkPanel));
    f.RunUntil(pressed, 2.1);
    EXPECT_FALSE(f.Shown(f.screen.darkPanel));
    EXPECT_TRUE(f.Shown(f.screen.panel)) << "the screen waits for its own close";
}

}  // namespace
}  // namespace ew
