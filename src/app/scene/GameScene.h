// The playable game scene: the view (camera, sun, day and night), the world with its sky, the
// player rig (body, camera, highlight, buttons), the advert manager, the interface (cross-hair,
// fly time, graphics and pause buttons, settings, pause panel, F1 help and F3 overlay, message
// box), game audio, the game manager that orders the frame, and the creatures with their panel.
// The player carries the chunk-streaming centre.
//
// RegisterGameScene makes it a scene of the engine's scene manager ("Game Scene"), built in
// steps so the start screen can load it in the background; BuildGameScene builds it at once.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "app/ViewRig.h"
#include "app/scene/WorldScene.h"
#include "player/PlayerRig.h"

namespace ew {
class CreatureManager;
class Engine;
class GameManager;
class InventoryController;
class PhysicsWorld;
namespace ui {
class EventSystem;
}
}  // namespace ew

class DayNightCycle;
class MoxMessageBox;

namespace ew::app {

struct GameSceneSettings {
    WorldSceneSettings world;
    std::string quality = "high";  // the camera's far clip until the settings apply theirs
    bool withMusic = true;         // headless runs skip making the music
    std::string startSceneName = "Start";
    bool touch = false;  // show the on-screen touch controls (also shown on touch screens)
    bool tutorial = false;  // start the lessons a new player has not done (TutorialRig.h)
};

struct GameScene {
    WorldScene world;
    PhysicsWorld* physics = nullptr;
    ViewRig view;
    DayNightCycle* dayNight = nullptr;
    PlayerRig player;
    GameManager* manager = nullptr;
    CreatureManager* creatures = nullptr;
    InventoryController* inventory = nullptr;
    MoxMessageBox* messageBox = nullptr;
    ui::EventSystem* events = nullptr;
};

// Builds the whole scene now; the physics world belongs to the caller and outlives the scene.
GameScene BuildGameScene(Engine& engine, const GameSceneSettings& settings, PhysicsWorld& physics);

// Registers "Game Scene"; `built` is told each time the scene has been built (before it wakes).
void RegisterGameScene(Engine& engine, GameSceneSettings settings, PhysicsWorld& physics,
                       std::function<void(GameScene&)> built);

inline constexpr const char* kGameScene = "Game Scene";

// Whether a screen that is worked with the pointer covers the running game: the block menu, the
// egg screen or the reward screen.
bool ScreenOverGame(Engine& engine);

}  // namespace ew::app
