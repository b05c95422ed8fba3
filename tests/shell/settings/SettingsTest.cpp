// The settings screen, the graphics button, the pause panel and the focus tracker, on a scene
// with the widgets the game wires to them and a fresh preference store.
#include <gtest/gtest.h>

#include <memory>

#include "engine/audio/AudioListener.h"
#include "engine/core/Log.h"
#include "engine/host/HostBridge.h"
#include "engine/host/ScriptedHost.h"
#include "engine/input/Input.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/render/Camera.h"
#include "engine/scene/Engine.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"
#include "persistence/prefs/Serialization.h"
#include "shell/settings/DetectFocus.h"
#include "shell/settings/GraphicsToggle.h"
#include "shell/settings/PausePanel.h"
#include "shell/settings/QualityLevels.h"
#include "shell/settings/SettingsController.h"

namespace {

using ew::GameObject;
using ew::ui::Toggle;
using shell::SettingsController;

// Wires a SettingsController to toggles, a slider and a camera by hand, and leaves the root
// inactive. A test first prepares stored values or the memory size, then calls StartScene, since
// the controller reads both when it starts.
class SettingsTest : public testing::Test {
protected:
    void SetUp() override {
        ew::Input::Reset();
        ew::Input::Attach(engine);
        ew::HostBridge::ClearForTests();
        // The listener volume is static, so it is put back to full here and again after the test.
        ew::AudioListener::SetVolume(1);
        auto& s = engine.scene();
        // built under an inactive root, as a scene is, so the wiring is done before anything wakes
        root = ew::ui::CreateCanvas(s, "Canvas")->gameObject();
        root->SetActive(false);
        camera = s.CreateObject("Main Camera", root)->AddComponent<ew::Camera>();
        settings = s.CreateObject("Settings", root)->AddComponent<SettingsController>();
        settings->gameCamera = camera->handle<ew::Camera>();
        panel = ew::ui::CreateUiObject(s, "Settings Panel", root);
        settings->settingsPanel = panel->handle();
        auto toggle = [&](const char* name) { return ew::ui::CreateUiObject(s, name, panel)->AddComponent<Toggle>(); };
        // The groups keep one toggle on at a time: switching one on switches its neighbour off,
        // and both changes are reported to listeners.
        auto* soundGroup = panel->AddComponent<ew::ui::ToggleGroup>();
        soundOn = toggle("Sound On");
        soundOff = toggle("Sound Off");
        soundOn->SetGroup(soundGroup);
        soundOff->SetGroup(soundGroup);
        auto* levelGroup = ew::ui::CreateUiObject(s, "Levels", panel)->AddComponent<ew::ui::ToggleGroup>();
        for (int i = 0; i < 3; ++i) {
            levels[i] = toggle(i == 0 ? "Low" : i == 1 ? "Medium" : "High");
            levels[i]->SetGroup(levelGroup);
        }
        slider = ew::ui::CreateUiObject(s, "Sensitivity", panel)->AddComponent<ew::ui::Slider>();
        // The range has to be set before values arrive, and it holds the sensitivities used below,
        // from 1 to 4.
        slider->SetRange(0.5f, 5.0f);
        settings->soundOn = soundOn->handle<Toggle>();
        settings->soundOff = soundOff->handle<Toggle>();
        settings->lowQuality = levels[0]->handle<Toggle>();
        settings->mediumQuality = levels[1]->handle<Toggle>();
        settings->highQuality = levels[2]->handle<Toggle>();
        settings->sensitivitySlider = slider->handle<ew::ui::Slider>();
        // what the scene wires
        soundOn->onValueChanged.AddListener([this](bool on) { settings->ToggleSound(on); });
        // Each listener also hears its toggle go off. Going from high to medium calls
        // ToggleHigh(false) as well as ToggleMedium(true), so the handlers must ignore false.
        levels[0]->onValueChanged.AddListener([this](bool on) { settings->ToggleLow(on); });
        levels[1]->onValueChanged.AddListener([this](bool on) { settings->ToggleMedium(on); });
        levels[2]->onValueChanged.AddListener([this](bool on) { settings->ToggleHigh(on); });
        // The reported value is dropped because SetSensitivity takes no argument and reads the
        // slider itself.
        slider->onValueChanged.AddListener([this](float) { settings->SetSensitivity(); });
    }
    void TearDown() override {
        // The objects go first: a started controller saves as it is destroyed, and the listeners
        // capture this fixture. The shared statics are reset after that.
        engine.scene().DestroyAll();
        ew::Input::Reset();
        ew::HostBridge::ClearForTests();
        ew::AudioListener::SetVolume(1);
    }
    // Waking and the first frame come together here, so anything that should influence the start
    // has to be set beforehand.
    void StartScene() {
        root->SetActive(true);
        engine.Frame(0.016f);
    }
    // Queues a press and its release; they take effect in the next engine.Frame.
    void PressKey(const char* key) {
        ew::WindowEvent e;
        e.type = ew::WindowEventType::KeyDown;
        e.key = key;
        ew::Input::QueueEvent(e);
        e.type = ew::WindowEventType::KeyUp;
        ew::Input::QueueEvent(e);
    }
    // -1 stands for a divider that was never stored, since the table holds 1 to 3.
    float StoredDivider() const { return Serialization::GetFloat(Serialization::keys::ChunkDistanceDivider, -1); }
    // Gives the index of the one level that is on, -1 for none and -2 for several. Once at -2 it
    // stays there, so a third toggle cannot hide the clash.
    int OnLevel() const {
        int on = -1;
        for (int i = 0; i < 3; ++i) {
            if (levels[i]->isOn()) on = on == -1 ? i : -2;  // -2: more than one
        }
        return on;
    }

    // Declared before the engine so that it outlives it; a controller destroyed with the scene
    // still saves into this store.
    ew::ScopedPreferenceStore prefs;
    ew::Engine engine;
    GameObject* root = nullptr;
    GameObject* panel = nullptr;
    ew::Camera* camera = nullptr;
    SettingsController* settings = nullptr;
    Toggle* soundOn = nullptr;
    Toggle* soundOff = nullptr;
    Toggle* levels[3] = {};
    ew::ui::Slider* slider = nullptr;
};

TEST(QualityLevelsTest, TableAndMemoryChoice) {
    struct Level {
        int quality, farClip;
        float divider;
    };
    // Levels outside 0 to 2, here -1 and 7, get the values of the highest level.
    for (Level c : {Level{0, 30, 3}, Level{1, 60, 2}, Level{2, 90, 1}, Level{-1, 90, 1}, Level{7, 90, 1}}) {
        EXPECT_EQ(shell::QualityLevelFor(c.quality).farClipDistance, c.farClip) << c.quality;
        EXPECT_EQ(shell::QualityLevelFor(c.quality).chunkDistanceDivider, c.divider) << c.quality;
    }
    struct Memory {
        int mb, quality;
    };
    // The pairs sit on both sides of each limit: 2047 MB is still low and 2048 medium, 3071 still
    // medium and 3072 high.
    for (Memory c : {Memory{512, 0}, Memory{2047, 0}, Memory{2048, 1}, Memory{3071, 1}, Memory{3072, 2}, Memory{65536, 2}}) {
        EXPECT_EQ(shell::QualityForMemory(c.mb), c.quality) << c.mb;
    }
}

// Each parameter is a memory size in MB and the level expected for it.
class FirstStartTest : public SettingsTest, public testing::WithParamInterface<std::pair<int, int>> {};

TEST_P(FirstStartTest, PicksTheLevelFromTheMemorySizeAndAppliesIt) {
    auto [memory, expected] = GetParam();
    // Must be set before the scene starts, because the level is picked then and stored.
    engine.systemMemorySizeMB = memory;
    StartScene();
    shell::QualityLevel level = shell::QualityLevelFor(expected);
    EXPECT_TRUE(settings->hasStarted);
    EXPECT_EQ(settings->quality, expected);
    EXPECT_EQ(camera->farClipPlane, static_cast<float>(level.farClipDistance));
    EXPECT_EQ(StoredDivider(), level.chunkDistanceDivider);
    EXPECT_EQ(Serialization::GetQuality(), expected);  // chosen once, then stored
    EXPECT_EQ(OnLevel(), expected);
    EXPECT_TRUE(soundOn->isOn());
    EXPECT_FALSE(soundOff->isOn());
    // With nothing stored, the sensitivity starts at 2.
    EXPECT_EQ(slider->value(), 2.0f);
}

INSTANTIATE_TEST_SUITE_P(MemorySizes, FirstStartTest,
                         testing::Values(std::pair{1024, 0}, std::pair{2047, 0}, std::pair{2048, 1}, std::pair{3071, 1},
                                         std::pair{3072, 2}));

TEST_F(SettingsTest, StoredValuesWinOverTheMemoryChoice) {
    // Sound off, level 0 and sensitivity 3.5. The 16384 MB set next would pick level 2 by itself,
    // so finding 0 shows that the stored level wins.
    Serialization::SaveSettings(false, 0, 3.5f);
    engine.systemMemorySizeMB = 16384;
    StartScene();
    EXPECT_EQ(settings->quality, 0);
    EXPECT_EQ(camera->farClipPlane, 30.0f);
    EXPECT_FALSE(settings->isSoundOn);
    EXPECT_TRUE(soundOff->isOn());
    EXPECT_FALSE(soundOn->isOn());
    EXPECT_EQ(ew::AudioListener::volume(), 0.0f);
    EXPECT_EQ(SettingsController::Sensitivity(), 3.5f);
    EXPECT_EQ(slider->value(), 3.5f);

}

TEST_F(SettingsTest, AStoredLevelOutsideTheTableAppliesHighAndLeavesTheTogglesAlone) {
    // Lights medium without calling the listener, so no level is applied; it serves as a mark that
    // the start must leave alone.
    levels[1]->SetIsOnWithoutNotify(true);
    Serialization::SetInt(Serialization::keys::Quality, 5);
    StartScene();
    // The number is kept as stored, although the camera and the divider get the values of the high
    // level.
    EXPECT_EQ(settings->quality, 5);
    EXPECT_EQ(camera->farClipPlane, 90.0f);
    EXPECT_EQ(StoredDivider(), 1.0f);
    EXPECT_EQ(OnLevel(), 1);
}

TEST_F(SettingsTest, TurningALevelToggleOffDoesNothing) {
    StartScene();  // 8192 MB: high
    ASSERT_EQ(settings->quality, 2);
    // 42 is in no level, so applying any of them would overwrite it and show.
    Serialization::SetFloat(Serialization::keys::ChunkDistanceDivider, 42);
    settings->ToggleLow(false);
    settings->ToggleMedium(false);
    settings->ToggleHigh(false);
    EXPECT_EQ(settings->quality, 2);
    EXPECT_EQ(StoredDivider(), 42.0f);

    levels[1]->SetIsOn(true);  // the group switches high off and reports it; only medium applies
    EXPECT_EQ(settings->quality, 1);
    EXPECT_EQ(camera->farClipPlane, 60.0f);
    EXPECT_EQ(StoredDivider(), 2.0f);
    EXPECT_EQ(Serialization::GetQuality(), 1);
}

TEST_F(SettingsTest, SensitivityIsStoredWithTheNextLevelOrWhenTheScreenGoes) {
    StartScene();
    slider->SetValue(4.0f);
    EXPECT_EQ(SettingsController::Sensitivity(), 4.0f);
    EXPECT_EQ(Serialization::GetSensitivity(), 2.0f);  // not at once
    // Choosing a level saves the settings as a whole, so the pending sensitivity of 4 goes into
    // the store with it.
    settings->ToggleLow(true);
    EXPECT_EQ(Serialization::GetSensitivity(), 4.0f);

    slider->SetValue(1.0f);
    // Switching the sound changes it for now but stores nothing: the store still has sound on and
    // sensitivity 4 until the controller is destroyed.
    settings->ToggleSound(false);
    EXPECT_EQ(Serialization::GetSensitivity(), 4.0f);
    EXPECT_TRUE(Serialization::GetSoundOn());
    // Destroying a started controller saves what is pending, here sensitivity 1 and sound off,
    // along with the level that was already low.
    engine.scene().DestroyImmediate(settings->gameObject());
    EXPECT_EQ(Serialization::GetSensitivity(), 1.0f);
    EXPECT_FALSE(Serialization::GetSoundOn());
    EXPECT_EQ(Serialization::GetQuality(), 0);
}

TEST_F(SettingsTest, AScreenThatNeverStartedSavesNothing) {
    // The root was never activated, so the controller never started. Saving now would store values
    // that nobody chose and would stop the next start from picking a level by memory.
    engine.scene().DestroyImmediate(root);
    EXPECT_FALSE(ew::CurrentPreferenceStore().HasKey(Serialization::keys::Quality));
    EXPECT_FALSE(ew::CurrentPreferenceStore().HasKey(Serialization::keys::Sensitivity));
}

TEST_F(SettingsTest, SoundSwitchesSetTheMasterVolume) {
    StartScene();
    soundOff->SetIsOn(true);  // the group turns soundOn off, which reports false
    EXPECT_FALSE(settings->isSoundOn);
    EXPECT_EQ(ew::AudioListener::volume(), 0.0f);
    // Unmuting goes back to the player's own setting and not to full volume, so with the sound off
    // it stays silent.
    settings->UnmuteForVideo();
    EXPECT_EQ(ew::AudioListener::volume(), 0.0f);
    soundOn->SetIsOn(true);
    settings->MuteForVideo();
    EXPECT_EQ(ew::AudioListener::volume(), 0.0f);
    // Muting for a video leaves isSoundOn as it was, which is what lets UnmuteForVideo restore the
    // volume.
    EXPECT_TRUE(settings->isSoundOn);
    settings->UnmuteForVideo();
    EXPECT_EQ(ew::AudioListener::volume(), 1.0f);
}

TEST_F(SettingsTest, EscapeHidesTheOpenPanel) {
    StartScene();
    ASSERT_TRUE(panel->activeSelf());
    PressKey("escape");
    engine.Frame(0.016f);
    EXPECT_FALSE(panel->activeSelf());
    PressKey("escape");
    engine.Frame(0.016f);  // hidden stays hidden
    EXPECT_FALSE(panel->activeSelf());
}

TEST_F(SettingsTest, TheEraseButtonAsksTheHost) {
    // The test keeps its own share of the host so that it can read the recorded calls afterwards.
    auto host = std::make_shared<ew::ScriptedHost>();
    ew::HostBridge::SetHost(host);
    StartScene();
    ew::LogCapture logs;
    settings->Zhuxiao();
    EXPECT_TRUE(logs.Contains("AD"));
    // The erase is left to the host: one call with no arguments.
    ASSERT_EQ(host->CountCalls("CleanPackageData"), 1);
    EXPECT_TRUE(host->calls().back().args.empty());
}

// Adds a GraphicsToggle to the same wired scene, so its three buttons, the level toggles, the
// controller and the store can be checked against each other.
class GraphicsToggleTest : public SettingsTest {
protected:
    // Call it before StartScene, while the root is inactive, so that the handles are filled in
    // before the component wakes.
    void AddGraphicsButton() {
        auto& s = engine.scene();
        button = s.CreateObject("Graphics", root)->AddComponent<shell::GraphicsToggle>();
        for (int i = 0; i < 3; ++i) buttons[i] = ew::ui::CreateUiObject(s, "Level Button", button->gameObject());
        button->lowButton = buttons[0]->handle();
        button->mediumButton = buttons[1]->handle();
        button->highButton = buttons[2]->handle();
        button->lowToggle = levels[0]->handle<Toggle>();
        button->mediumToggle = levels[1]->handle<Toggle>();
        button->highToggle = levels[2]->handle<Toggle>();
        button->settingsController = settings->handle<SettingsController>();
    }
    // Uses the same code as OnLevel: an index, -1 for none, -2 for several.
    int ShownButton() const {
        int shown = -1;
        for (int i = 0; i < 3; ++i) {
            if (buttons[i]->activeSelf()) shown = shown == -1 ? i : -2;
        }
        return shown;
    }
    // The visible button names the current level, and clicking it moves to the next. FAIL returns
    // from this helper only, so the calling test goes on with the failure recorded.
    void Press() {
        switch (ShownButton()) {
            case 0: button->ClickLow(); break;
            case 1: button->ClickMedium(); break;
            case 2: button->ClickHigh(); break;
            default: FAIL() << "not exactly one level button shows";
        }
    }
    shell::GraphicsToggle* button = nullptr;
    GameObject* buttons[3] = {};
};

TEST_F(GraphicsToggleTest, ThreePressesReturnToTheStartingLevel) {
    // 2500 MB lies between the limits of 2048 and 3072, so the start picks level 1.
    engine.systemMemorySizeMB = 2500;  // medium
    AddGraphicsButton();
    StartScene();
    engine.Frame(0.016f);
    ASSERT_EQ(ShownButton(), 1);
    // A press goes one level up and wraps from high to low: 1, 2, 0, then 1 again.
    const int expected[] = {2, 0, 1};
    for (int next : expected) {
        Press();
        // Checked before a frame runs, so the click itself must have updated the buttons, the
        // controller, the store and the camera.
        EXPECT_EQ(ShownButton(), next);
        EXPECT_EQ(settings->quality, next);
        EXPECT_EQ(Serialization::GetQuality(), next);
        EXPECT_EQ(OnLevel(), next);
        EXPECT_EQ(camera->farClipPlane, static_cast<float>(shell::QualityLevelFor(next).farClipDistance));
        engine.Frame(0.016f);
        EXPECT_EQ(ShownButton(), next);  // the per-frame read agrees
    }
}

TEST_F(GraphicsToggleTest, TheButtonFollowsTheStoredLevelAndQErasesOnlyAsADeveloperKey) {
    AddGraphicsButton();
    StartScene();
    // Changes the level through the controller, not the button, which picks it up from the store
    // in the next frame.
    settings->ToggleLow(true);
    engine.Frame(0.016f);
    EXPECT_EQ(ShownButton(), 0);
    Serialization::SetInt(Serialization::keys::Quality, 9);  // unknown: the buttons stay
    engine.Frame(0.016f);
    EXPECT_EQ(ShownButton(), 0);

    PressKey("q");
    engine.Frame(0.016f);
    // Without developerKeys the q press is ignored, so the stored 9 is still there; after the flag
    // is set, the same key erases it.
    EXPECT_TRUE(ew::CurrentPreferenceStore().HasKey(Serialization::keys::Quality));
    button->developerKeys = true;
    PressKey("q");
    engine.Frame(0.016f);
    EXPECT_FALSE(ew::CurrentPreferenceStore().HasKey(Serialization::keys::Quality));
}

TEST_F(SettingsTest, PausePanelLoadsTheFirstSceneAndFocusFollowsTheWindow) {
    bool built = false;
    // The builder runs later, from a frame, and captures built by reference, so the flag has to
    // live as long as the frames below.
    engine.scenes().Register("Start", {[&](ew::Scene& s, GameObject* r) {
                                 built = true;
                                 s.CreateObject("Title", r);
                             }});
    auto* pause = engine.scene().CreateObject("Pause", root)->AddComponent<shell::PausePanel>();
    StartScene();
    pause->MainMenu();
    EXPECT_FALSE(built);  // not under the handler that asked for it
    // The request is carried out by the frames that follow, after MainMenu has returned.
    engine.Frame(0.016f);
    engine.Frame(0.016f);
    EXPECT_TRUE(built);
    EXPECT_EQ(engine.scenes().activeSceneName(), "Start");
    EXPECT_NE(engine.scene().Find("Title"), nullptr);

    // Made after the scene change, so the focus check does not depend on an object surviving the
    // load.
    auto* tracker = engine.scene().CreateObject("Focus")->AddComponent<shell::DetectFocus>();
    (void)tracker;
    engine.Frame(0.016f);
    // The focus state is read through a static, which the tracker in the scene keeps up to date
    // from the engine's focus messages.
    engine.SendApplicationFocus(false);
    EXPECT_FALSE(shell::DetectFocus::focused());
    engine.SendApplicationFocus(true);
    EXPECT_TRUE(shell::DetectFocus::focused());
}

}  // namespace
