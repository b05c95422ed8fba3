// Captures: while a full-screen panel holds the input, the game reads it idle, and the end of
// the capture never reads as a press.
#include <gtest/gtest.h>

#include "engine/input/Input.h"
#include "engine/input/InputCapture.h"
#include "engine/scene/Engine.h"

namespace ew {
namespace {

WindowEvent Event(WindowEventType type, const std::string& key = "", int button = -1) {
    WindowEvent e;
    e.type = type;
    e.key = key;
    e.button = button;
    return e;
}

class Captures : public testing::Test {
protected:
    void SetUp() override {
        Input::Reset();
        std::string error;
        auto bindings = InputBindings::Parse(
            "axis Forward = keys:w/s, pad:lefty\n"
            "button Action = key:space, pad:a\n"
            "button Use = mouse:0, pad:righttrigger\n"
            "toggle Switch = key:v, pad:y\n",
            &error);
        ASSERT_TRUE(bindings) << error;
        Input::SetBindings(*bindings);
        Input::Attach(engine);
    }
    void TearDown() override { Input::Reset(); }
    void Frame() { engine.Frame(0.016f); }
    void Key(const std::string& key, bool down) {
        Input::QueueEvent(Event(down ? WindowEventType::KeyDown : WindowEventType::KeyUp, key));
    }
    void Mouse(bool down) {
        Input::QueueEvent(Event(down ? WindowEventType::MouseButtonDown : WindowEventType::MouseButtonUp, "", 0));
    }
    // Everything the game can read of the buttons, in one line, to compare frames with.
    static std::string Buttons() {
        std::string out;
        for (const char* name : {"Action", "Use", "Switch"}) {
            out += std::string(name) + ":" + (Input::GetButton(name) ? "held" : "-") +
                   (Input::GetButtonDown(name) ? ",down" : "") + (Input::GetButtonUp(name) ? ",up" : "") + " ";
        }
        return out;
    }
    static constexpr const char* kIdle = "Action:- Use:- Switch:- ";
    Engine engine;
};

TEST_F(Captures, WhileCapturedEveryReadOfTheGameIsIdle) {
    Frame();
    int id = Input::BeginCapture();
    // every kind of source at once: keys, a key pair, the mouse, the wheel, the controller,
    // a bound toggle, virtual buttons and axes, mouse motion
    Key("space", true);
    Key("w", true);
    Key("v", true);
    Mouse(true);
    WindowEvent wheel = Event(WindowEventType::MouseWheel);
    wheel.dy = 1;
    Input::QueueEvent(wheel);
    Input::SetPadButton("a", true);
    Input::SetPadAxis("righttrigger", 1);
    Input::SetPadAxis("lefty", -1);
    Input::PressButton("Virtual");
    Input::SetAxis("Sideways", 1);
    Input::AddMouseDelta(40, 20);
    for (int frame = 0; frame < 3; ++frame) {
        Frame();
        EXPECT_TRUE(Input::captured());
        EXPECT_EQ(Buttons(), kIdle) << "frame " << frame;
        EXPECT_FALSE(Input::GetButton("Virtual") || Input::GetButtonDown("Virtual"));
        for (const char* axis : {"Forward", "Sideways", "Mouse X", "Mouse Y"})
            EXPECT_EQ(Input::GetAxis(axis), 0) << axis;
        EXPECT_FALSE(Input::GetKey("space") || Input::GetKeyDown("space") || Input::GetKeyDown("v"));
        EXPECT_FALSE(Input::GetMouseButton(0) || Input::GetMouseButtonDown(0));
        EXPECT_EQ(Input::mouseScrollDelta(), 0);
        EXPECT_FALSE(Input::GetToggle("Switch")) << "the toggle's key switched nothing";
    }
    Input::EndCapture(id);
    EXPECT_TRUE(Input::captured()) << "the rest of the frame stays captured";
    Frame();
    EXPECT_FALSE(Input::captured());
    EXPECT_FLOAT_EQ(Input::GetAxis("Forward"), 1) << "axes read their sources again at once";
}

// The panel that holds the capture still reads its own keys (a pause panel's Escape).
TEST_F(Captures, TheHolderReadsKeyPressesThroughTheCaptureOncePerPress) {
    Frame();
    int id = Input::BeginCapture();
    Key("escape", true);
    Frame();
    EXPECT_FALSE(Input::GetKeyDown("escape")) << "the game reads it idle";
    EXPECT_TRUE(Input::GetKeyDownThroughCapture("escape"));
    Frame();
    EXPECT_FALSE(Input::GetKeyDownThroughCapture("escape")) << "a held key is one press";
    Key("escape", false);
    Frame();
    Input::EndCapture(id);
}

TEST_F(Captures, ACaptureTakesHoldForTheRestOfTheFrameItBeganIn) {
    Key("space", true);
    Frame();
    ASSERT_TRUE(Input::GetButtonDown("Action"));
    int id = Input::BeginCapture();  // a reader earlier in this frame saw the press, later ones do not
    EXPECT_FALSE(Input::GetButtonDown("Action"));
    EXPECT_FALSE(Input::GetButton("Action"));
    Input::EndCapture(id);
}

TEST_F(Captures, AButtonPressedUnderTheCaptureStaysIdleUntilLetGoAndPressedAgain) {
    Frame();
    int id = Input::BeginCapture();
    Key("space", true);  // held until after the end
    Mouse(true);
    Input::SetPadButton("y", true);  // the toggle's button, held too
    Frame();
    Frame();
    Input::EndCapture(id);
    Frame();
    for (int frame = 0; frame < 3; ++frame) {
        EXPECT_EQ(Buttons(), kIdle) << "no press when the capture ends, frame " << frame;
        EXPECT_FALSE(Input::GetToggle("Switch"));
        Frame();
    }
    Key("space", false);
    Mouse(false);
    Input::SetPadButton("y", false);
    Frame();
    EXPECT_EQ(Buttons(), kIdle) << "nor a release of a press the game never saw";
    Key("space", true);
    Mouse(true);
    Input::SetPadButton("y", true);
    Frame();
    EXPECT_EQ(Buttons(), "Action:held,down Use:held,down Switch:held,down ");
}

TEST_F(Captures, APressAfterTheEndCountsAndAButtonHeldFromBeforeGoesOnWithoutANewPress) {
    Key("space", true);
    Frame();
    int id = Input::BeginCapture();
    Frame();
    EXPECT_EQ(Buttons(), kIdle);
    Input::EndCapture(id);
    Frame();  // the end shows at this frame start
    EXPECT_EQ(Buttons(), "Action:held Use:- Switch:- ") << "held from before the capture: no second press";
    int again = Input::BeginCapture();
    Key("space", false);
    Frame();
    Input::EndCapture(again);
    Mouse(true);  // between the end and the next frame: a press of its own
    Frame();
    EXPECT_EQ(Buttons(), "Action:-,up Use:held,down Switch:- ");
}

TEST_F(Captures, TogglesKeepTheirStateAndWhatCodeSetsShowsWhenTheCaptureEnds) {
    Key("v", true);
    Key("v", false);
    Frame();
    ASSERT_TRUE(Input::GetToggle("Switch"));
    int id = Input::BeginCapture();
    for (int i = 0; i < 2; ++i) {
        Key("v", true);
        Frame();
        Key("v", false);
        Frame();
    }
    EXPECT_TRUE(Input::GetToggle("Switch")) << "the player's presses switch nothing";
    Input::SetToggle("Switch", false);  // the game's own change
    Frame();
    EXPECT_FALSE(Input::GetToggle("Switch"));
    EXPECT_EQ(Buttons(), kIdle);
    Input::EndCapture(id);
    Frame();
    EXPECT_EQ(Buttons(), "Action:- Use:- Switch:-,up ");
    Frame();
    EXPECT_EQ(Buttons(), kIdle);
}

TEST_F(Captures, CapturesNestAndAComponentHoldsOneWhileItsObjectIsActive) {
    int outer = Input::BeginCapture();
    int inner = Input::BeginCapture();
    Input::EndCapture(outer);
    Input::EndCapture(outer);  // ending one twice does not end another
    Frame();
    EXPECT_TRUE(Input::captured());
    Input::EndCapture(inner);
    Frame();
    EXPECT_FALSE(Input::captured());

    GameObject* panel = engine.scene().CreateObject("Panel");
    auto* capture = panel->AddComponent<InputCapture>();
    EXPECT_TRUE(capture->holding());
    EXPECT_TRUE(Input::captured());
    panel->SetActive(false);
    Frame();
    EXPECT_FALSE(Input::captured());
    panel->SetActive(true);
    EXPECT_TRUE(Input::captured());
    engine.scene().Destroy(panel);
    Frame();  // destroyed at the end of this frame
    Frame();
    EXPECT_FALSE(Input::captured());
}

}  // namespace
}  // namespace ew
