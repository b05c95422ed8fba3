/*
 * Runs an engine frame by frame through the start scene, the loading scene and the game scene, to
 * check when a background load may become the active scene. The fixture registers the three scenes
 * and loads the start scene, whose play button begins the load on its first frame. Clicking play
 * late activates the finished game scene directly; clicking early passes through the loading
 * scene, which takes over the same load.
 */
#include "shell/startup/StartupScenes.h"

#include <gtest/gtest.h>

#include "engine/prefs/MemoryPreferenceStore.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/scene/Engine.h"
#include "persistence/prefs/Serialization.h"

namespace {

// Goes up once for each run of the game scene's first build step, so a second load would make it
// 2.
int g_worldsBuilt = 0;

class Startup : public testing::Test {
protected:
    void SetUp() override {
        g_worldsBuilt = 0;
        // Swapped in before any scene loads, so progress saved by a test stays in memory; TearDown
        // puts the old store back.
        previous = ew::SetCurrentPreferenceStore(std::make_shared<ew::MemoryPreferenceStore>());
        auto& scenes = engine.scenes();
        // a game scene of ten steps: ten frames of background loading
        std::vector<ew::SceneBuildStep> steps;
        steps.push_back([](ew::Scene& s, ew::GameObject* root) {
            ++g_worldsBuilt;
            s.CreateObject("World", root);
        });
        for (int i = 0; i < 9; ++i) steps.push_back([](ew::Scene&, ew::GameObject*) {});
        scenes.Register(kGameSceneName, steps);
        scenes.Register(kLoadingSceneName, {[](ew::Scene& s, ew::GameObject* root) {
                            s.CreateObject("Loader", root)->AddComponent<MainGameLoader>();
                        }});
        scenes.Register("Start", {[](ew::Scene& s, ew::GameObject* root) {
                            s.CreateObject("Play", root)->AddComponent<PlayButton>();
                        }});
        scenes.LoadScene("Start");
        play = engine.scene().Find("Play")->GetComponent<PlayButton>();
    }
    void TearDown() override { ew::SetCurrentPreferenceStore(previous); }
    ew::Engine engine;
    PlayButton* play = nullptr;
    std::shared_ptr<ew::PreferenceStore> previous;
};

TEST_F(Startup, PlayAfterNinetyPercentActivatesTheGameDirectly) {
    // One frame starts the load and ten run its steps, which leaves one to spare.
    for (int i = 0; i < 12; ++i) engine.Frame(0.016f);
    EXPECT_FLOAT_EQ(play->operation()->progress, 0.9f);
    EXPECT_EQ(engine.scene().Find("World"), nullptr);  // held back until play
    play->Click();
    engine.Frame(0.016f);
    engine.Frame(0.016f);
    EXPECT_NE(engine.scene().Find("World"), nullptr);
    EXPECT_EQ(engine.scenes().activeSceneName(), kGameSceneName);
    // Reading back the -1 default shows that the direct route saved no progress.
    EXPECT_FLOAT_EQ(Serialization::GetFloat(Serialization::keys::LevelLoad, -1.0f), -1.0f);
    EXPECT_EQ(g_worldsBuilt, 1);
}

TEST_F(Startup, PlayEarlyGoesThroughTheLoadingSceneAndRecordsTheProgress) {
    engine.Frame(0.016f);  // the load begins in the play button's start
    engine.Frame(0.016f);
    engine.Frame(0.016f);  // two of ten steps done
    play->Click();
    engine.Frame(0.016f);  // one more step, then play is seen
    EXPECT_EQ(engine.scenes().activeSceneName(), kLoadingSceneName);
    // Three of ten steps, scaled to the 0.9 ceiling: 0.3 * 0.9 = 0.27.
    EXPECT_NEAR(Serialization::GetFloat(Serialization::keys::LevelLoad, -1.0f), 0.27f, 1e-5f);
    for (int i = 0; i < 10; ++i) engine.Frame(0.016f);
    EXPECT_EQ(engine.scenes().activeSceneName(), kGameSceneName);
    EXPECT_NE(engine.scene().Find("World"), nullptr);
    EXPECT_EQ(engine.scene().Find("Loader"), nullptr);
    EXPECT_EQ(g_worldsBuilt, 1);  // the loading scene joins the load already running
}

}  // namespace
