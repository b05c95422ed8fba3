// The egg screen of the game scene: a full-screen panel showing, through a camera of its own,
// a stage far above the world where the egg sits and the hatchling grows, with the egg as a big
// button over the picture, the title, the hatch button, the unlock-more button, the ways back to
// the game and the dark panel shown while another egg video is awaited.
//
// The caller sets the controller's game layers (directionalLight, worldSpaceCanvas,
// screenSpaceCanvas, playerControls) and calls its OnUpdate each frame (the game manager's
// eggUpdate hook). A block menu given to the builder and the controller learn each other.
#pragma once

namespace ew {
class Camera;
class CreatureManager;
class EggController;
class GameObject;
class InventoryController;
class Scene;
namespace ui {
class Button;
class RawImage;
}  // namespace ui
}  // namespace ew

namespace ew::app {

struct EggScreen {
    EggController* controller = nullptr;
    GameObject* eggCanvas = nullptr;  // the screen itself (hidden until an egg video is watched)
    GameObject* stage = nullptr;      // the egg, the hatchling's holder, the camera and a light
    GameObject* egg = nullptr;
    Camera* camera = nullptr;
    ui::RawImage* picture = nullptr;  // what the stage's camera sees
    ui::Button* eggButton = nullptr;
    ui::Button* hatchButton = nullptr;
    ui::Button* unlockMoreButton = nullptr;
    ui::Button* continueText = nullptr;  // a text-like button, shown 2 s after the hatchling is grown
    ui::Button* continueButton = nullptr;
    GameObject* darkPanel = nullptr;
};

// Builds the screen under `canvas`, or under a canvas of its own when `canvas` is null. The
// canvas must not be one of the layers the screen hides while it shows.
EggScreen BuildEggScreen(Scene& scene, GameObject* canvas, CreatureManager* creatureManager,
                         InventoryController* inventoryController = nullptr);

}  // namespace ew::app
