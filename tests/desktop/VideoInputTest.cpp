// The desktop video and the player's input together: the real desktop host, ADManager and the
// player rig as the game builds it, driven through the input layer with the game's bindings.
// What the player presses while the video panel shows must not send another placement, or the
// completion runs that placement's callback and the watched video grants nothing.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>

#include "desktop/DesktopHost.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "player/GameBindings.h"
#include "player/PlayerFixture.h"
#include "rewards/ADManager.h"
#include "rewards/HostVideos.h"

namespace ew {
namespace {

using rewards::ADManager;

WindowEvent Key(const std::string& key, bool down) {
    WindowEvent e;
    e.type = down ? WindowEventType::KeyDown : WindowEventType::KeyUp;
    e.key = key;
    return e;
}

WindowEvent Mouse(int button, bool down) {
    WindowEvent e;
    e.type = down ? WindowEventType::MouseButtonDown : WindowEventType::MouseButtonUp;
    e.button = button;
    return e;
}

const char* CurrentAD() {
    return rewards::EnumName(ADManager::CurrentAD());
}

// The player on a floor facing a block, so that Dig and Place have something to work on, with
// the desktop host in place of the scripted one.
struct DesktopVideoFixture : test::PlayerFixture {
    std::shared_ptr<DesktopHost> desktop;

    DesktopVideoFixture() {
        Input::SetBindings(GameBindings());
        DesktopHostSettings settings;
        settings.rewardedPlacements = rewards::RewardedPlacementNames();
        settings.videoSeconds = 2;
        desktop = std::make_shared<DesktopHost>(settings);
        HostBridge::SetHost(desktop);
        Floor(-4, 4, -4, 6);
        Stone(0, 2, 3);  // at eye height, ahead
        Frames(1);
        Place(Vector3(0, StandingHeight(0.5f), 0));
        Look(0, 0);
        Frames(3);
    }
    ~DesktopVideoFixture() { Input::Reset(); }

    void Tap(const WindowEvent& down, const WindowEvent& up) {
        Input::QueueEvent(down);
        Frames(1);
        Input::QueueEvent(up);
        Frames(1);
    }
    // Fly pressed without fly time: the game asks, and the player takes the video.
    void AskForTheFlyVideo() {
        Tap(Key("v", true), Key("v", false));
        ASSERT_TRUE(box->currentMessage().has_value());
        ASSERT_EQ(box->currentMessage()->Title, "飞翔");
        box->ButtonAdvert_OnClick();
        Frames(1);
        ASSERT_TRUE(desktop->videoShowing());
        ASSERT_STREQ(CurrentAD(), "DragonVideo");
    }
    void PressClose() {
        GameObject* panel = desktop->videoPanel();
        ASSERT_NE(panel, nullptr);
        for (Transform* t : panel->transform().children()) {
            if (t->gameObject()->name == "Close") {
                ASSERT_TRUE(t->gameObject()->activeSelf()) << "the countdown has not run out";
                t->gameObject()->GetComponent<ui::Button>()->Press();
                return;
            }
        }
        FAIL() << "no close button";
    }
};

TEST(DesktopVideoInput, NoPressUnderTheVideoTakesItsCompletionFromTheFlyReward) {
    // every input of the game that sends a placement, on the keyboard, the mouse and a controller
    struct Case {
        const char* what;
        std::function<void(bool down)> set;
    };
    auto key = [](const char* k) { return [k](bool down) { Input::QueueEvent(Key(k, down)); }; };
    auto mouse = [](int b) { return [b](bool down) { Input::QueueEvent(Mouse(b, down)); }; };
    auto pad = [](const char* b) { return [b](bool down) { Input::SetPadButton(b, down); }; };
    auto trigger = [](const char* a) { return [a](bool down) { Input::SetPadAxis(a, down ? 1.0f : 0.0f); }; };
    const Case cases[] = {
        {"Jump", key("space")},
        {"Dig", mouse(0)},
        {"Place", mouse(1)},
        {"Fly", key("v")},
        {"Dismount", key("x")},
        {"Jump on a controller", pad("a")},
        {"Fly on a controller", pad("y")},
        {"Dismount on a controller", pad("b")},
        {"Dig on a controller", trigger("righttrigger")},
        {"Place on a controller", trigger("lefttrigger")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        DesktopVideoFixture f;
        ASSERT_NO_FATAL_FAILURE(f.AskForTheFlyVideo());
        ASSERT_EQ(f.player().flyTimeRemaining, 0);
        c.set(true);
        f.Frames(1);
        c.set(false);
        f.Frames(1);
        EXPECT_STREQ(CurrentAD(), "DragonVideo") << "the press under the video sent a placement";
        EXPECT_TRUE(Input::GetToggle("Fly")) << "flying was not switched off under the video";
        f.Seconds(2.2f);
        ASSERT_NO_FATAL_FAILURE(f.PressClose());
        f.Frames(3);
        EXPECT_FALSE(f.desktop->videoShowing());
        EXPECT_GT(f.player().flyTimeRemaining, 599) << "the completion reached the Fly reward";
        EXPECT_TRUE(f.body().fly);
    }
}

TEST(DesktopVideoInput, ButtonsHeldThroughTheEndOfTheVideoMakeNoPressAndThenTheGameHasItsInputBack) {
    DesktopVideoFixture f;
    ASSERT_NO_FATAL_FAILURE(f.AskForTheFlyVideo());
    Input::QueueEvent(Key("space", true));
    Input::QueueEvent(Mouse(0, true));
    Input::SetPadButton("b", true);
    f.Seconds(2.2f);
    ASSERT_NO_FATAL_FAILURE(f.PressClose());
    f.Frames(3);
    EXPECT_FALSE(Input::captured());
    EXPECT_GT(f.player().flyTimeRemaining, 599) << "the completion reached the Fly reward";
    EXPECT_STREQ(CurrentAD(), "DragonVideo") << "a button held when the panel closed read as a press";

    Input::QueueEvent(Key("space", false));
    Input::QueueEvent(Mouse(0, false));
    Input::SetPadButton("b", false);
    f.Frames(1);
    EXPECT_STREQ(CurrentAD(), "DragonVideo") << "nor did letting it go";
    f.Tap(Mouse(0, true), Mouse(0, false));
    EXPECT_STREQ(CurrentAD(), "ControlAD") << "a new press reaches the game again";
}

TEST(DesktopVideoInput, LookingAndWalkingStopWhileTheVideoShows) {
    DesktopVideoFixture f;
    ASSERT_NO_FATAL_FAILURE(f.AskForTheFlyVideo());
    const Vector3 start = f.Position();
    const float yaw = f.rig.body->transform().eulerAngles().y;
    const float up = f.rig.camera->transform().forward().y;
    Input::QueueEvent(Key("w", true));
    float walked = 0, turned = 0, tilted = 0;
    for (int i = 0; i < 10; ++i) {
        Input::AddMouseDelta(10, 10);
        f.Frames(1);
        const Vector3 d = f.Position() - start;
        walked = std::max(walked, std::hypot(d.x, d.z));
        turned = std::max(turned, std::abs(f.rig.body->transform().eulerAngles().y - yaw));
        tilted = std::max(tilted, std::abs(f.rig.camera->transform().forward().y - up));
    }
    EXPECT_LT(walked, 0.01f) << "W walked under the video";
    EXPECT_LT(turned, 0.01f) << "the mouse turned the view";
    EXPECT_LT(tilted, 0.01f) << "the mouse tilted the view";
    Input::QueueEvent(Key("w", false));
    f.Frames(1);
}

}  // namespace
}  // namespace ew
