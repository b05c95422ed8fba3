// The playable game scene on top of the world scene: the physics world, the player rig (body,
// camera, highlight, buttons), the advert manager, the message box, the interface with the fly
// time and the cross-hair, the game manager that orders the frame, and the chunk-streaming
// centre carried by the player. Both runners build it; the windowed one makes its view rig
// first so the player takes that camera.
#pragma once

#include <memory>

#include "app/scene/WorldScene.h"
#include "player/PlayerRig.h"

namespace ew {
class Engine;
class GameManager;
class MoxMessageBoxHost;
class PhysicsWorld;
namespace ui {
class EventSystem;
}
}  // namespace ew

class MoxMessageBox;

namespace ew::app {

struct GameScene {
    WorldScene world;
    std::unique_ptr<PhysicsWorld> physics;
    PlayerRig player;
    GameManager* manager = nullptr;
    MoxMessageBox* messageBox = nullptr;
    ui::EventSystem* events = nullptr;

    GameScene();
    ~GameScene();
    GameScene(GameScene&&) noexcept;
    GameScene& operator=(GameScene&&) noexcept;
};

GameScene BuildGameScene(Engine& engine, const WorldSceneSettings& settings);

}  // namespace ew::app
