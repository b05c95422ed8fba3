// The controller backend against SDL's virtual controller: mapping names, axis ranges, plugging
// in and pulling out while the game runs. The test talks to SDL directly to make the device; the
// game never does.
#include <SDL.h>
#include <gtest/gtest.h>

#include "engine/input/Gamepad.h"
#include "engine/input/Input.h"
#include "engine/scene/Engine.h"

namespace ew {
namespace {

TEST(GamepadAxes, RawValuesBecomeTheGamesRanges) {
    struct Case {
        int raw;
        float stick, trigger;
    };
    const Case cases[] = {{0, 0, 0}, {32767, 1, 1}, {-32768, -1, 0}, {16384, 0.5f, 0.5f}};
    for (const Case& c : cases) {
        EXPECT_NEAR(StickAxisValue(c.raw), c.stick, 1e-3f) << c.raw;
        EXPECT_NEAR(TriggerAxisValue(c.raw), c.trigger, 1e-3f) << c.raw;
    }
}

class VirtualPad : public testing::Test {
protected:
    void SetUp() override {
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        Input::Reset();
        InputBindings bindings;  // the test's own names: the engine binds none
        bindings.buttons["Action"] = {InputSource::PadButton("a")};
        bindings.buttons["Use"] = {InputSource::PadAxis("righttrigger")};
        bindings.axes["Forward"] = {InputSource::PadAxis("lefty")};
        bindings.axes["Turn"] = {InputSource::PadAxis("rightx")};
        Input::SetBindings(bindings);
        Input::Attach(engine);
        ASSERT_TRUE(poller.Open()) << SDL_GetError();
    }
    void TearDown() override {
        Unplug();
        poller.Close();
        Input::Reset();
    }
    void Plug() {
        device = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX,
                                           SDL_CONTROLLER_BUTTON_MAX, 0);
        ASSERT_GE(device, 0) << SDL_GetError();
        joystick = SDL_JoystickOpen(device);
        ASSERT_TRUE(joystick) << SDL_GetError();
    }
    void Unplug() {
        if (joystick) SDL_JoystickClose(joystick);
        joystick = nullptr;
        if (device >= 0) SDL_JoystickDetachVirtual(device);
        device = -1;
    }
    void Frame() {
        poller.Poll();
        engine.Frame(0.016f);
    }
    Engine engine;
    GamepadPoller poller;
    int device = -1;
    SDL_Joystick* joystick = nullptr;
};

TEST_F(VirtualPad, AControllerPluggedInDuringTheGameDrivesTheBoundButtonsAndAxes) {
    Frame();
    EXPECT_TRUE(poller.controllerNames().empty());
    Plug();
    Frame();
    ASSERT_EQ(poller.controllerNames().size(), 1u);

    SDL_JoystickSetVirtualButton(joystick, SDL_CONTROLLER_BUTTON_A, 1);
    SDL_JoystickSetVirtualAxis(joystick, SDL_CONTROLLER_AXIS_LEFTY, -32768);  // pushed away: forward
    SDL_JoystickSetVirtualAxis(joystick, SDL_CONTROLLER_AXIS_RIGHTX, 16384);
    SDL_JoystickSetVirtualAxis(joystick, SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 32767);
    Frame();
    EXPECT_TRUE(Input::GetButtonDown("Action"));
    EXPECT_TRUE(Input::GetButtonDown("Use")) << "a trigger pulled past half way is a held button";
    EXPECT_NEAR(Input::GetAxis("Forward"), 1.0f, 1e-3f);
    EXPECT_NEAR(Input::GetAxis("Turn"), 0.5f, 1e-3f);

    Unplug();  // pulled out while held: nothing stays pressed
    Frame();
    EXPECT_TRUE(poller.controllerNames().empty());
    EXPECT_TRUE(Input::GetButtonUp("Action"));
    EXPECT_FLOAT_EQ(Input::GetAxis("Forward"), 0.0f);
}

}  // namespace
}  // namespace ew
