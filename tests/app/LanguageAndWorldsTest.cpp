// The game as a player meets it in English, and the world chosen on the start screen: every text
// of the start screen and of the game scene shows in English once English is chosen (nothing
// falls back to Chinese for want of a table), and Play loads the chosen world even when the game
// scene was already built in the background before the choice.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "WiringChecks.h"
#include "app/GameSetup.h"
#include "app/Options.h"
#include "engine/core/Utf8.h"
#include "engine/fs/DataFolder.h"
#include "engine/input/Input.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/scene/Engine.h"
#include "engine/ui/Text.h"
#include "persistence/prefs/Serialization.h"
#include "shell/messagebox/MoxMessageBox.h"
#include "shell/settings/PlayerOptions.h"
#include "shell/startup/StartScreens.h"
#include "shell/startup/StartupScenes.h"
#include "shell/startup/WorldChoice.h"
#include "shell/ui/Texts.h"
#include "world/World.h"

namespace ew::app {
namespace {

bool HasChinese(const std::string& text) {
    for (char32_t c : utf8::Decode(text))
        if ((c >= 0x4E00 && c <= 0x9FFF) || (c >= 0x3000 && c <= 0x303F) || (c >= 0xFF00 && c <= 0xFFEF))
            return true;
    return false;
}

// Every label of the scene, shown or hidden, that still reads in Chinese (the language row's "中文"
// names itself in its own language on purpose).
std::vector<std::string> ChineseLabels(Scene& scene) {
    std::vector<std::string> found;
    for (auto* t : scene.FindObjectsOfType<ui::Text>(true)) {
        if (t->gameObject()->name == "Label" && t->text == "中文")
            continue;
        if (HasChinese(t->text))
            found.push_back(t->gameObject()->name + ": " + t->text);
    }
    return found;
}

class GameSetupTest : public testing::Test {
protected:
    void SetUp() override {
        dir = std::filesystem::temp_directory_path() / ("emberwild-lang-" + std::to_string(::getpid()));
        std::filesystem::remove_all(dir);
        DataFolder::SetOverride(dir);
        options.headless = true;
    }
    void TearDown() override {
        DataFolder::SetOverride({});
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
    void PlayUntilTheGame(GameSetup& setup) {
        Engine& engine = setup.engine();
        engine.scene().Find("Play Button Logic")->GetComponent<PlayButton>()->Click();
        for (int i = 0; i < 10 && engine.scenes().activeSceneName() != kGameScene; ++i)
            engine.Frame(0.016f);
        ASSERT_EQ(engine.scenes().activeSceneName(), kGameScene);
    }
    ScopedPreferenceStore prefs;
    std::filesystem::path dir;
    Options options;
};

TEST_F(GameSetupTest, InEnglishNoScreenOfTheGameShowsChinese) {
    Serialization::SetString(shell::kLanguageKey, "en");
    GameSetup setup(options, false);
    Engine& engine = setup.engine();
    EXPECT_EQ(texts::Current(), texts::Language::English) << "the stored choice is in force from the start";
    std::string error;
    ASSERT_TRUE(setup.Start(true, &error)) << error;
    for (int i = 0; i < 5; ++i)
        engine.Frame(0.016f);
    EXPECT_EQ(ChineseLabels(engine.scene()), std::vector<std::string>{}) << "the start screen";
    PlayUntilTheGame(setup);
    for (int i = 0; i < 30; ++i)
        engine.Frame(0.016f);
    EXPECT_EQ(ChineseLabels(engine.scene()), std::vector<std::string>{}) << "the game scene";
    // flying without fly time offers a video: the message box speaks English too
    Input::SetToggle("Fly", true);
    for (int i = 0; i < 3; ++i)
        engine.Frame(0.016f);
    ASSERT_TRUE(MoxMessageBox::IsShowingDialog());
    EXPECT_EQ(ChineseLabels(engine.scene()), std::vector<std::string>{}) << "the fly offer";
    engine.SendApplicationQuit();
}

TEST_F(GameSetupTest, PlayLoadsTheWorldChosenAfterTheGameWasBuiltInTheBackground) {
    GameSetup setup(options, false);
    Engine& engine = setup.engine();
    std::string error;
    ASSERT_TRUE(setup.Start(true, &error)) << error;
    for (const char* name : {"New World", "Rename World", "Delete World", "Controls", "Reset Controls"})
        EXPECT_GT(test::ButtonListeners(engine.scene(), name), 0) << name;
    for (int i = 0; i < 5; ++i)
        engine.Frame(0.016f);
    ASSERT_TRUE(setup.gameBuilt()) << "the game scene waits, built, in the background";
    EXPECT_EQ(setup.game().world.world->worldName, "world2");
    shell::ChooseWorld("castle");
    PlayUntilTheGame(setup);
    World* world = engine.scene().FindObjectOfType<World>();
    ASSERT_NE(world, nullptr);
    EXPECT_EQ(world->worldName, "castle");
    for (int i = 0; i < 5; ++i)
        engine.Frame(0.016f);
    engine.SendApplicationQuit();
    // the quit saved the player's place in the chosen world, and nothing in the default one
    EXPECT_TRUE(CurrentPreferenceStore().HasKey(Serialization::PlayerPosKey("castle", 'x')));
    EXPECT_FALSE(CurrentPreferenceStore().HasKey(Serialization::PlayerPosKey("world2", 'x')));
}

}  // namespace
}  // namespace ew::app
