// The game scene: objects, wiring and tuning of the view, the player, the interface, audio and
// the game manager.
#include "app/scene/GameScene.h"

#include <memory>

#include "shell/audio/synth/Sounds.h"
#include "app/scene/EggScreenRig.h"
#include "app/scene/GamePiecesRig.h"
#include "app/scene/HeadsetRig.h"
#include "app/scene/TutorialRig.h"
#include "app/scene/InventoryRig.h"
#include "app/scene/RewardScreenRig.h"
#include "inventory/PopupVideo.h"
#include "inventory/EggController.h"
#include "inventory/InventoryController.h"
#include "inventory/VideoWatchReward.h"
#include "engine/scene/SceneManager.h"
#include "blocks/CatalogueObjects.h"
#include "shell/utility/ConsolePanel.h"
#include "app/scene/DayNightRig.h"
#include "app/scene/ChatRig.h"
#include "app/scene/CreatureRig.h"
#include "shell/messagebox/MessageBoxScreen.h"
#include "shell/settings/SettingsScreens.h"
#include "player/TouchControlsRig.h"
#include "shell/ui/UiBuilders.h"
#include "blocks/FireBlocks.h"
#include "blocks/PlayerFacing.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/scene/Engine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/FontGlyphs.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "persistence/prefs/Serialization.h"
#include "player/MoxFirstPersonController.h"
#include "player/MoxInputController.h"
#include "player/PlayerController.h"
#include "rewards/ADManager.h"
#include "shell/audio/AudioManager.h"
#include "shell/audio/GameAudioController.h"
#include "shell/daynight/DayNightCycle.h"
#include "shell/GameManager.h"
#include "shell/loading/Loading.h"
#include "shell/messagebox/MoxMessageBox.h"
#include "shell/settings/HelpOverlay.h"
#include "shell/settings/PausePanel.h"
#include "shell/startup/WorldChoice.h"
#include "shell/utility/DebugOverlay.h"
#include "player/Crosshair.h"
#include "app/GameGlyphs.h"
#include "player/BlockTargeting.h"
#include "shell/ui/Texts.h"
#include "engine/physics/CharacterController.h"
#include "world/Terrain.h"
#include <cmath>
#include <cstdio>
#include "world/LoadChunks.h"
#include "world/World.h"

namespace ew::app {
namespace {

using namespace uib;

// The clips are made once a process; the music only where someone can hear it.
const GameSounds& Sounds(bool withMusic) {
    static GameSounds sounds = MakeGameSounds(false);
    if (withMusic && !sounds.music) sounds.music = MakeMusic();
    return sounds;
}

shell::GameAudioController* BuildAudio(Scene& s, const ViewRig& view, bool withMusic) {
    const GameSounds& sounds = Sounds(withMusic);
    GameObject* audio = s.CreateObject("Audio");
    audio->AddComponent<AudioSource>();  // the main voice
    audio->AddComponent<AudioSource>();  // the rising-pitch voice
    audio->AddComponent<shell::AudioManager>();
    auto* game = audio->AddComponent<shell::GameAudioController>();
    game->Walks = sounds.walks;
    game->Place = sounds.place;
    game->Remove = sounds.remove;
    game->Hatch = sounds.hatch;
    game->EnterWater = sounds.enterWater;
    game->LeaveWater = sounds.leaveWater;
    game->BirdSong = sounds.birdSong;
    game->Land = sounds.land;
    if (view.cameraObject) {
        game->mainCam = view.cameraObject->handle();
        if (sounds.music) {
            auto* music = view.cameraObject->AddComponent<AudioSource>();
            music->SetClip(sounds.music);
            music->SetLoop(true);
            music->SetVolume(0.5f);
            music->playOnAwake = true;
        }
        view.cameraObject->AddComponent<AudioListener>();
    }
    return game;
}

// The F3 overlay's lines about the player: where it is and looks, and what it looks at.
std::vector<std::string> PlayerDetails(const PlayerRig& player, const World* world) {
    using texts::Tr;
    std::vector<std::string> lines;
    if (!player.firstPerson) return lines;
    char line[200];
    const Vector3 p = player.firstPerson->transform().position();
    std::snprintf(line, sizeof line, "%s  %.2f  %.2f  %.2f", Tr("位置").c_str(), static_cast<double>(p.x),
                  static_cast<double>(p.y), static_cast<double>(p.z));
    lines.emplace_back(line);
    // a yaw of 0 faces north (+z), 90 east; the camera's pitch is positive looking down
    float yaw = std::fmod(player.firstPerson->transform().eulerAngles().y + 360.0f, 360.0f);
    float pitch = player.camera ? player.camera->transform().eulerAngles().x : 0.0f;
    if (pitch > 180) pitch -= 360;
    constexpr const char* kDirections[8] = {"北", "东北", "东", "东南", "南", "西南", "西", "西北"};
    const int octant = static_cast<int>(std::lround(yaw / 45.0f)) % 8;
    std::snprintf(line, sizeof line, "%s  %.0f° %s   %s %.0f°", Tr("朝向").c_str(), static_cast<double>(yaw),
                  Tr(kDirections[octant]).c_str(), Tr("俯仰").c_str(), static_cast<double>(-pitch));
    lines.emplace_back(line);
    const WorldPos chunk = World::ChunkOrigin(static_cast<int>(std::floor(p.x + 0.5f)),
                                              static_cast<int>(std::floor(p.y + 0.5f)),
                                              static_cast<int>(std::floor(p.z + 0.5f)));
    std::snprintf(line, sizeof line, "%s  %d, %d, %d   %s %zu", Tr("区块").c_str(), chunk.x, chunk.y, chunk.z,
                  Tr("已加载区块").c_str(), world ? world->chunks.size() : std::size_t{0});
    lines.emplace_back(line);
    RaycastHit hit;
    std::string target = Tr("无");
    if (player.input &&
        player.input->RaycastForwardWithoutSelf(static_cast<float>(player.firstPerson->BlockDigDistance()), hit, false)) {
        const RayHit cell = ToBlockHit(hit);
        const WorldPos c = Terrain::GetBlockPos(cell, false);
        BlockRef block = Terrain::GetBlock(cell, false);
        std::snprintf(line, sizeof line, "%s  %d, %d, %d", block ? block->ClassName() : "?", c.x, c.y, c.z);
        target = line;
    }
    lines.emplace_back(Tr("看着的方块") + "  " + target);
    return lines;
}

// The screens that open over the game, in the order they draw last under the game's canvas:
// whatever else the scene adds to the canvas must lie under them.
struct HudScreens {
    GameObject* pause = nullptr;
    GameObject* help = nullptr;  // over the pause panel
    GameObject* settings = nullptr;  // the settings screen's own object, not only its panel
    GameObject* touchControls = nullptr;  // the on-screen controls (inactive when not shown)
    shell::PauseControl* pauseControl = nullptr;
    void Raise() const {
        for (GameObject* screen : {pause, help, settings}) {
            if (screen) screen->transform().SetAsLastSibling();
        }
    }
};

// The game's interface: cross-hair, fly time, the graphics and pause buttons, the overlays, and
// the settings and pause screens they open.
GameObject* BuildHud(Scene& s, GameScene& out, const GameSceneSettings& settings, HudScreens& screens) {
    ui::Canvas* hud = ui::CreateCanvas(s, "Game Canvas");
    GameObject* root = hud->gameObject();
    BuildCrosshair(s, root);
    GameObject* flyBox = Box(s, "FlyTimeText", root, {1, 1}, {260, 50}, {-150, -95});
    out.player.player->flyTimeRemainingText = Label(flyBox, "", 30, ui::TextAnchor::UpperRight);
    TouchControlsRig touch = BuildTouchControls(s, hud, TouchControlsWanted(settings.touch));
    out.player.player->flyButton.object = touch.fly->handle();
    out.player.player->fireButton.object = touch.fire->handle();
    out.player.input->fireButton = touch.fire->handle();
    out.player.input->dismountButton = touch.dismount->handle();

    SettingsScreen screen = BuildSettingsScreen(s, root, out.view.camera);
    BuildGraphicsButton(s, root, screen);
    shell::PausePanel* pause = BuildPausePanel(s, root, settings.startSceneName);
    GameObject* pausePanel = pause->gameObject();
    GameObject* settingsPanel = screen.panel;
    pause->settingsPanel = settingsPanel->handle();
    // Escape, the pause button and a lost focus pause the game (PausePanel.h)
    auto* pauseControl = s.CreateObject("Pause Control", root)->AddComponent<shell::PauseControl>();
    pauseControl->pausePanel = pausePanel->handle();
    // Escape closes the innermost first: the controls screen opened from the settings, then the settings
    if (Transform* controls = settingsPanel->transform().Find("Controls Panel"))
        pauseControl->screensOver.push_back(controls->gameObject()->handle());
    pauseControl->screensOver.push_back(settingsPanel->handle());
    pauseControl->escapeTaken = [settingsPanel] {
        return settingsPanel->activeInHierarchy() || MoxMessageBox::IsShowingDialog();
    };
    GameManager* manager = out.manager;
    pauseControl->onPlayerPause = [manager] {
        if (manager) manager->ShowPause();
    };
    ui::Button* pauseButton = MakeButton(s, root, "Pause", "暂停", kSecondary, {0, 1}, {120, 56}, {80, -40});
    pauseButton->onClick.AddListener([pauseControl] { pauseControl->Pause(); });
    ui::Button* settingsButton = MakeButton(s, root, "SettingsButton", "设置", kSecondary, {0, 1}, {120, 56}, {210, -40});
    settingsButton->onClick.AddListener([settingsPanel] { settingsPanel->SetActive(true); });
    BuildConsolePanel(s, root);
    BuildDebugOverlay(s, root)->details = [player = out.player, world = out.world.world] {
        return PlayerDetails(player, world);
    };
    shell::HelpOverlay* help = shell::BuildHelpOverlay(s, root);
    screens = {pausePanel, help->panel, screen.root, touch.root, pauseControl};
    screens.Raise();
    return root;
}

}  // namespace

GameScene BuildGameScene(Engine& engine, const GameSceneSettings& settings, PhysicsWorld& physics) {
    Scene& s = engine.scene();
    GameScene out;
    out.physics = &physics;

    // the view and the sky's light
    out.view = CreateViewRig(s, nullptr, FarClipForQuality(settings.quality));
    out.dayNight = BuildDayNight(s, out.view);

    out.world = BuildWorldScene(engine, settings.world);
    // the game manager saves everything at quit; the world scene's own quit save would repeat it
    if (out.world.world) {
        if (auto* quitSave = out.world.world->GetComponent<WorldSaveOnQuit>()) s.DestroyImmediate(quitSave);
    }
    ui::RegisterStringTable(Loading::DefaultSubCaptions());

    if (!rewards::ADManager::Instance() || rewards::ADManager::Instance()->IsDestroyed()) {
        s.CreateObject("ADManager")->AddComponent<rewards::ADManager>();
    }
    out.events = s.CreateObject("EventSystem")->AddComponent<ui::EventSystem>();

    // the player; streaming and the clouds follow its body
    out.player = BuildPlayerRig(s, out.world.world, &physics, out.view.camera);
    if (out.world.centre) {
        out.world.centre->transform().SetParent(&out.player.body->transform(), false);
        out.world.centre->transform().localPosition = Vector3(0);
        if (auto* mover = out.world.centre->GetComponent<CentreMover>()) mover->SetEnabled(false);
    }

    shell::GameAudioController* gameAudio = BuildAudio(s, out.view, settings.withMusic);

    // the catalogue entries of every kind
    std::vector<BlockObj*> catalogue = BuildCatalogue(s);

    // the game manager owns the order of the frame
    out.manager = s.CreateObject("GameManager")->AddComponent<GameManager>();
    out.manager->playerController = out.player.player;
    out.manager->world = out.world.world;
    out.manager->loadChunks = out.world.streaming;
    out.manager->audioController = gameAudio;  // wired: the controller wakes after the build
    out.manager->dayNightCycle = out.dayNight;
    // shaped blocks turn to the player's facing when they are made
    Handle<MoxFirstPersonController> body;
    if (out.player.firstPerson) body = out.player.firstPerson->handle<MoxFirstPersonController>();
    engine.services().Get<PlayerFacing>().yaw = [body] {
        MoxFirstPersonController* controller = body.Get();
        return controller ? controller->transform().eulerAngles().y : 0.0f;
    };
    if (out.world.streaming) out.world.streaming->runOwnUpdate = false;

    HudScreens screens;
    GameObject* hud = BuildHud(s, out, settings, screens);
    // the compass, the hand's dig swing, the focus tracker and the pause panel's service line
    BuildGamePieces(s, out.player, hud);
    // the creatures, their templates and the panel of the companion the player looks at
    out.creatures = BuildCreatureRig(s, out.world.world, &physics, out.manager, hud, out.player.input).manager;
    // the happiness meters, the chat screen and the panel's chat button
    ChatRig chat =
        BuildChatRig(s, out.manager, hud, out.player.firstPerson ? out.player.firstPerson->gameObject() : nullptr);
    // the block menu and its quick bar; dragons summoned from it come to the player's body
    InventoryRig inventory = BuildInventory(s, hud, catalogue, out.creatures,
                                            out.player.body ? &out.player.body->transform() : nullptr);
    out.inventory = inventory.controller;
    // the egg and reward screens draw on a canvas of their own, over the game's, which they hide
    ui::Canvas* rewardCanvas = ui::CreateCanvas(s, "Reward Canvas");
    rewardCanvas->sortingOrder = 50;
    EggScreen egg = BuildEggScreen(s, rewardCanvas->gameObject(), out.creatures, inventory.controller);
    RewardScreen reward = BuildRewardScreen(s, rewardCanvas->gameObject(), inventory.controller, inventory.blockCamera);
    // the layers those screens hide and show again: the sun, the game's canvas and the on-screen
    // controls where they are shown (shown again, hidden ones would appear on a desktop). The
    // happiness meter in the world shows and hides itself with its companion, so it is left out.
    GameObject* sun = out.view.sun ? out.view.sun->gameObject() : nullptr;
    GameObject* controls = screens.touchControls && screens.touchControls->activeSelf() ? screens.touchControls : nullptr;
    auto layers = [&](auto* screen) {
        screen->directionalLight = sun;
        screen->screenSpaceCanvas = hud;
        screen->playerControls = controls;
    };
    layers(inventory.controller);
    layers(egg.controller);
    layers(reward.controller);
    // the in-game buttons hidden under the open menu
    inventory.controller->playerInteraction = controls;
    Handle<EggController> eggHandle = egg.controller->handle<EggController>();
    out.manager->hooks.eggUpdate = [eggHandle](float dt) {
        if (EggController* e = eggHandle.Get()) e->OnUpdate(dt);
    };
    // the free-gift button over the right side of the game's canvas
    BuildPopupVideo(s, hud, inventory.controller, egg.controller, out.manager);
    // Escape closes the open menu rather than pausing the game under it
    if (screens.pauseControl) {
        auto taken = screens.pauseControl->escapeTaken;
        GameObject* menuPanel = inventory.panel;
        screens.pauseControl->escapeTaken = [taken, menuPanel] {
            return (taken && taken()) || menuPanel->activeSelf();
        };
    }
    // headset mode: its button and hint on the game's canvas; while it is on, the back key is its
    // own (built after the menu and the pause control, which read that key before it turns off)
    HeadsetRig headsetRig = BuildHeadsetRig(s, hud);
    inventory.controller->headsetOn = headsetRig.on;
    if (screens.pauseControl) {
        auto taken = screens.pauseControl->escapeTaken;
        screens.pauseControl->escapeTaken = [taken, on = headsetRig.on] { return (taken && taken()) || on(); };
    }
    // the chat screen covers the quick bar and the game's buttons; the open menu covers the chat
    if (chat.chatScreen) chat.chatScreen->transform().SetAsLastSibling();
    inventory.panel->transform().SetAsLastSibling();
    // the lessons of a new player, over everything on the game's canvas but the screens raised next
    BuildTutorial(s, hud, {out.player, inventory.controller, out.creatures, controls, settings.tutorial});
    // the screens draw over everything built on the game's canvas, the dialog over them
    screens.Raise();
    ui::Canvas* dialogCanvas = ui::CreateCanvas(s, "MessageBox Canvas");
    dialogCanvas->sortingOrder = 100;
    out.messageBox = BuildMessageBox(s, dialogCanvas->gameObject());
    // the texts of the tables the screens registered while being built
    RegisterGameGlyphs();
    return out;
}

bool ScreenOverGame(Engine& engine) {
    if (engine.scenes().activeSceneName() != kGameScene) return false;
    InventoryController* menu = engine.services().Find<InventoryController>();
    if (!menu) return false;
    auto shows = [](const GameObject* go) { return go && go->activeInHierarchy(); };
    return shows(menu->InventoryPanel) || (menu->eggController && shows(menu->eggController->eggCanvas)) ||
           (menu->videoWatchReward && shows(menu->videoWatchReward->rewardScreen));
}

void RegisterGameScene(Engine& engine, GameSceneSettings settings, PhysicsWorld& physics,
                       std::function<void(GameScene&)> built) {
    Engine* e = &engine;
    PhysicsWorld* p = &physics;
    auto shared = std::make_shared<GameSceneSettings>(std::move(settings));
    // the sounds take the longest; they get a step of their own before the scene itself
    engine.scenes().Register(kGameScene, {[shared](Scene&, GameObject*) { Sounds(shared->withMusic); },
                                          [e, p, shared, built](Scene&, GameObject*) {
                                              // the world chosen on the start screen; a later choice
                                              // (made while this scene waits in the background)
                                              // reaches its world before it wakes
                                              GameSceneSettings now = *shared;
                                              now.world.worldName = shell::ChosenWorld().name;
                                              GameScene game = BuildGameScene(*e, now, *p);
                                              Handle<World> world;
                                              if (game.world.world) world = game.world.world->handle<World>();
                                              shell::ChosenWorld().onChange = [world](const std::string& name) {
                                                  if (World* w = world.Get()) w->worldName = name;
                                              };
                                              if (built) built(game);
                                          }});
}

}  // namespace ew::app
