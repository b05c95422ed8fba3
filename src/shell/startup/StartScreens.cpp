#include "shell/startup/StartScreens.h"

#include "shell/messagebox/MessageBoxScreen.h"
#include "shell/settings/PausePanel.h"
#include "shell/settings/SettingsScreens.h"
#include "shell/ui/UiBuilders.h"
#include "engine/render/Camera.h"
#include "engine/scene/Engine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "rewards/ADManager.h"
#include "shell/startup/HostPages.h"
#include "shell/startup/NetplayPanel.h"
#include "shell/startup/StartupScenes.h"
#include "shell/startup/WorldsPanel.h"

namespace ew {
namespace {

using namespace uib;

const Vector4 kSkyTop{0.36f, 0.62f, 0.86f, 1};
const Vector4 kSkyLow{0.51171875f, 0.765625f, 0.921875f, 1};
const Vector4 kGrass{0.36f, 0.62f, 0.25f, 1};
const Vector4 kEarth{0.50f, 0.36f, 0.22f, 1};
const Vector4 kPlay{0.95f, 0.55f, 0.16f, 1};

void AddCamera(Scene& scene, const Vector4& colour) {
    GameObject* go = scene.CreateObject("Main Camera");
    go->tag = "MainCamera";
    auto* camera = go->AddComponent<Camera>();
    camera->backgroundColor = colour;
}

// A blocky landscape along the bottom of the screen: grass-topped earth columns of varied height.
void Landscape(Scene& scene, GameObject* parent) {
    const int heights[] = {3, 3, 4, 5, 5, 4, 3, 2, 2, 3, 4, 4, 5, 6, 6, 5, 4, 3, 3, 4};
    const float cell = 64;
    for (int i = 0; i < 20; ++i) {
        float h = heights[i] * cell * 0.5f;
        // Place puts the pivot at the anchor: positions are offsets of the anchored corner or edge
        GameObject* column = Box(scene, "Ground", parent, {0, 0}, {cell, h}, {cell * i, 0});
        Fill(column, kEarth);
        GameObject* top = Box(scene, "Grass", column, {0.5f, 1}, {cell, 14}, {0, 0});
        Fill(top, kGrass);
    }
}

void BuildStartScreen(Scene& scene, GameObject*) {
    shell::RegisterStartTexts();
    AddCamera(scene, kSkyLow);
    scene.CreateObject("EventSystem")->AddComponent<ui::EventSystem>();
    if (!rewards::ADManager::Instance()) rewards::ADManager::CreateInstance();

    shell::RegisterPauseTexts();
    ui::Canvas* canvas = ui::CreateCanvas(scene, "Start Canvas");
    GameObject* root = canvas->gameObject();
    Fill(Stretched(scene, "Sky", root), kSkyLow);
    GameObject* upper = Box(scene, "Upper Sky", root, {0.5f, 1}, {1280, 300}, {0, 0});
    Fill(upper, kSkyTop);
    Landscape(scene, root);

    GameObject* title = Box(scene, "Title", root, {0.5f, 1}, {900, 120}, {0, -90});
    Label(title, "EMBERWILD", 96, ui::TextAnchor::MiddleCenter, Vector4(1, 0.93f, 0.70f, 1));
    GameObject* subtitle = Box(scene, "Subtitle", root, {0.5f, 1}, {900, 50}, {0, -215});
    Label(subtitle, "方块世界 · 与龙同行", 34, ui::TextAnchor::MiddleCenter, kBody);

    auto* play = scene.CreateObject("Play Button Logic", root)->AddComponent<PlayButton>();
    ui::Button* playButton = MakeButton(scene, root, "Play", "开始游戏", kPlay, {0.5f, 0.5f}, {360, 96}, {0, -10});
    playButton->onClick.AddListener([play] { play->Click(); });

    // the worlds of the data folder at the left; the chosen one is what Play loads
    shell::WorldsPanel* worlds = shell::BuildWorldsPanel(scene, root);

    SettingsScreen settings = BuildSettingsScreen(scene, root, nullptr);
    ui::Button* settingsButton =
        MakeButton(scene, root, "Settings", "设置", kSecondary, {0.5f, 0.5f}, {170, 72}, {-95, -120});
    GameObject* panel = settings.panel;
    settingsButton->onClick.AddListener([play, panel] {
        play->ShowSetting();
        if (panel) panel->SetActive(true);
    });
    ui::Button* contact = MakeButton(scene, root, "Contact", "联系我们", kSecondary, {0.5f, 0.5f}, {170, 72}, {95, -120});
    contact->onClick.AddListener([play] { play->Contact(); });
    // closing the window does the same
    ui::Button* quit = MakeButton(scene, root, "Quit", "退出游戏", kSecondary, {0.5f, 0.5f}, {360, 72}, {0, -210});
    Engine* engine = scene.engine();
    quit->onClick.AddListener([engine] {
        if (engine) engine->RequestQuit();
    });
    // playing together: serve this world, or play another game's
    shell::NetplayPanel* netplay = shell::BuildNetplayPanel(scene, root, play);
    // more games, the privacy policy, the service mailbox and the data erase, as the host has them
    shell::HostPages pages = shell::BuildHostPages(scene, root);
    // the world name dialog and the erase question draw over the buttons too
    worlds->nameDialog->transform().SetAsLastSibling();
    netplay->joinDialog->transform().SetAsLastSibling();
    pages.eraseConfirm->transform().SetAsLastSibling();
    // the settings screen draws over the buttons: its own object, not only its panel, comes last
    settings.root->transform().SetAsLastSibling();
    BuildMessageBox(scene, root);
}

void BuildLoadingScene(Scene& scene, GameObject*) {
    shell::RegisterStartTexts();
    AddCamera(scene, Vector4(0.10f, 0.12f, 0.16f, 1));
    ui::Canvas* canvas = ui::CreateCanvas(scene, "Loading Canvas");
    GameObject* root = canvas->gameObject();
    Fill(Stretched(scene, "Background", root), Vector4(0.10f, 0.12f, 0.16f, 1));
    auto* loader = scene.CreateObject("Main Game Loader", root)->AddComponent<MainGameLoader>();
    GameObject* caption = Box(scene, "Caption", root, {0.5f, 0.5f}, {800, 80}, {0, 40});
    loader->progressText = Label(caption, "加载中", 48, ui::TextAnchor::MiddleCenter, kHeading);
    GameObject* track = Box(scene, "Bar Track", root, {0.5f, 0.5f}, {600, 18}, {0, -30});
    Fill(track, Vector4(0.25f, 0.27f, 0.32f, 1), 9);
    GameObject* bar = Stretched(scene, "Bar", track);
    loader->fillBar = Fill(bar, kPlay, 9);
    loader->fillBar->type = ui::ImageType::Filled;
    loader->fillBar->fillMethod = ui::FillMethod::Horizontal;
    loader->fillBar->fillAmount = 0.35f;  // the bar is not driven: it shows that something happens
}

}  // namespace

void RegisterStartupScenes(Engine& engine) {
    engine.scenes().Register(kStartSceneName, {BuildStartScreen});
    engine.scenes().Register(kLoadingSceneName, {BuildLoadingScene});
}

}  // namespace ew
