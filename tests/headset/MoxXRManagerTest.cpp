// The headset mode's switch in a small scene with the game's message box: the timed notice, the
// device loaded a frame before the mode comes on, the wide field of view and the hint while it is
// on, the back key out, and the head turned by the look axes where the desktop has no tracking.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Log.h"
#include "engine/host/HostBridge.h"
#include "engine/input/Input.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/render/Camera.h"
#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Text.h"
#include "engine/xr/Headset.h"
#include "headset/MoxXRManager.h"
#include "player/PlayerEnvironment.h"
#include "player/PlayerRig.h"
#include "shell/messagebox/MoxMessageBox.h"
#include "shell/settings/PlayerOptions.h"
#include "shell/settings/SettingsController.h"
#include "shell/ui/Texts.h"

namespace headset {
namespace {

using ew::GameObject;

// Plays the switch into and out of the headset mode through engine frames of a quarter second.
// EnableVR puts up a countdown notice; once that is answered, by time or by the back key, the
// device loads as the frame ends and the manager turns the mode on in the next. The fixture builds
// the message box, camera, Headset and manager by hand and runs one frame before the test begins.
// Input, host bridge, language and console mute are shared by the whole process, so they are reset
// around each test.
constexpr float kStep = 0.25f;

class XRManagerTest : public testing::Test {
protected:
    void SetUp() override {
        // Cleared before attaching, so that keys or axes left by an earlier test do not reach this
        // engine.
        ew::Input::Reset();
        ew::Input::Attach(engine);
        ew::HostBridge::ClearForTests();
        ew::HostBridge::Attach(engine);
        ew::Log::SetConsoleMuted(true);
        RegisterHeadsetTexts();
        auto& s = engine.scene();
        GameObject* root = s.CreateObject("MessageBox");
        box = root->AddComponent<MoxMessageBox>();
        box->PanelParent = s.CreateObject("Panel", root);
        box->ScaleParent = s.CreateObject("Frame", box->PanelParent);
        box->TitleLabel = s.CreateObject("Title", box->ScaleParent)->AddComponent<ew::ui::Text>();
        box->MainTextLabel = s.CreateObject("Text", box->ScaleParent)->AddComponent<ew::ui::Text>();
        box->CountdownText = s.CreateObject("Countdown", box->ScaleParent)->AddComponent<ew::ui::Text>();
        box->ButtonYes = s.CreateObject("Yes", box->ScaleParent);
        box->ButtonNo = s.CreateObject("No", box->ScaleParent);
        box->ButtonOk = s.CreateObject("Ok", box->ScaleParent);
        box->PanelParent->SetActive(false);
        // The duration is static, and the notice changes it to 7 and leaves it so; it is set anew
        // here to keep the tests independent of their order.
        MoxMessageBox::countdownDuration = 10;

        GameObject* cameraObject = s.CreateObject("Main Camera");
        cameraObject->tag = "MainCamera";
        camera = cameraObject->AddComponent<ew::Camera>();
        camera->fieldOfView = 60;
        // as in the game, the player's field of view is put on the camera every frame
        cameraObject->AddComponent<ew::CameraFieldOfView>()->camera = camera;
        // Tilted on purpose: a head that starts straight ahead can then be told from one that was
        // left alone.
        cameraObject->transform().localRotation = ew::math::Euler(20, 35, 0);

        GameObject* xr = s.CreateObject("XRManager");
        support = xr->AddComponent<ew::xr::Headset>();
        manager = xr->AddComponent<MoxXRManager>();
        hint = s.CreateObject("vrMessage");
        hint->SetActive(false);
        manager->vrMessage = hint->handle();
        engine.Frame(kStep);
    }
    void TearDown() override {
        ew::texts::SetCurrent(ew::texts::Language::Chinese);
        ew::Log::SetConsoleMuted(false);
        ew::Input::Reset();
        ew::HostBridge::ClearForTests();
    }
    // Queues the press and the release together; they take effect in the next frame the test runs.
    void PressEscape() {
        ew::WindowEvent e;
        e.type = ew::WindowEventType::KeyDown;
        e.key = "escape";
        ew::Input::QueueEvent(e);
        e.type = ew::WindowEventType::KeyUp;
        ew::Input::QueueEvent(e);
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i)
            engine.Frame(kStep);
    }
    // Through the notice (shown a frame after the button, then its 7 s), the frame the device
    // loads in and the first frame of the mode.
    void SwitchOn() {
        // With a notice of 7 s and steps of 0.25 s this runs 28 + 3 = 31 frames. The ASSERT leaves
        // this helper alone, so after a failure the calling test still goes on.
        manager->EnableVR();
        Frames(static_cast<int>(MoxXRManager::kNoticeSeconds / kStep) + 3);
        ASSERT_TRUE(manager->headsetOn());
    }
    bool PlayerToldOn() { return ew::PlayerEnvironment::Of(*manager).headsetEnabled; }

    // Declared before the engine, so it is destroyed after it and the scoped preferences outlive
    // everything in the scene.
    ew::ScopedPreferenceStore prefs;
    ew::Engine engine;
    MoxMessageBox* box = nullptr;
    ew::Camera* camera = nullptr;
    ew::xr::Headset* support = nullptr;
    MoxXRManager* manager = nullptr;
    GameObject* hint = nullptr;
};

TEST_F(XRManagerTest, TheButtonShowsASevenSecondNoticeInThePlayersLanguage) {
    ew::texts::SetCurrent(ew::texts::Language::English);
    manager->EnableVR();
    engine.Frame(kStep);
    ASSERT_TRUE(box->currentMessage());
    EXPECT_EQ(box->currentMessage()->MsgType, MoxMsgBoxType::COUNTDOWN);
    EXPECT_EQ(box->TitleLabel->text, "VR ENABLED");
    EXPECT_EQ(box->MainTextLabel->text, "Place Device In VR Headset");
    EXPECT_EQ(MoxMessageBox::countdownDuration, 7) << "the notice's length stays for later countdowns";
    ew::texts::SetCurrent(ew::texts::Language::Chinese);
    // Tr follows the current language, just set back to Chinese, while In is told its language, so
    // equal texts would mean that the hint has no English of its own.
    EXPECT_NE(ew::texts::Tr("按返回键（Esc）退出 VR 模式"),
              ew::texts::In(ew::texts::Language::English, "按返回键（Esc）退出 VR 模式"))
        << "the hint has both languages";
}

// The notice ends by itself or by the back key; either way the device loads when that frame
// ends and the mode comes on in the next.
struct NoticeEnd {
    const char* name;
    int framesBeforeEscape;  // -1: the countdown runs out
};

class XRNoticeTest : public XRManagerTest, public testing::WithParamInterface<NoticeEnd> {};

// Both cases meet at the first Frame below: after the countdown's 28 frames, or after 3 frames
// with the back key queued. From there the steps are the same, one frame to answer and load, one
// more to come on.
TEST_P(XRNoticeTest, TheModeComesOnAFrameAfterTheNoticeAnswers) {
    const NoticeEnd& c = GetParam();
    manager->EnableVR();
    int answered = c.framesBeforeEscape;
    if (c.framesBeforeEscape < 0) {
        // the notice shows a frame after the button and answers in the frame its 7 s run out
        answered = static_cast<int>(MoxXRManager::kNoticeSeconds / kStep);
        Frames(answered);
        // The box still shows after 28 frames, because the first of them went into bringing it up.
        EXPECT_TRUE(box->currentMessage()) << c.name;
    } else {
        Frames(c.framesBeforeEscape);
        PressEscape();
    }
    engine.Frame(kStep);
    EXPECT_FALSE(box->currentMessage()) << c.name;
    EXPECT_EQ(support->loadedDeviceName(), "cardboard") << c.name;
    EXPECT_FALSE(manager->headsetOn()) << c.name << ": the loaded device is used from the next frame";
    EXPECT_EQ(camera->fieldOfView, 60) << c.name;
    engine.Frame(kStep);
    EXPECT_TRUE(manager->headsetOn()) << c.name;
    EXPECT_EQ(camera->fieldOfView, MoxXRManager::kHeadsetFieldOfView) << c.name;
    EXPECT_EQ(camera->transform().localRotation, ew::math::Identity()) << c.name << ": the head starts straight ahead";
    EXPECT_TRUE(PlayerToldOn()) << c.name;
    engine.Frame(kStep);
    EXPECT_TRUE(hint->activeSelf()) << c.name << ": the hint from the first frame of the mode";
}

// Three frames are 0.75 s, far from the end of the countdown, so in that case the key must be what
// answers the notice.
INSTANTIATE_TEST_SUITE_P(Ends, XRNoticeTest, testing::Values(NoticeEnd{"countdown", -1}, NoticeEnd{"back key", 3}));

TEST_F(XRManagerTest, TheButtonDoesNothingWhileAnotherBoxShows) {
    MoxMessageBox::Show("其他", "问题", MoxMsgBoxType::YES_NO, [](MoxMsgBoxResponse) {});
    engine.Frame(kStep);
    manager->EnableVR();
    // The notice is not queued behind the other box, and the shared countdown length keeps its 10,
    // so the refused button leaves no trace.
    EXPECT_EQ(box->queuedCount(), 0u);
    EXPECT_EQ(MoxMessageBox::countdownDuration, 10);
    // 40 frames are 10 s, longer than the notice would take, so a mode that was merely delayed
    // would show up here.
    Frames(40);
    EXPECT_FALSE(manager->headsetOn());
}

TEST_F(XRManagerTest, TheBackKeyReturnsToThePlayersView) {
    // Differs from the 60 the camera began with, so a return to the player's setting can be told
    // from a return to the old camera value.
    prefs.store().SetFloat(shell::kFieldOfViewKey, 75);
    SwitchOn();
    ASSERT_TRUE(hint->activeSelf());
    EXPECT_EQ(camera->fieldOfView, MoxXRManager::kHeadsetFieldOfView) << "the headset's view holds over the frames";
    PressEscape();
    engine.Frame(kStep);
    EXPECT_FALSE(manager->headsetOn());
    EXPECT_FALSE(support->isOn());
    EXPECT_EQ(camera->fieldOfView, 75) << "the player's own field of view";
    EXPECT_FALSE(PlayerToldOn());
    EXPECT_FALSE(hint->activeSelf());
    EXPECT_EQ(camera->rect.width, 1);
    // Two frames more, since the field of view is put on the camera each frame and a leftover
    // override would show up now.
    Frames(2);
    EXPECT_FALSE(manager->headsetOn());
    EXPECT_EQ(camera->fieldOfView, 75) << "the player's setting keeps the camera again";
}

TEST_F(XRManagerTest, TheLookAxesTurnTheHeadOnlyWhileTheModeIsOn) {
    const ew::Quaternion before = camera->transform().localRotation;
    ew::Input::SetAxis("Mouse X", 1);
    engine.Frame(kStep);
    EXPECT_EQ(camera->transform().localRotation, before) << "off: the player's own look turns the camera";
    // Back to zero before SwitchOn, which ends with the mode already on; a leftover axis would
    // turn the head before the measuring starts.
    ew::Input::SetAxis("Mouse X", 0);

    SwitchOn();
    const float s = shell::SettingsController::Sensitivity();
    ew::Input::SetAxis("Mouse X", 2);
    ew::Input::SetAxis("Mouse Y", 1);
    engine.Frame(kStep);
    // One frame at axis 2 gives 2 * lookXSpeed * s. The frame's length is not a factor, as the
    // axis already stands for the movement in that frame.
    EXPECT_NEAR(support->headYaw(), 2 * manager->lookXSpeed * s, 1e-3f);
    EXPECT_NEAR(support->headPitch(), -manager->lookYSpeed * s, 1e-3f) << "the mouse moved up looks up";
    shell::SetInvertLook(true);
    engine.Frame(kStep);
    // Pitch grows downwards: the first frame took it to -lookYSpeed * s, and the inverted one adds
    // the same amount back, which gives 0.
    EXPECT_NEAR(support->headPitch(), 0, 1e-3f) << "inverted, the same move looks down";
    const ew::Vector3 e = ew::math::EulerAngles(camera->transform().localRotation);
    // Mouse X stayed at 2 for both frames, so the yaw is 2 + 2 = 4 times the speed; inverting the
    // look leaves this axis as it is.
    EXPECT_NEAR(e.y, 4 * manager->lookXSpeed * s, 1e-2f);
}

}  // namespace
}  // namespace headset
