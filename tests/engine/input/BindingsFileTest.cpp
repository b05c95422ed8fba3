// The bindings file in the data folder, and toggles bound to keys and controller buttons.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "engine/core/Log.h"
#include "engine/fs/FileIO.h"
#include "engine/input/BindingsFile.h"
#include "engine/input/Input.h"
#include "engine/scene/Engine.h"

namespace ew {
namespace {

namespace fs = std::filesystem;

class BindingsFolder : public testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "ew-bindings-XXXXXX").string();
        ASSERT_TRUE(mkdtemp(pattern.data()));
        folder = pattern;
        Input::Reset();
    }
    void TearDown() override {
        Input::Reset();
        fs::remove_all(folder);
    }
    void Write(const std::string& text) { std::ofstream(folder / kBindingsFileName) << text; }
    fs::path folder;
};

TEST_F(BindingsFolder, AMissingFileIsWrittenWithTheDefaultsWhichReadBackTheSame) {
    EXPECT_EQ(LoadInputBindings(folder), BindingsLoadResult::WroteDefaults);
    ASSERT_TRUE(fs::exists(folder / kBindingsFileName));
    EXPECT_EQ(Input::bindings().ToText(), InputBindings::Defaults().ToText());
    std::string written = ReadWholeFile(folder / kBindingsFileName);
    EXPECT_NE(written.find("toggle Fly = key:v"), std::string::npos) << written;
    EXPECT_EQ(LoadInputBindings(folder), BindingsLoadResult::Loaded);
    EXPECT_EQ(Input::bindings().ToText(), InputBindings::Defaults().ToText());
}

TEST_F(BindingsFolder, APlayersFileIsUsed) {
    Write("button Jump = key:j\ntoggle Fly = key:g\n");
    EXPECT_EQ(LoadInputBindings(folder), BindingsLoadResult::Loaded);
    EXPECT_EQ(Input::bindings().buttons.at("Jump")[0].name, "j");
    EXPECT_EQ(Input::bindings().toggles.at("Fly")[0].name, "g");
    EXPECT_FALSE(Input::bindings().buttons.count("Dig"));
}

TEST_F(BindingsFolder, ABadFileIsLoggedWithItsLineAndKeptWhileTheDefaultsAreUsed) {
    const std::string text = "# mine\nbutton Jump = key:j\nbutton Dig = wand:3\n";
    Write(text);
    Input::SetBindings(InputBindings{});  // whatever was there before must not survive
    LogCapture log;
    EXPECT_EQ(LoadInputBindings(folder), BindingsLoadResult::BadFile);
    EXPECT_TRUE(log.Contains("line 3: unknown input kind 'wand'")) << (log.Lines().empty() ? "" : log.Lines()[0].text);
    EXPECT_EQ(Input::bindings().ToText(), InputBindings::Defaults().ToText());
    EXPECT_EQ(ReadWholeFile(folder / kBindingsFileName), text) << "the player's file is not overwritten";
}

TEST_F(BindingsFolder, AFolderThatCannotBeWrittenStillGivesTheDefaults) {
    fs::path missing = folder / "not-there";
    LogCapture log;
    EXPECT_EQ(LoadInputBindings(missing), BindingsLoadResult::Unavailable);
    EXPECT_EQ(Input::bindings().ToText(), InputBindings::Defaults().ToText());
    EXPECT_EQ(log.Count(LogLevel::Warning), 1);
}

WindowEvent Key(WindowEventType type, const std::string& key) {
    WindowEvent e;
    e.type = type;
    e.key = key;
    return e;
}

class KeyToggle : public testing::Test {
protected:
    void SetUp() override {
        Input::Reset();
        Input::Attach(engine);
    }
    void TearDown() override { Input::Reset(); }
    void Tap(const std::string& key) {
        Input::QueueEvent(Key(WindowEventType::KeyDown, key));
        engine.Frame(0.016f);
        down = Input::GetButtonDown("Fly");
        up = Input::GetButtonUp("Fly");
        Input::QueueEvent(Key(WindowEventType::KeyUp, key));
        engine.Frame(0.016f);
        down = down || Input::GetButtonDown("Fly");
        up = up || Input::GetButtonUp("Fly");
    }
    Engine engine;
    bool down = false, up = false;
};

TEST_F(KeyToggle, EachPressOfVSwitchesFlyingAndLettingGoChangesNothing) {
    Tap("v");
    EXPECT_TRUE(down);
    EXPECT_FALSE(up);
    EXPECT_TRUE(Input::GetToggle("Fly"));
    EXPECT_TRUE(Input::GetButton("Fly")) << "still on after the key is let go";
    Tap("v");
    EXPECT_FALSE(down);
    EXPECT_TRUE(up);
    EXPECT_FALSE(Input::GetToggle("Fly"));
    EXPECT_FALSE(Input::GetButton("Fly"));
}

TEST_F(KeyToggle, CodeAndTheKeyShareOneState) {
    Tap("v");
    Input::SetToggle("Fly", false);  // the fly time ran out
    engine.Frame(0.016f);
    EXPECT_TRUE(Input::GetButtonUp("Fly"));
    Tap("v");  // so the next press starts flying again rather than stopping
    EXPECT_TRUE(down);
    EXPECT_TRUE(Input::GetToggle("Fly"));
}

TEST_F(KeyToggle, AControllerButtonSwitchesOncePerPress) {
    Input::SetPadButton("y", true);
    engine.Frame(0.016f);
    EXPECT_TRUE(Input::GetButtonDown("Fly"));
    engine.Frame(0.016f);
    engine.Frame(0.016f);
    EXPECT_TRUE(Input::GetToggle("Fly")) << "holding the button does not switch it back and forth";
    Input::SetPadButton("y", false);
    engine.Frame(0.016f);
    EXPECT_TRUE(Input::GetToggle("Fly"));
    Input::SetPadButton("y", true);
    engine.Frame(0.016f);
    EXPECT_TRUE(Input::GetButtonUp("Fly"));
    EXPECT_FALSE(Input::GetToggle("Fly"));
}

TEST_F(KeyToggle, AQuickTapBetweenTwoFramesStillSwitches) {
    Input::QueueEvent(Key(WindowEventType::KeyDown, "v"));
    Input::QueueEvent(Key(WindowEventType::KeyUp, "v"));
    engine.Frame(0.016f);
    EXPECT_TRUE(Input::GetButtonDown("Fly"));
    EXPECT_TRUE(Input::GetToggle("Fly"));
}

}  // namespace
}  // namespace ew
