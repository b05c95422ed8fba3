// The reward screen after a block video and the free-gift button of the game's heads-up display.
//
// The reward screen is a full-screen panel on a canvas of its own (or the one given): the
// congratulation banner, a row of the unlocked blocks laid out by a grid, the count of blocks,
// the button for more blocks, the ways back to the game and the dark panel shown while the
// follow-up video is awaited. A tap anywhere on it (a block included) is a tap on the screen.
// The caller sets the controller's game layers (directionalLight, worldSpaceCanvas,
// screenSpaceCanvas, playerControls), which the screen hides while it shows; the canvas must not
// be one of them. A block menu given to the builder and the controller learn each other.
//
// The free-gift button sits at the right edge of the heads-up display; its popup component lives
// on the button, so removing the popup removes the button.
#pragma once

namespace ew {
class Camera;
class EggController;
class GameManager;
class GameObject;
class InventoryController;
class PopupVideo;
class ScaleBounce;
class Scene;
class VideoWatchReward;
namespace ui {
class Button;
class RawImage;
class Text;
}  // namespace ui
}  // namespace ew

namespace ew::app {

inline constexpr const char* kRewardBlockButtonTemplate = "UI/Reward Block Button";

struct RewardScreen {
    VideoWatchReward* controller = nullptr;
    GameObject* panel = nullptr;    // the screen itself, carrying the controller (hidden at start)
    ui::Button* tapArea = nullptr;  // the whole screen behind everything
    ScaleBounce* banner = nullptr;
    ScaleBounce* blockText = nullptr;
    GameObject* blockHolder = nullptr;
    ui::Button* unlockMoreButton = nullptr;
    ui::Button* continueText = nullptr;  // a text-like button
    ui::Button* continueButton = nullptr;
    GameObject* darkPanel = nullptr;
};

// `renderCamera` draws the block pictures (the block menu's picture camera; the menu's own when
// null and a menu is given). Pictures already drawn for the menu are reused.
RewardScreen BuildRewardScreen(Scene& scene, GameObject* canvas, InventoryController* inventoryController = nullptr,
                               Camera* renderCamera = nullptr);

struct PopupVideoButton {
    PopupVideo* popup = nullptr;
    ui::Button* button = nullptr;
    ui::RawImage* picture = nullptr;
    ui::Text* label = nullptr;
};

// `hud` is the game's canvas.
PopupVideoButton BuildPopupVideo(Scene& scene, GameObject* hud, InventoryController* inventoryController,
                                 EggController* eggController, GameManager* gameManager);

}  // namespace ew::app
