/*
 * Steps a Loading component through engine frames on a small hand-built canvas and checks the
 * texts and the panel it drives. Each test builds its own OverlayFixture, which seeds the random
 * generator and links the two captions and the panel by handle before the first frame runs. Hide
 * and Showing are statics, so they act on whichever overlay has registered itself as the instance.
 */
#include <gtest/gtest.h>

#include <set>

#include "engine/core/Random.h"
#include "engine/scene/Engine.h"
#include "shell/loading/Loading.h"

namespace ew {
namespace {

struct OverlayFixture {
    Engine engine;
    Loading* loading;
    ui::Text* caption;
    ui::Text* sub;
    GameObject* panel;
    OverlayFixture() {
        // A fixed seed makes whatever draws from Random repeat from run to run.
        Random::InitState(3);
        GameObject* canvas = engine.scene().CreateObject("Canvas");
        panel = engine.scene().CreateObject("Panel", canvas);
        caption = engine.scene().CreateObject("Caption", panel)->AddComponent<ui::Text>();
        sub = engine.scene().CreateObject("Sub", panel)->AddComponent<ui::Text>();
        loading = canvas->AddComponent<Loading>();
        loading->LoadingText = caption->handle<ui::Text>();
        loading->LoadingSubText = sub->handle<ui::Text>();
        loading->loadingPanel = panel->handle();
    }

};

TEST(Loading, CaptionCyclesEveryStepAndSubCaptionsNeverRepeat) {
    OverlayFixture f;
    f.engine.Frame(0.1f);  // start: a sub-caption is shown, the list is left whole
    EXPECT_EQ(f.loading->loadingSubTextStrings.size(), 16u);
    EXPECT_EQ(Loading::Instance().Get(), f.loading);
    std::vector<std::string> captions;
    std::multiset<std::string> shown;
    for (int step = 0; step < 4 * 18; ++step) {
        f.engine.Frame(0.3f);  // frame times are capped at 1/3 s, so a 0.6 s step takes two frames
        f.engine.Frame(0.3f);
        captions.push_back(f.caption->text);
        // Steps 3, 7, ... 63 close the first 16 rounds of four captions, which gives 16
        // sub-captions; the last two rounds run with the list already empty.
        if (step % 4 == 3 && step < 4 * 16) shown.insert(f.sub->text);
    }
    EXPECT_EQ(std::vector<std::string>(captions.begin(), captions.begin() + 5),
              (std::vector<std::string>{"建造世界中.", "建造世界中..", "建造世界中...", "建造世界中", "建造世界中."}));
    EXPECT_TRUE(f.loading->loadingSubTextStrings.empty());
    std::multiset<std::string> all(Loading::DefaultSubCaptions().begin(), Loading::DefaultSubCaptions().end());
    EXPECT_EQ(shown, all);
}

TEST(Loading, HideStopsTheAnimationAndHidesThePanelASecondLater) {
    OverlayFixture f;
    Loading::Hide();  // no overlay yet: nothing happens
    EXPECT_TRUE(Loading::Showing());
    f.engine.Frame(0.016f);
    Loading::Hide();
    Loading::Hide();  // repeated requests are harmless
    EXPECT_FALSE(Loading::Showing());
    // 60 frames of 0.016 s make 0.96 s, just short of the second; five more reach 1.04 s.
    for (int i = 0; i < 60; ++i) f.engine.Frame(0.016f);
    EXPECT_TRUE(f.panel->activeSelf());
    std::string frozen = f.caption->text;
    for (int i = 0; i < 5; ++i) f.engine.Frame(0.016f);
    EXPECT_FALSE(f.panel->activeSelf());
    f.engine.Frame(1.0f);
    EXPECT_EQ(f.caption->text, frozen);
}

TEST(Loading, ADisabledOverlayIgnoresHide) {
    OverlayFixture f;
    f.engine.Frame(0.016f);
    f.loading->SetEnabled(false);
    Loading::Hide();
    EXPECT_TRUE(Loading::Showing());
}

}  // namespace
}  // namespace ew
