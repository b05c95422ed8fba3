// Named input frame by frame, the bindings text, and scripted input.
#include "engine/input/Input.h"

#include <gtest/gtest.h>

#include "engine/input/InputScript.h"
#include "engine/scene/Engine.h"

namespace ew {
namespace {

// Fills only the fields a key event needs; mouse events are built in their test, with button in
// place of key.
WindowEvent KeyEvent(WindowEventType type, const std::string& key) {
    WindowEvent e;
    e.type = type;
    e.key = key;
    return e;
}

// A table of the test's own: the engine binds no names by itself.
InputBindings TestBindings() {
    std::string error;
    auto b = InputBindings::Parse(
        "axis Forward = keys:w/s, keys:up/down\n"
        "button Action = key:space, pad:a\n"
        "button Use = mouse:0\n"
        "toggle Switch = key:v, pad:y\n",
        &error);
    // An EXPECT, because gtest's ASSERT macros return without a value and cannot be used in a
    // function that returns one. A failed parse is reported and the test goes on with an empty
    // table.
    EXPECT_TRUE(b) << error;
    return b.value_or(InputBindings{});
}

class InputFrames : public testing::Test {
protected:
    void SetUp() override {
        // Input is shared by all tests in the process, so what an earlier test left is dropped
        // before this table is set.
        Input::Reset();
        Input::SetBindings(TestBindings());
        Input::Attach(engine);
    }
    // Runs before the fixture's members are destroyed, so engine still exists during the reset.
    void TearDown() override { Input::Reset(); }
    Engine engine;
};

TEST_F(InputFrames, AKeyMakesItsButtonDownForOneFrameThenHeldThenUp) {
    // A queued event takes effect in the next Frame, so each step here queues first, runs one
    // frame and then looks.
    Input::QueueEvent(KeyEvent(WindowEventType::KeyDown, "space"));
    engine.Frame(0.016f);
    EXPECT_TRUE(Input::GetButtonDown("Action"));
    EXPECT_TRUE(Input::GetButton("Action"));
    EXPECT_TRUE(Input::GetKeyDown("space"));
    engine.Frame(0.016f);
    EXPECT_FALSE(Input::GetButtonDown("Action"));
    EXPECT_TRUE(Input::GetButton("Action"));
    Input::QueueEvent(KeyEvent(WindowEventType::KeyUp, "space"));
    engine.Frame(0.016f);
    EXPECT_TRUE(Input::GetButtonUp("Action"));
    EXPECT_FALSE(Input::GetButton("Action"));
    // The release, like the press, is reported for a single frame.
    engine.Frame(0.016f);
    EXPECT_FALSE(Input::GetButtonUp("Action"));
}

TEST_F(InputFrames, APressAndReleaseBetweenFramesStillCountsBoth) {
    WindowEvent down;
    down.type = WindowEventType::MouseButtonDown;
    down.button = 0;
    // Copying keeps button 0, the one "mouse:0" binds to Use, so both events concern the same
    // button.
    WindowEvent up = down;
    up.type = WindowEventType::MouseButtonUp;
    Input::QueueEvent(down);
    Input::QueueEvent(up);
    // Both events fall into one frame: the press and the release are each reported, yet the button
    // is not held at the end. Code that polls only GetButton would miss such a click.
    engine.Frame(0.016f);
    EXPECT_TRUE(Input::GetButtonDown("Use"));
    EXPECT_TRUE(Input::GetButtonUp("Use"));
    EXPECT_FALSE(Input::GetButton("Use"));
}

TEST_F(InputFrames, KeyPairsAndVirtualAxesMakeAxes) {
    Input::QueueEvent(KeyEvent(WindowEventType::KeyDown, "w"));
    engine.Frame(0.016f);
    // The first key of a pair is the positive one: w of w/s gives +1.
    EXPECT_FLOAT_EQ(Input::GetAxis("Forward"), 1);
    Input::QueueEvent(KeyEvent(WindowEventType::KeyDown, "s"));
    engine.Frame(0.016f);
    // w is still down, so the two keys cancel: 1 - 1 = 0.
    EXPECT_FLOAT_EQ(Input::GetAxis("Forward"), 0);
    // Sideways is in no binding; an axis set from code needs none.
    Input::SetAxis("Sideways", 0.5f);
    // Mouse motion is scaled by 0.1 and its vertical part is negated: 20 becomes 2.0 and 10
    // becomes -1.0.
    Input::AddMouseDelta(20, 10);
    engine.Frame(0.016f);
    EXPECT_FLOAT_EQ(Input::GetAxis("Sideways"), 0.5f);
    EXPECT_FLOAT_EQ(Input::GetAxis("Mouse X"), 2.0f);
    EXPECT_FLOAT_EQ(Input::GetAxis("Mouse Y"), -1.0f);  // moving the mouse down looks down
    engine.Frame(0.016f);
    EXPECT_FLOAT_EQ(Input::GetAxis("Mouse X"), 0.0f);  // motion lasts one frame
}

TEST_F(InputFrames, TogglesSetFromCodeReportPressAndReleaseOnce) {
    Input::SetToggle("Switch", true);
    engine.Frame(0.016f);
    // A toggle's changes are read through the button queries: switching on counts as a press,
    // switching off as a release.
    EXPECT_TRUE(Input::GetButtonDown("Switch"));
    EXPECT_TRUE(Input::GetToggle("Switch"));
    Input::SetToggle("Switch", true);  // no change, no event
    engine.Frame(0.016f);
    EXPECT_FALSE(Input::GetButtonDown("Switch"));
    Input::SetToggle("Switch", false);
    engine.Frame(0.016f);
    EXPECT_TRUE(Input::GetButtonUp("Switch"));
}

TEST_F(InputFrames, LosingFocusReleasesEverything) {
    Input::QueueEvent(KeyEvent(WindowEventType::KeyDown, "w"));
    engine.Frame(0.016f);
    WindowEvent lost;
    lost.type = WindowEventType::FocusLost;
    // No KeyUp for w is ever queued. The loss of focus alone has to release it, or a key let go
    // while another window has the focus would stay down.
    Input::QueueEvent(lost);
    engine.Frame(0.016f);
    EXPECT_FLOAT_EQ(Input::GetAxis("Forward"), 0);
    EXPECT_TRUE(Input::GetKeyUp("w"));
}

TEST(InputBindings, ParsesTheFileAndNamesTheBadLine) {
    std::string error;
    // The comment and the blank line are skipped, and one name may have several sources, separated
    // by commas.
    auto b = InputBindings::Parse("# mine\nbutton Jump = key:j, pad:a\n\naxis Vertical = keys:i/k\n", &error);
    ASSERT_TRUE(b) << error;
    EXPECT_EQ(b->buttons.at("Jump").size(), 2u);
    EXPECT_EQ(b->axes.at("Vertical")[0].negative, "k");
    struct Case {
        const char* text;
        const char* why;
    };
    const Case bad[] = {
        {"button Jump = key:j\nbutton = key:x\n", "line 2"},
        {"axis Vertical = keys:i\n", "POSITIVE/NEGATIVE"},
        {"button Jump = mouse:7\n", "mouse button"},
        {"button Jump = keys:a/b\n", "key pair"},
        {"wheel Jump = key:j\n", "unknown binding kind"},
        {"button Jump = \n", "no sources"},
        {"toggle Fly = keys:a/b\n", "key pair"},
        {"button Fly = key:f\ntoggle Fly = key:v\n", "line 2: 'Fly' is bound twice"},
    };
    for (const auto& c : bad) {
        EXPECT_FALSE(InputBindings::Parse(c.text, &error)) << c.text;
        EXPECT_NE(error.find(c.why), std::string::npos) << error;
    }
    // A round trip: the text written from a table must parse again and give the same text.
    auto again = InputBindings::Parse(TestBindings().ToText(), &error);
    ASSERT_TRUE(again) << error;
    EXPECT_EQ(again->ToText(), TestBindings().ToText());
}

TEST_F(InputFrames, AScriptPlaysAtItsTimes) {
    auto* player = engine.scene().CreateObject("script")->AddComponent<ScriptedInputPlayer>();
    std::vector<std::string> equipped;
    // Actions are added before Parse, which refuses names it does not know.
    player->script.AddAction("equip", {1, 1, [&](const std::vector<std::string>& a) { equipped.push_back(a[0]); }});
    std::string error;
    ASSERT_TRUE(player->script.Parse("0.05 press Dig\n0.05 hold Jump # keep it\n0.1 equip Stone\n0.2 release Jump\n",
                                     &error))
        << error;
    engine.Frame(0.05f);  // the script runs in Update; input shows in the next frame
    // The clock reaches 0.1: the input from the 0.05 steps shows now, while equip, which is no
    // input, takes effect in the very frame it runs.
    engine.Frame(0.05f);
    EXPECT_TRUE(Input::GetButtonDown("Dig"));
    EXPECT_TRUE(Input::GetButton("Jump"));
    EXPECT_EQ(equipped, std::vector<std::string>{"Stone"});
    engine.Frame(0.05f);
    // "press" lets go by itself one frame after it went down; "hold" waits for a "release".
    EXPECT_TRUE(Input::GetButtonUp("Dig"));
    // This frame reaches 0.2 and runs the release, and the one after shows it.
    engine.Frame(0.05f);
    engine.Frame(0.05f);
    EXPECT_FALSE(Input::GetButton("Jump"));
    EXPECT_TRUE(player->script.finished());
}

// A script that pauses the game (time scale 0) goes on to the line that resumes it; unpaused
// its clock is the game's time.
TEST_F(InputFrames, AScriptsClockRunsOnWhileTheGameIsPaused) {
    auto* player = engine.scene().CreateObject("script")->AddComponent<ScriptedInputPlayer>();
    std::vector<double> ran;
    player->script.AddAction("pause", {0, 0, [&](const std::vector<std::string>&) {
                                           // Records the game's time, not the script's, so the two
                                           // clocks can be compared below.
                                           ran.push_back(engine.time());
                                           engine.timeScale = 0;
                                       }});
    player->script.AddAction("resume", {0, 0, [&](const std::vector<std::string>&) {
                                            ran.push_back(engine.time());
                                            engine.timeScale = 1;
                                        }});
    std::string error;
    ASSERT_TRUE(player->script.Parse("0.2 pause\n0.5 resume\n0.7 pause\n", &error)) << error;
    // 40 frames of 0.05 s make 2 s, far past the last step at 0.7. The bound ends the loop if the
    // script's clock stops with the game's, and the ASSERT then reports it.
    for (int i = 0; i < 40 && ran.size() < 3; ++i) engine.Frame(0.05f);
    ASSERT_EQ(ran.size(), 3u) << "the resume came while the game's time stood still";
    EXPECT_NEAR(ran[0], 0.2, 1e-6);
    EXPECT_NEAR(ran[1], 0.2, 1e-6) << "the game's time did not move while paused";
    // The script runs 0.2 s from the resume at 0.5 to the pause at 0.7, and the game's clock moves
    // on by the same amount: 0.2 + 0.2 = 0.4.
    EXPECT_NEAR(ran[2], 0.4, 1e-6) << "0.3 s of the script's time were the pause";
}

TEST(InputScriptParse, ReportsTheLineOfEveryKindOfMistake) {
    struct Case {
        const char* text;
        const char* why;
    };
    // Times may repeat but not fall, and a negative one is not taken as a time. A number can miss
    // the float range at either end: 1e39 is above the largest, about 3.4e38, and 1e-50 is so
    // small it would turn into 0.
    const Case bad[] = {
        {"0 hold Jump\nsoon hold Jump\n", "line 2: expected a time"},
        {"1 hold Jump\n0.5 release Jump\n", "line 2: time 0.5 goes backwards"},
        {"0 fly\n", "line 1: unknown action 'fly'"},
        {"0 hold\n", "line 1: 'hold' takes 1"},
        {"0 axis Vertical fast\n", "axis value"},
        {"0 toggle Fly maybe\n", "on or off"},
        {"-1 hold Jump\n", "expected a time"},
        {"0\n", "missing action"},
        // the game's axes and mouse are 32-bit floats: what does not fit must not reach them
        {"0 hold Jump\n1 axis Vertical 1e39\n", "line 2: the axis value 1e39 is outside the range of a 32-bit float"},
        {"0 mouse 1e-50 0\n", "line 1: a mouse move 1e-50 is outside the range"},
        {"0 mouse 3 -4e38\n", "line 1: a mouse move -4e38 is outside the range"},
        {"0 mouse 3 x\n", "line 1: a mouse move must be a number, got 'x'"},
        // keys by the names the keyboard reports
        {"0 key escpae\n", "line 1: unknown key 'escpae'"},
        {"0 key Q\n", "line 1: unknown key 'Q'"},
        {"0 key leftshift\n", "line 1: unknown key 'leftshift'"},
    };
    for (const auto& c : bad) {
        // A new script for each case, so nothing carries over from the one before.
        InputScript s;
        std::string error;
        EXPECT_FALSE(s.Parse(c.text, &error)) << c.text;
        EXPECT_NE(error.find(c.why), std::string::npos) << error;
    }
    InputScript good;
    std::string error;
    // The accepted side of the same rules: -3.4e38 and 1.2e-38 lie just inside the normal float
    // range, key names with a space are quoted, and a key may be a single letter outside ASCII,
    // here two bytes of UTF-8.
    EXPECT_TRUE(good.Parse("0 key escape\n0 key q\n0 key \"left shift\"\n0 key f11\n0 key \"keypad 1\"\n0 key 1\n"
                           "0 key ;\n0 key \xc3\xa4\n0 axis Vertical -3.4e38\n0 mouse 1.2e-38 0\n",
                           &error))
        << error;
}

}  // namespace
}  // namespace ew
