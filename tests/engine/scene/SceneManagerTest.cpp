/*
 * Loads a scene made of four build steps, in the background and directly, and checks when its
 * objects become visible and wake. The background load runs one step per frame and keeps the
 * results staged until activation is allowed; the counter g_awake shows that nothing wakes before
 * then. Unregistered names must fail with a logged message and leave later loads working.
 */
#include "engine/scene/SceneManager.h"

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/scene/Engine.h"

namespace ew {
namespace {

int g_awake = 0;
class Wakes : public Component {
public:
    void Awake() override { ++g_awake; }
};

class Scenes : public testing::Test {
protected:
    void SetUp() override {
        g_awake = 0;
        auto make = [](const char* name) {
            // parentless objects of a build step are staged like the rest
            return [name](Scene& s, GameObject*) { s.CreateObject(name)->AddComponent<Wakes>(); };
        };
        engine.scenes().Register("Game Scene", {make("World"), make("Player"), make("Sky"), make("Overlay")});
    }
    Engine engine;
};

TEST_F(Scenes, BackgroundLoadHoldsAtNinetyPercentUntilAllowed) {
    GameObject* menu = engine.scene().CreateObject("StartMenu");
    GameObject* kept = engine.scene().CreateObject("ADManager");
    engine.scene().DontDestroyOnLoad(kept);
    auto op = engine.scenes().LoadSceneAsync("Game Scene");
    op->allowSceneActivation = false;
    engine.Frame(0.016f);
    EXPECT_FLOAT_EQ(op->progress, 0.9f * 1 / 4);
    EXPECT_EQ(g_awake, 0);  // staged objects do not wake before activation
    EXPECT_EQ(engine.scene().Find("World"), nullptr);
    // The first frame ran one of the four steps, 0.9 / 4 = 0.225. Three more finish the build, and
    // the remaining two show that progress then stays put.
    for (int i = 0; i < 5; ++i) engine.Frame(0.016f);
    EXPECT_FLOAT_EQ(op->progress, 0.9f);
    EXPECT_FALSE(op->isDone);
    // The handle is taken while the menu still exists, since the raw pointer must not be used once
    // activation has destroyed it.
    Handle<GameObject> menuHandle = menu->handle();
    op->allowSceneActivation = true;
    engine.Frame(0.016f);
    EXPECT_TRUE(op->isDone);
    EXPECT_FLOAT_EQ(op->progress, 1.0f);
    EXPECT_EQ(g_awake, 4);
    EXPECT_FALSE(menuHandle);
    EXPECT_NE(engine.scene().Find("ADManager"), nullptr);
    EXPECT_NE(engine.scene().Find("Overlay"), nullptr);
    EXPECT_EQ(engine.scenes().activeSceneName(), "Game Scene");
}

TEST_F(Scenes, UnknownScenesAreReportedNotLoaded) {
    LogCapture logs;
    Log::SetConsoleMuted(true);
    EXPECT_FALSE(engine.scenes().LoadScene("Nowhere"));
    EXPECT_EQ(engine.scenes().LoadSceneAsync("Nowhere"), nullptr);
    Log::SetConsoleMuted(false);
    EXPECT_TRUE(logs.Contains("Nowhere"));
    EXPECT_TRUE(engine.scenes().LoadScene("Game Scene"));
    EXPECT_EQ(g_awake, 4);
}

}  // namespace
}  // namespace ew
