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

// The defaults a game would pass; the engine has none of its own.
DefaultBindings TestDefaults() {
    DefaultBindings d;
    d.title = "Test input bindings";
    d.bindings.buttons["Action"] = {InputSource::Key("space"), InputSource::PadButton("a")};
    d.bindings.buttons["Use"] = {InputSource::Mouse(0), InputSource::PadAxis("righttrigger")};
    d.bindings.axes["Forward"] = {InputSource::KeyPair("w", "s")};
    d.bindings.toggles["Switch"] = {InputSource::Key("v"), InputSource::PadButton("y")};
    return d;
}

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
    const DefaultBindings defaults = TestDefaults();
    EXPECT_EQ(LoadInputBindings(folder, defaults), BindingsLoadResult::WroteDefaults);
    ASSERT_TRUE(fs::exists(folder / kBindingsFileName));
    EXPECT_EQ(Input::bindings().ToText(), defaults.bindings.ToText());
    std::string written = ReadWholeFile(folder / kBindingsFileName);
    EXPECT_EQ(written.rfind("# Test input bindings: ", 0), 0u) << written;
    EXPECT_NE(written.find("toggle Switch = key:v, pad:y"), std::string::npos) << written;
    EXPECT_EQ(LoadInputBindings(folder, defaults), BindingsLoadResult::Loaded);
    EXPECT_EQ(Input::bindings().ToText(), defaults.bindings.ToText());
}

TEST_F(BindingsFolder, APlayersFileIsUsed) {
    Write("button Action = key:j\ntoggle Switch = key:g\n");
    LogCapture log;
    EXPECT_EQ(LoadInputBindings(folder, TestDefaults()), BindingsLoadResult::Loaded);
    EXPECT_EQ(Input::bindings().buttons.at("Action")[0].name, "j");
    EXPECT_EQ(Input::bindings().toggles.at("Switch")[0].name, "g");
    EXPECT_FALSE(Input::bindings().buttons.count("Use")) << "a default the file leaves out stays out";
    EXPECT_EQ(log.Count(LogLevel::Warning), 0);
}

// What a player's file names that the game cannot use must not turn silently into a control that
// never works: each such line is a warning with its number, and the game keeps what it can.
TEST_F(BindingsFolder, UnknownInputsAndSourcesAreWarnedOfAndTheDefaultsFillIn) {
    Write("# mine\n"
          "button Action = key:j, pad:a\n"
          "button Jmup = key:k\n"                  // no such input: left out
          "axis Switch = keys:q/e\n"               // a toggle, not an axis: left out
          "button Use = key:mouse1\n"              // no such key: Use keeps its default
          "axis Forward = keys:up/dwon\n"          // one side of a pair
          "toggle Switch = key:g, pad:ybutton\n"); // no such controller button
    LogCapture log;
    EXPECT_EQ(LoadInputBindings(folder, TestDefaults()), BindingsLoadResult::Loaded);
    const InputBindings& b = Input::bindings();
    EXPECT_EQ(b.buttons.at("Action")[0].name, "j");
    EXPECT_FALSE(b.buttons.count("Jmup"));
    EXPECT_FALSE(b.axes.count("Switch"));
    EXPECT_EQ(b.buttons.at("Use")[0].kind, InputSource::Kind::MouseButton) << "the default";
    EXPECT_EQ(b.axes.at("Forward")[0].name, "w") << "the default";
    EXPECT_EQ(b.toggles.at("Switch")[0].name, "v") << "the default";
    for (const char* text : {"line 3: the game has no button 'Jmup' (buttons: Action, Use)", "line 4: the game has no axis 'Switch'",
                             "line 5: unknown key 'mouse1' for Use; Use keeps its default", "line 6: unknown key 'dwon'",
                             "line 7: unknown controller button 'pad:ybutton'"}) {
        EXPECT_TRUE(log.Contains(text)) << text;
    }
    EXPECT_EQ(log.Count(LogLevel::Warning), 5);
}

TEST_F(BindingsFolder, AFileThatBindsNothingGivesTheDefaults) {
    for (const char* text : {"", "# all my bindings are gone\n\n", "button Nothing = key:x\n"}) {
        Write(text);
        Input::SetBindings(InputBindings{});
        LogCapture log;
        EXPECT_EQ(LoadInputBindings(folder, TestDefaults()), BindingsLoadResult::NoBindings) << text;
        EXPECT_EQ(Input::bindings().ToText(), TestDefaults().bindings.ToText()) << text;
        EXPECT_TRUE(log.Contains("binds no input the game has; using the default bindings")) << text;
        EXPECT_EQ(ReadWholeFile(folder / kBindingsFileName), text) << "the player's file is left alone";
    }
}

TEST_F(BindingsFolder, ABadFileIsLoggedWithItsLineAndKeptWhileTheDefaultsAreUsed) {
    const std::string text = "# mine\nbutton Jump = key:j\nbutton Dig = wand:3\n";
    Write(text);
    Input::SetBindings(InputBindings{});  // whatever was there before must not survive
    LogCapture log;
    EXPECT_EQ(LoadInputBindings(folder, TestDefaults()), BindingsLoadResult::BadFile);
    EXPECT_TRUE(log.Contains("line 3: unknown input kind 'wand'")) << (log.Lines().empty() ? "" : log.Lines()[0].text);
    EXPECT_EQ(Input::bindings().ToText(), TestDefaults().bindings.ToText());
    EXPECT_EQ(ReadWholeFile(folder / kBindingsFileName), text) << "the player's file is not overwritten";
}

TEST_F(BindingsFolder, AFolderThatCannotBeWrittenStillGivesTheDefaults) {
    fs::path missing = folder / "not-there";
    LogCapture log;
    EXPECT_EQ(LoadInputBindings(missing, TestDefaults()), BindingsLoadResult::Unavailable);
    EXPECT_EQ(Input::bindings().ToText(), TestDefaults().bindings.ToText());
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
        Input::SetBindings(TestDefaults().bindings);
        Input::Attach(engine);
    }
    void TearDown() override { Input::Reset(); }
    void Tap(const std::string& key) {
        Input::QueueEvent(Key(WindowEventType::KeyDown, key));
        engine.Frame(0.016f);
        down = Input::GetButtonDown("Switch");
        up = Input::GetButtonUp("Switch");
        Input::QueueEvent(Key(WindowEventType::KeyUp, key));
        engine.Frame(0.016f);
        down = down || Input::GetButtonDown("Switch");
        up = up || Input::GetButtonUp("Switch");
    }
    Engine engine;
    bool down = false, up = false;
};

TEST_F(KeyToggle, EachPressOfTheKeySwitchesItAndLettingGoChangesNothing) {
    Tap("v");
    EXPECT_TRUE(down);
    EXPECT_FALSE(up);
    EXPECT_TRUE(Input::GetToggle("Switch"));
    EXPECT_TRUE(Input::GetButton("Switch")) << "still on after the key is let go";
    Tap("v");
    EXPECT_FALSE(down);
    EXPECT_TRUE(up);
    EXPECT_FALSE(Input::GetToggle("Switch"));
    EXPECT_FALSE(Input::GetButton("Switch"));
}

TEST_F(KeyToggle, CodeAndTheKeyShareOneState) {
    Tap("v");
    Input::SetToggle("Switch", false);  // the game switched it off
    engine.Frame(0.016f);
    EXPECT_TRUE(Input::GetButtonUp("Switch"));
    Tap("v");  // so the next press switches it on again rather than off
    EXPECT_TRUE(down);
    EXPECT_TRUE(Input::GetToggle("Switch"));
}

TEST_F(KeyToggle, AControllerButtonSwitchesOncePerPress) {
    Input::SetPadButton("y", true);
    engine.Frame(0.016f);
    EXPECT_TRUE(Input::GetButtonDown("Switch"));
    engine.Frame(0.016f);
    engine.Frame(0.016f);
    EXPECT_TRUE(Input::GetToggle("Switch")) << "holding the button does not switch it back and forth";
    Input::SetPadButton("y", false);
    engine.Frame(0.016f);
    EXPECT_TRUE(Input::GetToggle("Switch"));
    Input::SetPadButton("y", true);
    engine.Frame(0.016f);
    EXPECT_TRUE(Input::GetButtonUp("Switch"));
    EXPECT_FALSE(Input::GetToggle("Switch"));
}

TEST_F(KeyToggle, AQuickTapBetweenTwoFramesStillSwitches) {
    Input::QueueEvent(Key(WindowEventType::KeyDown, "v"));
    Input::QueueEvent(Key(WindowEventType::KeyUp, "v"));
    engine.Frame(0.016f);
    EXPECT_TRUE(Input::GetButtonDown("Switch"));
    EXPECT_TRUE(Input::GetToggle("Switch"));
}

}  // namespace
}  // namespace ew
