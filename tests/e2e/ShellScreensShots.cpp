// The game shell's screens drawn in a real window under SDL's offscreen driver: the message box,
// the settings screen, the graphics button, the pause panel and the desktop host's video panel.
// Each picture is written as a PNG (to look at) and checked where a viewer would look: the
// dialog window is drawn in the middle, text shows in its title band, the game behind is dimmed.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "desktop/GameDesktopHost.h"
#include "shell/messagebox/MessageBoxScreen.h"
#include "shell/settings/SettingsScreens.h"
#include "shell/startup/StartScreens.h"
#include "desktop/DesktopHost.h"
#include "engine/host/HostBridge.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/render/Camera.h"
#include "engine/render/Image.h"
#include "engine/render/Renderer.h"
#include "engine/render/Window.h"
#include "engine/scene/Engine.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Style.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UiRenderer.h"
#include "shell/messagebox/MoxMessageBox.h"
#include "shell/settings/GraphicsToggle.h"
#include "shell/settings/PausePanel.h"
#include "shell/settings/SettingsController.h"
#include "support/OffscreenView.h"
#include "app/scene/GamePiecesRig.h"
#include "engine/host/ScriptedHost.h"
#include "player/CompassNeedle.h"
#include "player/PlayerRig.h"
#include "rewards/EmailWork.h"
#include "shell/ui/UiBuilders.h"

// Mesa's drivers keep allocations until process exit; leak checks would report them as ours.
extern "C" const char* __asan_default_options() { return "detect_leaks=0"; }

namespace ew::app {
namespace {

constexpr int kW = 960;
constexpr int kH = 540;
const Vector4 kSky{0.45f, 0.68f, 0.92f, 1};

float Brightness(const Vector4& c) { return (c.r + c.g + c.b) / 3; }

// Pixels in a box (fractions of the picture) clearly brighter than `than`.
int BrightPixels(const ew::Image& img, float x0, float y0, float x1, float y1, float than) {
    return test::CountPixels(img, x0, y0, x1, y1, [than](const Vector4& c) { return Brightness(c) > than; });
}

class ShellScreens : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        view_ = new test::OffscreenView;
        view_->Open(kW, kH);
        renderer_ = view_->renderer();
    }
    static void TearDownTestSuite() {
        delete view_;
        view_ = nullptr;
        renderer_ = nullptr;
    }
    void SetUp() override {
        ASSERT_TRUE(renderer_) << "no OpenGL under SDL's offscreen driver: " << view_->error();
        HostBridge::ClearForTests();
        HostBridge::Attach(engine);
        Scene& s = engine.scene();
        GameObject* cam = s.CreateObject("Main Camera");
        cam->tag = "MainCamera";
        camera = cam->AddComponent<Camera>();
        camera->backgroundColor = kSky;  // stands in for the game picture behind the screens
        s.CreateObject("EventSystem")->AddComponent<ui::EventSystem>();
        canvas = ui::CreateCanvas(s, "Canvas")->gameObject();
        canvas->SetActive(false);  // built inactive, as a scene is
        renderer_->SetOverlayPass([this](int w, int h) { ui::DrawAllCanvases(engine.scene(), w, h); });
    }
    void TearDown() override {
        renderer_->SetOverlayPass(nullptr);
        engine.scene().DestroyAll();
        HostBridge::ClearForTests();
    }
    void Wake() {
        canvas->SetActive(true);
        engine.Frame(0.016f);
    }
    ew::Image Shot(const std::string& name) {
        engine.Frame(0.016f);
        renderer_->Render(engine.scene(), kW, kH);
        ew::Image img;
        EXPECT_TRUE(renderer_->ReadPixels(img));
        std::filesystem::path dir = std::getenv("EW_SHELL_SHOTS") ? std::getenv("EW_SHELL_SHOTS") : EW_SHELL_SHOTS_DIR;
        std::filesystem::create_directories(dir);
        EXPECT_TRUE(WritePng((dir / (name + ".png")).string(), img));
        return img;
    }
    // The dialog's window in the middle, the sky dimmed around it, and text in its title band.
    void ExpectDialog(const ew::Image& img, float titleTop, float titleBottom, float windowX = 0.5f) {
        Vector4 centre = img.Color(static_cast<int>(windowX * kW), kH / 2);
        Vector4 panel = ui::style().panel;
        EXPECT_LT(glm::length(Vector3(centre) - Vector3(panel)), 0.2f) << "window colour in the middle";
        Vector4 corner = img.Color(8, 8);
        EXPECT_LT(Brightness(corner), Brightness(kSky) * 0.6f) << "the game behind is dimmed";
        EXPECT_GT(BrightPixels(img, 0.35f, titleTop, 0.65f, titleBottom, 0.6f), 100) << "title text";
    }

    ScopedPreferenceStore prefs;
    Engine engine;
    Camera* camera = nullptr;
    GameObject* canvas = nullptr;
    static inline test::OffscreenView* view_ = nullptr;
    static inline Renderer* renderer_ = nullptr;
};

TEST_F(ShellScreens, MessageBoxQuestionAndAdvertOffer) {
    MoxMessageBox* box = BuildMessageBox(engine.scene(), canvas);
    Wake();
    MoxMessageBox::Show("清除数据", "确定要清除全部游戏数据吗？\n存档和设置都会被删除，无法恢复。", MoxMsgBoxType::YES_NO);
    MoxMessageBox::Show("观看视频", "你想观看视频免费解锁方块嘛?", MoxMsgBoxType::ADVERT);
    ew::Image question = Shot("messagebox_yes_no");
    ExpectDialog(question, 0.22f, 0.32f);
    EXPECT_TRUE(box->ButtonYes->activeSelf());
    box->ButtonNo_OnClick();
    ew::Image offer = Shot("messagebox_advert");
    ExpectDialog(offer, 0.22f, 0.32f);
    EXPECT_TRUE(box->ButtonAdvert->activeSelf());
    box->ButtonAdvert_OnClick();
    MoxMessageBox::Show("提示", "请稍候", MoxMsgBoxType::COUNTDOWN, nullptr, 5);
    ew::Image countdown = Shot("messagebox_countdown");
    ExpectDialog(countdown, 0.22f, 0.32f);
    EXPECT_EQ(box->CountdownText->text, "5");
    EXPECT_GT(BrightPixels(countdown, 0.45f, 0.62f, 0.55f, 0.78f, 0.6f), 30) << "the seconds";
}

TEST_F(ShellScreens, SettingsScreenWithGraphicsButton) {
    // the game screen's button first: siblings draw in order, and the settings are modal
    GameObject* hud = ui::CreateUiObject(engine.scene(), "HUD", canvas);
    hud->GetComponent<ui::RectTransform>()->Stretch();
    SettingsScreen screen = BuildSettingsScreen(engine.scene(), canvas, camera);
    shell::GraphicsToggle* graphics = BuildGraphicsButton(engine.scene(), hud, screen);
    engine.systemMemorySizeMB = 2500;  // a first start on a medium machine
    Wake();
    screen.panel->SetActive(true);
    ew::Image img = Shot("settings");
    ExpectDialog(img, 0.23f, 0.33f);
    EXPECT_EQ(screen.controller->quality, 1);
    EXPECT_TRUE(screen.levels[1]->isOn());
    EXPECT_TRUE(screen.soundOn->isOn());
    EXPECT_EQ(camera->farClipPlane, 60.0f);

    screen.panel->SetActive(false);
    ASSERT_TRUE(graphics->mediumButton->activeSelf());
    ew::Image button = Shot("graphics_button");
    // the button at the top right on the plain sky
    EXPECT_LT(Brightness(button.Color(kW - 80, 50)), Brightness(kSky) * 0.8f);
    EXPECT_GT(BrightPixels(button, 0.80f, 0.03f, 0.99f, 0.16f, 0.9f), 30) << "its caption";
    graphics->ClickMedium();
    EXPECT_EQ(screen.controller->quality, 2);
    EXPECT_TRUE(screen.levels[2]->isOn());
}

TEST_F(ShellScreens, PausePanel) {
    shell::PausePanel* pause = BuildPausePanel(engine.scene(), canvas, "Start");
    Wake();
    pause->gameObject()->SetActive(true);
    ew::Image img = Shot("pause");
    ExpectDialog(img, 0.26f, 0.36f, 0.32f);
}

TEST_F(ShellScreens, DesktopVideoPanel) {
    auto host = InstallGameDesktopHost(engine, "Start");
    Wake();
    HostBridge::Call("BlockVideo");
    ASSERT_TRUE(host->videoShowing());
    engine.Frame(1.0f);
    ew::Image running = Shot("video_running");
    EXPECT_GT(BrightPixels(running, 0.35f, 0.40f, 0.65f, 0.60f, 0.7f), 300) << "the caption";
    EXPECT_LT(Brightness(running.Color(8, kH - 8)), 0.1f) << "the game is covered";
    for (int i = 0; i < 6; ++i) engine.Frame(1.0f);
    ew::Image done = Shot("video_done");
    ASSERT_TRUE(host->videoPanel());
    EXPECT_LE(host->videoTimeLeft(), 0.0f);
}

}  // namespace
}  // namespace ew::app

namespace ew::app {
namespace {

// The start screen as its scene: title, play, settings and contact over a blocky landscape.
TEST_F(ShellScreens, StartScreen) {
    engine.scene().DestroyAll();  // the start screen brings its own camera and canvas
    RegisterStartupScenes(engine);
    ASSERT_TRUE(engine.scenes().LoadScene(kStartSceneName));
    engine.Frame(0.016f);
    ew::Image img = Shot("start_screen");
    // sky at the top, the landscape's grass and earth at the bottom, the play button in the middle
    EXPECT_GT(Brightness(img.Color(kW / 2, 8)), 0.35f);
    Vector4 ground = img.Color(kW / 2, kH - 4);
    EXPECT_GT(ground.r, ground.b) << "earth along the bottom";
    Vector4 play = img.Color(kW / 2 - 100, kH / 2 + 4);
    EXPECT_GT(play.r, 0.8f) << "the orange play button";
    EXPECT_GT(BrightPixels(img, 0.3f, 0.15f, 0.7f, 0.3f, 0.8f), 200) << "the title";
}

}  // namespace
}  // namespace ew::app

namespace ew::app {
namespace {

// The start screen with a host that has every page: the column of links at the right, the
// mailbox along the bottom, and the erase's own question.
TEST_F(ShellScreens, StartScreenWithTheHostsPages) {
    engine.scene().DestroyAll();
    auto host = std::make_shared<ScriptedHost>();
    host->answers = {{"SetMoreGame", "yes"}, {"SetPolicy", "yes"}, {"SetEmail", "help"}};
    HostBridge::SetHost(host);
    RegisterStartupScenes(engine);
    ASSERT_TRUE(engine.scenes().LoadScene(kStartSceneName));
    for (int i = 0; i < 3; ++i) engine.Frame(0.016f);
    ew::Image img = Shot("start_screen_host_pages");
    const Vector4 button = uib::kSecondary;
    auto buttonLike = [button](const Vector4& c) { return glm::length(Vector3(c) - Vector3(button)) < 0.05f; };
    EXPECT_GT(test::CountPixels(img, 0.76f, 0.38f, 0.98f, 0.62f, buttonLike), 3000) << "more games and the policy";
    EXPECT_GT(BrightPixels(img, 0.5f, 0.9f, 0.99f, 0.99f, 0.85f), 100) << "the mailbox line";

    ASSERT_TRUE(ui::EventSystem::current()->ClickObject("Delete My Data"));
    ew::Image ask = Shot("start_screen_erase_question");
    ExpectDialog(ask, 0.30f, 0.40f, 0.7f);  // its middle lies over the play button
}

// The compass on the game screen and the pause panel's mailbox line.
TEST_F(ShellScreens, CompassAndPauseMailbox) {
    auto host = std::make_shared<ScriptedHost>();
    host->answers = {{"SetEmail", "help@emberwild.example"}};
    HostBridge::SetHost(host);
    PlayerRig player;
    player.body = engine.scene().CreateObject("Player");
    // east of the start, facing north: the start lies to the left
    player.body->transform().SetPosition(Vector3(30, 40, 10));
    shell::PausePanel* pause = BuildPausePanel(engine.scene(), canvas, "Start");
    GamePieces pieces = BuildGamePieces(engine.scene(), player, canvas);
    ASSERT_NE(pieces.compass, nullptr);
    pause->transform().SetAsLastSibling();
    Wake();
    ew::Image img = Shot("compass");
    const Vector4 needle = pieces.needle->color;
    auto red = [needle](const Vector4& c) { return glm::length(Vector3(c) - Vector3(needle)) < 0.08f; };
    // the dial at the top left: 86 to 194 across, 176 to 284 down, of 1280 x 720
    const float middle = 140.0f / 1280;
    const int left = test::CountPixels(img, 0.065f, 0.24f, middle, 0.40f, red);
    const int right = test::CountPixels(img, middle, 0.24f, 0.155f, 0.40f, red);
    EXPECT_GT(left, 40) << "the needle's point, to the left";
    EXPECT_LT(right, left / 4);

    pause->gameObject()->SetActive(true);
    engine.Frame(0.016f);
    ew::Image paused = Shot("pause_mailbox");
    ExpectDialog(paused, 0.26f, 0.36f, 0.32f);
    ASSERT_NE(pieces.mailbox, nullptr);
    EXPECT_TRUE(pieces.mailbox->EmailText.Get()->gameObject()->activeInHierarchy());
}

}  // namespace
}  // namespace ew::app
