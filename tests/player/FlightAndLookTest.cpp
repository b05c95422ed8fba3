// Fly time, the advert question when flying without time, the fly button's adverts, and the look.
#include <gtest/gtest.h>

#include "PlayerFixture.h"
#include "engine/ui/Text.h"
#include "shell/settings/SettingsController.h"

namespace ew {
namespace {

using test::PlayerFixture;

TEST(FlyTime, TextShowsMinutesAndTwoDigitSecondsAndNothingWithoutTime) {
    struct Case {
        float seconds;
        const char* text;
    };
    for (Case c : {Case{600, "10:00"}, Case{59.9f, "0:59"}, Case{61, "1:01"}, Case{0.4f, "0:00"}, Case{0, ""},
                   Case{-0.5f, ""}}) {
        EXPECT_EQ(PlayerController::FlyTimeText(c.seconds), c.text) << c.seconds;
    }
}

TEST(FlyTime, AVideoGivesTenMinutesOfFlightThatEndsByItself) {
    PlayerFixture f;
    f.Frames(1);
    ui::Text* label = f.engine.scene().CreateObject("FlyTime")->AddComponent<ui::Text>();
    f.player().flyTimeRemainingText = label;
    f.player().VideoWatched("Love");  // another reward: nothing
    f.Frames(1);
    EXPECT_EQ(f.player().flyTimeRemaining, 0);
    // The reward name decides: "Love" left the time at 0, "Fly" adds 600 seconds. After two frames
    // slightly less than 600 remains, which the label cuts down to 9:59.
    f.player().VideoWatched("Fly");
    f.Frames(2);
    EXPECT_TRUE(f.body().fly);
    EXPECT_TRUE(Input::GetToggle("Fly"));
    EXPECT_EQ(label->text, "9:59");
    // Shortens the wait for the end of the ten minutes. Several frames follow because the time has
    // to run out first, then the switch goes off, and only its release ends the flight.
    f.player().flyTimeRemaining = 0.03f;
    f.Frames(4);  // runs out; the switch goes off and its release stops the flight
    EXPECT_FALSE(Input::GetToggle("Fly"));
    EXPECT_FALSE(f.body().fly);
    EXPECT_EQ(label->text, "");
}

TEST(FlyTime, FlyingWithoutTimeAsksAboutTheVideoAndNoSwitchesTheToggleOff) {
    PlayerFixture f;
    f.Frames(1);
    // The player has no fly time here, so the switch goes on but the body stays on the ground and
    // the question appears instead.
    Input::SetToggle("Fly", true);
    f.Frames(2);
    EXPECT_FALSE(f.body().fly);
    ASSERT_TRUE(f.box->currentMessage().has_value());
    EXPECT_EQ(f.box->currentMessage()->Title, "飞翔");
    EXPECT_EQ(f.box->currentMessage()->Message, "你想观看视频获得10分钟飞翔时间嘛?");
    EXPECT_EQ(f.box->currentMessage()->MsgType, MoxMsgBoxType::ADVERT);
    EXPECT_EQ(f.host->CountCalls("ControlAD"), 1);  // pressing the button

    // Answering no must undo the switch as well; otherwise it would still read as on although
    // nobody flies. No video is requested from the host.
    f.box->ButtonNo_OnClick();
    f.Frames(2);
    EXPECT_FALSE(Input::GetToggle("Fly"));
    EXPECT_FALSE(f.body().fly);
    EXPECT_EQ(f.host->CountCalls("ControlAD"), 1) << "releasing shows no advert";
    EXPECT_EQ(f.host->CountCalls("DragonVideo"), 0);
}

TEST(FlyTime, WatchingTheOfferedVideoStartsTheFlight) {
    PlayerFixture f;
    f.Frames(1);
    Input::SetToggle("Fly", true);
    f.Frames(2);
    f.box->ButtonAdvert_OnClick();
    f.Frames(3);  // the host reports the video watched; the flight starts at the end of a frame
    // The offer in the box goes through the DragonVideo call, not FlyVideo, and still pays out fly
    // time.
    EXPECT_EQ(f.host->CountCalls("DragonVideo"), 1);
    EXPECT_EQ(f.host->CountCalls("FlyVideo"), 0);
    EXPECT_TRUE(f.body().fly);
    EXPECT_GT(f.player().flyTimeRemaining, 599);
}

// A creature that can always be mounted and is always in flight, so mounting it has to put the
// player in flight too. The counters show how often the player called it.
class FakeDragon : public Component, public RideableCreature {
public:
    int mounts = 0, dismounts = 0;
    Vector3 position() const override { return transform().position(); }
    bool CanMount() const override { return true; }
    bool Flying() const override { return true; }
    void MountUp(Transform&) override { ++mounts; }
    void Dismount() override { ++dismounts; }
};

TEST(FlyTime, RidingIgnoresTheFlyButtonAndDismountingEndsFlight) {
    PlayerFixture f;
    f.Frames(1);
    auto* dragon = f.engine.scene().CreateObject("Dragon")->AddComponent<FakeDragon>();
    // Plenty of time is left, so the flight that ends on dismounting cannot have ended for lack of
    // it.
    f.player().flyTimeRemaining = 100;
    f.player().MountUp(dragon);
    EXPECT_TRUE(f.body().mounted);
    EXPECT_TRUE(f.body().fly);
    // Called directly, without the toggle, to show that the refusal lies in the player's own
    // method.
    f.player().ToggleFlying(false);
    EXPECT_TRUE(f.body().fly) << "the fly button does nothing while riding";
    Input::PressButton("Dismount");
    f.Frames(1);
    EXPECT_FALSE(f.body().mounted);
    EXPECT_FALSE(f.body().fly);
    EXPECT_EQ(dragon->dismounts, 1);
    EXPECT_EQ(f.host->CountCalls("ControlAD"), 1);
}

TEST(Look, PitchStopsAtNinetyDegreesBothWays) {
    MouseLook look;
    // Half turns of 180 and -180 degrees are the same orientation, yet they must stop at opposite
    // ends. The clamp therefore has to respect the sign of the quaternion's parts and not just the
    // rotation they describe.
    for (float pitch : {120.0f, -120.0f, 45.0f, 180.0f, -180.0f}) {
        Quaternion q = look.ClampRotationAroundXAxis(math::Euler(pitch, 0, 0));
        float expected = std::clamp(pitch, -90.0f, 90.0f);
        Vector3 forward = q * Vector3(0, 0, 1);
        // Positive pitch looks down, hence the minus before y. Measuring against the horizontal
        // length keeps the angle defined at 90 degrees, where that length is practically zero.
        EXPECT_NEAR(std::atan2(-forward.y, std::hypot(forward.x, forward.z)) * kRad2Deg, expected, 0.01f) << pitch;
    }
    // an exact half turn (w = 0), as one look step of 180 degrees can leave: no NaN, straight down
    Quaternion half = look.ClampRotationAroundXAxis(Quaternion(0, 1, 0, 0));
    Vector3 forward = half * Vector3(0, 0, 1);
    ASSERT_FALSE(std::isnan(forward.y));
    EXPECT_NEAR(std::atan2(-forward.y, std::hypot(forward.x, forward.z)) * kRad2Deg, 90.0f, 0.01f);
}

TEST(Look, SensitivityScalesTheTurnAndMouseUpLooksUp) {
    // Two values are needed to show scaling: a sensitivity of 2 gives a yaw of 6 and a tilt of 4
    // degrees, and 4 gives 12 and 8.
    for (float sensitivity : {2.0f, 4.0f}) {
        PlayerFixture f;
        shell::SettingsController::Sensitivity() = sensitivity;
        f.Frames(1);
        Input::SetAxis("Mouse X", 1);
        Input::SetAxis("Mouse Y", 1);
        f.Frames(1);
        // The axes are non-zero for exactly one frame. Left at 1, they would turn the view again
        // in the following frame and double the angles.
        Input::SetAxis("Mouse X", 0);
        Input::SetAxis("Mouse Y", 0);
        f.Frames(1);
        // The turn is split: yaw goes to the body, and the tilt is read from the camera, whose
        // forward rises when looking up.
        float yaw = f.rig.body->transform().eulerAngles().y;
        EXPECT_NEAR(yaw, 3 * sensitivity, 1e-3f);
        Vector3 view = f.rig.camera->transform().forward();
        EXPECT_NEAR(std::asin(view.y) * kRad2Deg, 2 * sensitivity, 1e-3f) << "tilted up";
    }
}

}  // namespace
}  // namespace ew
