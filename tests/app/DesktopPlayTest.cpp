// The assembled game as a desktop player meets it: a pause that stops the game's time (Escape,
// the pause button, a lost focus), Escape taking the settings screen first, the quit buttons,
// the settings screen covering the buttons under it, the F3 overlay's lines, and a font that
// holds from the start every character a later panel or dialog shows.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <memory>

#include "app/GameSetup.h"
#include "app/Options.h"
#include "blocks/CubeBlocks.h"
#include "blocks/FireBlocks.h"
#include "desktop/DesktopHost.h"
#include "desktop/GameDesktopHost.h"
#include "engine/core/Log.h"
#include "engine/fs/DataFolder.h"
#include "engine/host/HostBridge.h"
#include "engine/input/Input.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/scene/Engine.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/FontGlyphs.h"
#include "engine/ui/Layout.h"
#include "engine/ui/RectTransform.h"
#include "player/PlayerController.h"
#include "player/MoxFirstPersonController.h"
#include "shell/daynight/DayNightCycle.h"
#include "shell/messagebox/MoxMessageBox.h"
#include "shell/settings/PausePanel.h"
#include "shell/startup/StartScreens.h"
#include "shell/ui/Texts.h"
#include "shell/utility/DebugOverlay.h"
#include "world/BasicBlocks.h"
#include "world/BlockAlloc.h"
#include "world/World.h"

namespace ew::app {
namespace {

constexpr float kStep = 1.0f / 60.0f;

// A headless game in its own data folder and preference store: the game scene at once, or the
// start screen.
struct Desktop {
    std::filesystem::path dir;
    ScopedPreferenceStore prefs;
    Options options;
    std::unique_ptr<GameSetup> setup;

    Desktop(const std::string& name, bool startScreen = false) {
        dir = std::filesystem::temp_directory_path() / ("emberwild-desktop-" + name + "-" + std::to_string(::getpid()));
        std::filesystem::remove_all(dir);
        DataFolder::SetOverride(dir);
        Log::SetConsoleMuted(true);
        options.headless = true;
        setup = std::make_unique<GameSetup>(options, false);
        std::string error;
        EXPECT_TRUE(setup->Start(startScreen, &error)) << error;
        if (!startScreen) {
            // until the land around the player is there, the loading overlay covers the game
            for (int i = 0; i < 600 && engine().scene().Find("Loading Panel"); ++i) Frames(1);
        } else {
            Frames(2);
        }
    }
    ~Desktop() {
        setup.reset();
        Input::Reset();
        HostBridge::ClearForTests();
        Log::SetConsoleMuted(false);
        DataFolder::SetOverride({});
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
    Engine& engine() { return setup->engine(); }
    GameScene& game() { return setup->game(); }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine().Frame(kStep);
    }
    void Key(const char* key) {
        WindowEvent e;
        e.type = WindowEventType::KeyDown;
        e.key = key;
        Input::QueueEvent(e);
        Frames(1);
        e.type = WindowEventType::KeyUp;
        Input::QueueEvent(e);
        Frames(1);
    }
    GameObject* Object(const char* name) { return engine().scene().Find(name); }
    bool Showing(const char* name) {
        GameObject* go = Object(name);
        return go && go->activeInHierarchy();
    }
    void Click(const char* name) {
        GameObject* go = Object(name);
        ASSERT_NE(go, nullptr) << name;
        go->GetComponent<ui::Button>()->onClick.Invoke();
    }
    bool Paused() { return Showing("Pause Panel"); }
};

// What the game's time moves: the body, the fly time, a fire, the day and the game clock.
struct TimeState {
    Vector3 position;
    float flyTime = 0;
    float fire = 0;
    float day = 0;  // the day's clock and its wait at day or night
    double clock = 0;
};

TimeState Now(Desktop& d, const std::shared_ptr<BlockFire>& fire) {
    GameScene& g = d.game();
    return {g.player.body->transform().position(), g.player.player->flyTimeRemaining, fire->destroyCount,
            g.dayNight->time + g.dayNight->delayCount, d.engine().time()};
}

TEST(DesktopPause, EscapeStopsTheGamesTimeUntilPressedAgain) {
    Desktop d("escape");
    GameScene& g = d.game();
    // flying forward on fly time, with a fire burning in the world
    g.player.player->flyTimeRemaining = 600;
    Input::SetToggle("Fly", true);
    const Vector3 at = g.player.body->transform().position();
    const WorldPos cell(static_cast<int>(at.x) + 3, 40, static_cast<int>(at.z) + 3);
    std::shared_ptr<BlockFire> fire = BlockFire::Make(NewBlock<BlockLeaves>());
    g.world.world->SetBlockFromUser(cell, fire);
    Input::SetAxis("Vertical", 1);
    d.Frames(10);
    const TimeState moving = Now(d, fire);
    d.Frames(10);
    ASSERT_GT(glm::distance(Now(d, fire).position, moving.position), 0.1f) << "the body flies before the pause";

    d.Key("escape");
    ASSERT_TRUE(d.Paused());
    EXPECT_EQ(d.engine().timeScale, 0.0f);
    const TimeState paused = Now(d, fire);
    Input::SetAxis("Mouse X", 2);  // looking around does nothing either
    const float yaw = g.player.body->transform().eulerAngles().y;
    d.Frames(120);
    Input::SetAxis("Mouse X", 0);
    const TimeState later = Now(d, fire);
    EXPECT_EQ(later.position, paused.position) << "nothing moves";
    EXPECT_EQ(later.flyTime, paused.flyTime) << "no fly time is spent";
    EXPECT_EQ(later.fire, paused.fire) << "the fire does not burn on";
    EXPECT_EQ(later.day, paused.day) << "the day does not pass";
    EXPECT_EQ(later.clock, paused.clock);
    EXPECT_EQ(g.player.body->transform().eulerAngles().y, yaw);

    d.Key("escape");
    EXPECT_FALSE(d.Paused());
    EXPECT_EQ(d.engine().timeScale, 1.0f);
    d.Frames(30);
    const TimeState resumed = Now(d, fire);
    EXPECT_GT(glm::distance(resumed.position, later.position), 0.1f);
    EXPECT_LT(resumed.flyTime, later.flyTime);
    EXPECT_GT(resumed.day, later.day);
    Input::SetAxis("Vertical", 0);
    Input::SetToggle("Fly", false);
}

TEST(DesktopPause, EscapeClosesTheSettingsFirstAndThePauseButtonAndTheFocusPauseToo) {
    Desktop d("screens");
    // the settings opened from the game: Escape closes them and does not pause with the same press
    d.Click("SettingsButton");
    d.Frames(1);
    ASSERT_TRUE(d.Showing("Settings Panel"));
    d.Key("escape");
    EXPECT_FALSE(d.Showing("Settings Panel"));
    d.Frames(3);
    EXPECT_FALSE(d.Paused());

    // paused, the settings opened over the panel: Escape closes them, then the pause
    d.Click("Pause");
    d.Frames(1);
    ASSERT_TRUE(d.Paused());
    d.Click("Pause Settings");
    d.Frames(1);
    ASSERT_TRUE(d.Showing("Settings Panel"));
    // the controls screen opened from the settings: Escape closes it first
    d.Click("Controls");
    d.Frames(1);
    ASSERT_TRUE(d.Showing("Controls Panel"));
    d.Key("escape");
    EXPECT_FALSE(d.Showing("Controls Panel"));
    EXPECT_TRUE(d.Showing("Settings Panel"));
    d.Key("escape");
    EXPECT_FALSE(d.Showing("Settings Panel"));
    EXPECT_TRUE(d.Paused());
    d.Key("escape");
    EXPECT_FALSE(d.Paused());

    // a lost focus pauses, and the game stays paused when the focus comes back
    d.engine().SendApplicationFocus(false);
    d.Frames(1);
    EXPECT_TRUE(d.Paused());
    EXPECT_EQ(d.engine().timeScale, 0.0f);
    d.engine().SendApplicationFocus(true);
    d.Frames(5);
    EXPECT_TRUE(d.Paused());
    d.Click("Resume");
    d.Frames(1);
    EXPECT_FALSE(d.Paused());
    EXPECT_EQ(d.engine().timeScale, 1.0f);
}

TEST(DesktopPause, EscapeClosesTheBlockMenuAndTheMenuWantsThePointer) {
    Desktop d("menu");
    EXPECT_FALSE(ScreenOverGame(d.engine()));
    d.Key("e");
    ASSERT_TRUE(d.Showing("InventoryPanel"));
    EXPECT_TRUE(ScreenOverGame(d.engine())) << "the windowed game frees a locked pointer for the menu";
    d.Key("escape");
    EXPECT_FALSE(d.Showing("InventoryPanel"));
    d.Frames(3);
    EXPECT_FALSE(d.Paused()) << "the press that closed the menu does not pause the game";
    EXPECT_FALSE(ScreenOverGame(d.engine()));
    d.Key("escape");
    EXPECT_TRUE(d.Paused());
}

TEST(DesktopPause, LeavingForTheStartScreenGivesTimeBackAndBothQuitButtonsEndTheGame) {
    Desktop d("quit");
    d.Key("escape");
    ASSERT_TRUE(d.Paused());
    d.Click("Main Menu");
    for (int i = 0; i < 20 && d.engine().scenes().activeSceneName() != kStartSceneName; ++i) d.Frames(1);
    ASSERT_EQ(d.engine().scenes().activeSceneName(), kStartSceneName);
    EXPECT_EQ(d.engine().timeScale, 1.0f) << "the start screen runs";
    EXPECT_FALSE(d.engine().quitRequested());
    d.Click("Quit");
    EXPECT_TRUE(d.engine().quitRequested()) << "the start screen's quit";

    Desktop game("quit-game");
    game.Key("escape");
    game.Click("Quit");
    EXPECT_TRUE(game.engine().quitRequested()) << "the pause panel's quit";
}

// Whether the interface element is the topmost thing at its centre, where a tap lands.
bool OnTop(const Scene& scene, GameObject* go) {
    const auto* rect = go ? go->GetComponent<ui::RectTransform>() : nullptr;
    if (!rect) return false;
    ui::RebuildLayout(scene);
    Vector2 pixel;
    if (!rect->CenterOnScreen(pixel)) return false;
    const std::vector<ui::RaycastHit> hits = ui::RaycastAll(scene, pixel);
    return !hits.empty() && (hits.front().object == go || hits.front().object->transform().IsChildOf(&go->transform()));
}
bool OnTop(const Scene& scene, const char* name) { return OnTop(scene, scene.Find(name)); }

// The settings screen is drawn over every button of the screen it opens on, dimming them.
TEST(DesktopScreens, TheSettingsScreenCoversTheButtonsOfTheGameAndOfTheStartScreen) {
    struct Case {
        bool startScreen;
        const char* opener;
        std::vector<const char*> covered;
    };
    const Case cases[] = {
        {false, "SettingsButton", {"Pause", "SettingsButton", "Graphics Button"}},
        {true, "Settings", {"Play", "Settings", "Contact", "Quit"}},
    };
    for (const Case& c : cases) {
        Desktop d(c.startScreen ? "cover-start" : "cover-game", c.startScreen);
        const Scene& scene = d.engine().scene();
        for (const char* name : c.covered) EXPECT_TRUE(OnTop(scene, name)) << name << " is reachable before";
        d.Click(c.opener);
        d.Frames(1);
        ASSERT_TRUE(d.Showing("Settings Panel"));
        for (const char* name : c.covered) EXPECT_FALSE(OnTop(scene, name)) << name << " is drawn over the screen";
        EXPECT_TRUE(OnTop(scene, "Close"));
        // and so is every other button shown, whatever built it
        const Transform* settingsScreen = d.Object("Settings Panel")->transform().parent();
        for (ui::Button* button : scene.FindObjectsOfType<ui::Button>()) {
            GameObject* go = button->gameObject();
            if (!go->transform().IsChildOf(settingsScreen)) EXPECT_FALSE(OnTop(scene, go)) << go->name;
        }
    }
}

TEST(DesktopOverlay, F3ShowsTheFrameTimesAndWhereThePlayerIs) {
    Desktop d("overlay");
    auto* overlay = d.engine().scene().FindObjectOfType<DebugOverlay>(true);
    ASSERT_NE(overlay, nullptr);
    ASSERT_FALSE(d.Showing("Debug Overlay"));
    d.Key("f3");
    ASSERT_TRUE(d.Showing("Debug Overlay"));
    d.Frames(40);
    EXPECT_NEAR(overlay->framesPerSecond(), 60, 1);
    const std::vector<std::string> lines = overlay->Lines();
    ASSERT_EQ(lines.size(), 5u);
    const World* world = d.game().world.world;
    using texts::Tr;
    EXPECT_NE(lines[1].find(Tr("位置")), std::string::npos) << lines[1];
    EXPECT_NE(lines[2].find(Tr("朝向")), std::string::npos) << lines[2];
    EXPECT_NE(lines[3].find(Tr("已加载区块") + " " + std::to_string(world->chunks.size())), std::string::npos) << lines[3];
    EXPECT_NE(lines[4].find(Tr("看着的方块")), std::string::npos) << lines[4];
    // it shows over the pause too, and F3 hides it there
    d.Key("escape");
    d.Key("f3");
    EXPECT_FALSE(d.Showing("Debug Overlay"));
}

// Building the font's atlas takes a long frame: characters that first show after the start
// (the desktop's video panel, a dialog, the pause and the overlays) must already be in it.
TEST(DesktopFont, PanelsAndDialogsShownLaterBringNoNewCharacters) {
    Desktop d("glyphs");
    std::shared_ptr<DesktopHost> host = InstallGameDesktopHost(d.engine(), kStartSceneName);
    ui::CollectSceneGlyphs(d.engine().scene());
    const std::uint64_t atStart = ui::UiGlyphs().version();

    ASSERT_TRUE(host->settings.rewardedPlacements.count("FlyVideo"));
    HostBridge::Call("FlyVideo");
    d.Frames(1);
    ASSERT_TRUE(host->videoShowing());
    host->SkipVideo();
    host->settings.videoSkippable = false;  // the close button's caption too
    HostBridge::Call("FlyVideo");
    d.Frames(200);
    MoxMessageBox::Show("清除数据", "确定要清除全部游戏数据吗？\n存档和设置都会被删除，无法恢复。", MoxMsgBoxType::YES_NO);
    d.Frames(2);
    d.Key("f1");
    d.Key("f3");
    d.Frames(40);
    d.engine().SendApplicationFocus(false);
    d.Frames(2);
    ui::CollectSceneGlyphs(d.engine().scene());
    EXPECT_EQ(ui::UiGlyphs().version(), atStart) << "a text brought characters the start did not build";
}

}  // namespace
}  // namespace ew::app
