// A --script on the assembled game: it taps buttons by name (quoted when the name has spaces),
// goes on when the game returns to the start screen, and a tap on nothing fails it at its line.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "app/GameRun.h"
#include "app/GameSetup.h"
#include "app/Options.h"
#include "engine/core/Log.h"
#include "engine/fs/DataFolder.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/scene/Engine.h"
#include "engine/scene/SceneManager.h"
#include "shell/startup/StartScreens.h"

namespace ew::app {
namespace {

class GameScript : public testing::Test {
protected:
    void SetUp() override {
        dir_ = std::filesystem::temp_directory_path() / ("emberwild-script-" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir_);
        DataFolder::SetOverride(dir_);
        Log::SetConsoleMuted(true);
    }
    void TearDown() override {
        Log::SetConsoleMuted(false);
        DataFolder::SetOverride({});
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }
    std::string WriteScript(const std::string& text) {
        std::filesystem::path path = dir_ / "script.txt";
        std::ofstream(path) << text;
        return path.string();
    }

    ScopedPreferenceStore prefs_;
    std::filesystem::path dir_;
};

TEST_F(GameScript, GoesOnAtTheStartScreenAndATapOnNothingFailsAtItsLine) {
    Options options;
    options.headless = true;
    const std::string startDump = (dir_ / "start.json").string();
    // the loading panel covers the buttons until the world is there
    options.scriptFile = WriteScript("2.0 click Pause\n"
                                     "2.2 click \"Main Menu\"  # a name with a space\n"
                                     "4.0 dump " + startDump + "\n"
                                     "4.5 click ButtonAdvert\n"
                                     "6.0 quit\n");
    GameSetup setup(options, false);
    Engine& engine = setup.engine();
    std::string error;
    ASSERT_TRUE(setup.Start(false, &error)) << error;
    int frames = 0;
    for (; frames < 500 && !engine.quitRequested(); ++frames) engine.Frame(0.02f);
    EXPECT_EQ(engine.scenes().activeSceneName(), kStartSceneName) << "Main Menu was tapped";
    EXPECT_TRUE(std::filesystem::exists(startDump)) << "the script played on at the start screen";
    EXPECT_EQ(ScriptFailure(engine), "line 4: click ButtonAdvert: no active object of that name");
    EXPECT_TRUE(engine.quitRequested());
    EXPECT_LT(frames, 260) << "the run ends at the failed step, not at its last line";
    engine.SendApplicationQuit();
}

}  // namespace
}  // namespace ew::app
