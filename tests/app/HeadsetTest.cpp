// Headset mode in the assembled game on a desktop: the button in the game's interface, the
// notice, the view split into two eyes at the wide field of view, the mouse still looking around
// (the body follows the head), and the back key returning to one view without pausing the game or
// closing anything else.
#include <gtest/gtest.h>

#include "support/HeadlessGame.h"
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <memory>

#include "app/GameSetup.h"
#include "app/Options.h"
#include "engine/core/Log.h"
#include "engine/fs/DataFolder.h"
#include "engine/host/HostBridge.h"
#include "engine/input/Input.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/render/Camera.h"
#include "engine/scene/Engine.h"
#include "engine/ui/Button.h"
#include "engine/xr/Headset.h"
#include "headset/MoxXRManager.h"
#include "inventory/InventoryController.h"
#include "shell/messagebox/MoxMessageBox.h"
#include "shell/settings/SettingsController.h"

namespace ew::app {
namespace {

// Plays the headset mode as a user would, with a button click, Escape key events and mouse axes,
// and reads the result from the cameras, the scene's objects and the block menu. Game adds these
// inputs to the shared headless game, and EnterHeadset takes a test from the button through the
// notice into the mode. The tests that enter it check the manager first, then count frames
// closely, because which frame a key or a turn takes effect in is part of what they verify.
constexpr float kStep = 1.0f / 60.0f;

// Exact comparison of floats is enough here, because the rectangles are expected to be the named
// constants themselves, not results of arithmetic.
bool SameRect(const ViewportRect& a, const ViewportRect& b) {
    return a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height;
}

float TurnBetween(float from, float to) {
    // Signed turn in degrees, the short way round, for angles from 0 to 360. From 350 to 10: 10 -
    // 350 + 540 = 200, less 180 is 20. From 10 to 350: 880 leaves 160, less 180 is -20. The added
    // 540 keeps the value given to fmod positive; an exact half turn comes out as -180.
    float d = std::fmod(to - from + 540.0f, 360.0f) - 180.0f;
    return d;
}

struct Game : test::HeadlessGame {
    // until the land around the player is there, the loading overlay covers the game
    explicit Game(const std::string& name) : HeadlessGame("emberwild-headset-" + name, true, true) {}
    Camera* camera() { return scene().view.camera; }
    // Can be null, so the tests that enter the mode assert it before EnterHeadset uses it
    // unchecked.
    headset::MoxXRManager* manager() { return engine().services().Find<headset::MoxXRManager>(); }
    // Escape goes down at the start of the next frame.
    void QueueEscape() {
        // Down and up are queued together, so one call is one complete press and a second call
        // counts as a new one.
        WindowEvent e;
        e.type = WindowEventType::KeyDown;
        e.key = "escape";
        Input::QueueEvent(e);
        e.type = WindowEventType::KeyUp;
        Input::QueueEvent(e);
    }
    bool Showing(const char* name) {
        GameObject* go = engine().scene().Find(name);
        // An object that does not exist and one that is hidden both read as not showing.
        return go && go->activeInHierarchy();
    }
    // The button, then Escape on the notice (which answers it as its countdown would); the
    // device loads as that frame ends and the mode comes on in the next.
    void EnterHeadset() {
        GameObject* button = engine().scene().Find("VRButton");
        // A failed ASSERT leaves only this helper; the test that called it carries on with its
        // next line.
        ASSERT_NE(button, nullptr);
        // Runs the button's listeners directly, without a pointer having to hit it on the screen.
        button->GetComponent<ui::Button>()->onClick.Invoke();
        Frames(2);
        ASSERT_TRUE(MoxMessageBox::IsShowingDialog()) << "the notice";
        QueueEscape();
        Frames(2);
        ASSERT_FALSE(MoxMessageBox::IsShowingDialog());
        ASSERT_TRUE(manager()->headsetOn());
        Frames(1);
    }
};

TEST(HeadsetWiring, TheGameSceneHoldsTheHeadsetModeAndItsButton) {
    Game game("wiring");
    headset::MoxXRManager* manager = game.manager();
    ASSERT_NE(manager, nullptr) << "the game scene builds the headset rig (BuildHeadsetRig)";
    EXPECT_NE(xr::Headset::Of(*manager), nullptr) << "the platform's headset support";
    GameObject* hint = manager->vrMessage.Get();
    ASSERT_NE(hint, nullptr);
    EXPECT_EQ(hint->name, "vrMessage");
    EXPECT_FALSE(hint->activeInHierarchy());
    GameObject* button = game.engine().scene().Find("VRButton");
    ASSERT_NE(button, nullptr);
    EXPECT_TRUE(button->activeInHierarchy());
    EXPECT_GT(button->GetComponent<ui::Button>()->onClick.listenerCount(), 0);
    ASSERT_NE(game.scene().inventory, nullptr);
    // Tells only that the menu has been given the question to ask; its answers inside and outside
    // the mode are checked in the next test.
    EXPECT_TRUE(game.scene().inventory->headsetOn) << "the block menu leaves the back key to the headset";
}

TEST(Headset, TheViewSplitsIntoTwoEyesAndTheBackKeyJoinsThemAgain) {
    Game game("in-out");
    ASSERT_NE(game.manager(), nullptr);
    Camera* camera = game.camera();
    ASSERT_NE(camera, nullptr);
    game.EnterHeadset();

    EXPECT_EQ(camera->fieldOfView, headset::MoxXRManager::kHeadsetFieldOfView);
    EXPECT_TRUE(SameRect(camera->rect, xr::SplitViewDevice::kLeftHalf));
    GameObject* rightEye = game.engine().scene().Find("Right Eye");
    ASSERT_NE(rightEye, nullptr);
    Camera* right = rightEye->GetComponent<Camera>();
    ASSERT_NE(right, nullptr);
    EXPECT_TRUE(right->isActiveAndEnabled());
    EXPECT_TRUE(SameRect(right->rect, xr::SplitViewDevice::kRightHalf));
    // Both eyes need the same field of view and far plane, or the two halves would show different
    // pictures.
    EXPECT_EQ(right->fieldOfView, camera->fieldOfView);
    EXPECT_EQ(right->farClipPlane, camera->farClipPlane);
    // The right eye is a second active camera, so the search for the main one must still settle on
    // the original.
    EXPECT_EQ(Camera::FindMain(game.engine().scene()), camera) << "the game's rays still come from the main camera";
    EXPECT_TRUE(game.Showing("vrMessage"));
    // Checks that the function is set before calling it, so a missing one fails the test instead
    // of the call.
    EXPECT_TRUE(game.scene().inventory->headsetOn && game.scene().inventory->headsetOn());

    game.QueueEscape();
    // A single frame is enough on the way out, as no notice has to be answered.
    game.Frames(1);
    EXPECT_FALSE(game.manager()->headsetOn());
    EXPECT_EQ(camera->fieldOfView, 60);
    EXPECT_TRUE(SameRect(camera->rect, ViewportRect{}));
    EXPECT_FALSE(game.Showing("vrMessage"));
    EXPECT_FALSE(game.scene().inventory->headsetOn());
    // The right eye is looked for only after two more frames, so its removal may come later than
    // the switch back to one view.
    game.Frames(2);
    EXPECT_EQ(game.engine().scene().Find("Right Eye"), nullptr);
    EXPECT_FALSE(game.Showing("Pause Panel")) << "the back key that leaves the headset does not pause too";
    EXPECT_FALSE(game.Showing("InventoryPanel"));
}

TEST(Headset, TheBlockMenuLeavesTheBackKeyToTheHeadset) {
    Game game("menu");
    ASSERT_NE(game.manager(), nullptr);
    game.EnterHeadset();
    InventoryController* menu = game.scene().inventory;
    menu->ToggleInventory();
    game.Frames(2);
    ASSERT_TRUE(game.Showing("InventoryPanel"));
    game.QueueEscape();
    game.Frames(1);
    // The same press could have reached both the mode and the open menu. Only the mode may act on
    // it, and the menu closes on the second press, once the headset is off.
    EXPECT_FALSE(game.manager()->headsetOn());
    EXPECT_TRUE(game.Showing("InventoryPanel")) << "the back key was the headset's";
    game.QueueEscape();
    game.Frames(1);
    EXPECT_FALSE(game.Showing("InventoryPanel")) << "the next one is the menu's again";
}

TEST(Headset, TheMouseStillLooksAroundAndTheBodyFollowsTheHead) {
    Game game("look");
    ASSERT_NE(game.manager(), nullptr);
    game.EnterHeadset();
    Transform& body = game.scene().player.body->transform();
    Transform& view = game.camera()->transform();
    game.Frames(2);
    const float viewBefore = view.eulerAngles().y;
    // The turn in degrees for a mouse movement of 10: with a look speed of 1 and a sensitivity of
    // 2 it would be 20. It must stay below 180, because TurnBetween reports a larger turn as one
    // the other way.
    const float expected = 10 * game.manager()->lookXSpeed * shell::SettingsController::Sensitivity();

    Input::SetAxis("Mouse X", 10);
    game.Frames(1);
    Input::SetAxis("Mouse X", 0);
    EXPECT_NEAR(TurnBetween(viewBefore, view.eulerAngles().y), expected, 0.05f) << "the view turns at once";
    // The body is allowed one frame more than the view. Its yaw is then compared with the view's
    // present yaw, so both must agree after the body has caught up.
    game.Frames(1);
    EXPECT_NEAR(TurnBetween(body.eulerAngles().y, view.eulerAngles().y), 0, 0.05f)
        << "the body turns after the head, so the player walks where they look";

    Input::SetAxis("Mouse Y", 5);
    game.Frames(1);
    Input::SetAxis("Mouse Y", 0);
    float pitch = view.eulerAngles().x;
    // Angles read from 0 to 360, and looking up is a negative pitch: 350 becomes -10, which the
    // check below can compare with -1.
    if (pitch > 180)
        pitch -= 360;
    EXPECT_LT(pitch, -1) << "moving the mouse up looks up";
}

}  // namespace
}  // namespace ew::app
