// The settings that change the player's view: the inverted look turns the pitch the other way and
// leaves the turn alone; the field of view reaches the camera in the next frame.
#include <gtest/gtest.h>

#include <cmath>

#include "PlayerFixture.h"
#include "persistence/prefs/Serialization.h"
#include "shell/settings/PlayerOptions.h"
#include "shell/settings/SettingsController.h"

namespace ew::test {
namespace {

TEST(LookOptions, InvertedLookTurnsThePitchTheOtherWayOnly) {
    for (bool inverted : {false, true}) {
        PlayerFixture f;
        shell::SettingsController::Sensitivity() = 2;
        shell::SetInvertLook(inverted);
        f.Frames(1);
        Input::SetAxis("Mouse X", 1);
        Input::SetAxis("Mouse Y", 1);  // the mouse moves up
        f.Frames(1);
        Input::SetAxis("Mouse X", 0);
        Input::SetAxis("Mouse Y", 0);
        f.Frames(1);
        EXPECT_NEAR(f.rig.body->transform().eulerAngles().y, 6, 1e-3f) << "the turn is the same";
        const float up = std::asin(f.rig.camera->transform().forward().y) * kRad2Deg;
        EXPECT_NEAR(up, inverted ? -4 : 4, 1e-3f) << (inverted ? "inverted: looks down" : "looks up");
    }
}

TEST(LookOptions, TheFieldOfViewFollowsTheSettingAtOnce) {
    PlayerFixture f;
    f.Frames(1);
    EXPECT_EQ(f.rig.camera->fieldOfView, shell::kDefaultFieldOfView);
    shell::SetFieldOfView(85);
    f.Frames(1);
    EXPECT_EQ(f.rig.camera->fieldOfView, 85.0f);
    Serialization::SetFloat(shell::kFieldOfViewKey, 5000);  // a hand-edited store
    f.Frames(1);
    EXPECT_EQ(f.rig.camera->fieldOfView, shell::kDefaultFieldOfView);
}

}  // namespace
}  // namespace ew::test
