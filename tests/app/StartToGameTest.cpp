// The whole way a player goes: the start screen opens and loads the game scene in the background,
// play is pressed, and the game scene replaces the start screen and runs.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>

#include "app/GameSetup.h"
#include "app/Options.h"
#include "shell/startup/StartScreens.h"
#include "engine/fs/DataFolder.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/scene/Engine.h"
#include "shell/GameManager.h"
#include "shell/settings/PausePanel.h"
#include "shell/startup/StartupScenes.h"

namespace ew::app {
namespace {

TEST(StartToGame, PlayOnTheStartScreenBringsUpTheGame) {
    ScopedPreferenceStore prefs;
    auto dir = std::filesystem::temp_directory_path() / ("emberwild-start-" + std::to_string(::getpid()));
    DataFolder::SetOverride(dir);
    Options options;
    options.headless = true;
    {
        GameSetup setup(options, false);
        Engine& engine = setup.engine();
        std::string error;
        ASSERT_TRUE(setup.Start(true, &error)) << error;
        EXPECT_EQ(engine.scenes().activeSceneName(), kStartSceneName);
        for (int i = 0; i < 5; ++i) engine.Frame(0.016f);
        EXPECT_FALSE(setup.gameBuilt() && engine.scenes().activeSceneName() == kGameScene);
        GameObject* logic = engine.scene().Find("Play Button Logic");
        ASSERT_NE(logic, nullptr);
        logic->GetComponent<PlayButton>()->Click();
        for (int i = 0; i < 10 && engine.scenes().activeSceneName() != kGameScene; ++i) engine.Frame(0.016f);
        EXPECT_EQ(engine.scenes().activeSceneName(), kGameScene);
        ASSERT_TRUE(setup.gameBuilt());
        EXPECT_EQ(engine.scene().Find("Play Button Logic"), nullptr) << "the start screen is gone";
        ASSERT_NE(engine.scene().FindObjectOfType<GameManager>(), nullptr);
        for (int i = 0; i < 120; ++i) engine.Frame(0.016f);  // the game runs: streaming, the player, the sky
        EXPECT_NE(engine.scene().Find("Player"), nullptr);

        // back to the start screen (the pause panel's main menu) and into a second game
        auto* pause = engine.scene().FindObjectOfType<shell::PausePanel>(true);
        ASSERT_NE(pause, nullptr);
        pause->MainMenu();
        for (int i = 0; i < 10 && engine.scenes().activeSceneName() != kStartSceneName; ++i) engine.Frame(0.016f);
        ASSERT_EQ(engine.scenes().activeSceneName(), kStartSceneName);
        EXPECT_EQ(engine.scene().FindObjectOfType<GameManager>(), nullptr);
        engine.scene().Find("Play Button Logic")->GetComponent<PlayButton>()->Click();
        for (int i = 0; i < 10 && engine.scenes().activeSceneName() != kGameScene; ++i) engine.Frame(0.016f);
        ASSERT_EQ(engine.scenes().activeSceneName(), kGameScene);
        for (int i = 0; i < 120; ++i) engine.Frame(0.016f);
        EXPECT_NE(engine.scene().FindObjectOfType<GameManager>(), nullptr);
        engine.SendApplicationQuit();
    }
    DataFolder::SetOverride({});
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
}

}  // namespace
}  // namespace ew::app
