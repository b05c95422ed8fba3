// The on-screen touch controls of the game: the move stick at the bottom left, the look pad over
// the right part of the screen, and the round buttons above it at the bottom right (jump, dig,
// place, fire, dismount, fly) with the block menu's button at the top right. Fire and dismount
// start hidden; mounting a creature shows them.
//
// They are always built, so the player's references to the fly, fire and dismount buttons hold
// (the fire step runs only while its button is shown), and shown when the device has a touch
// screen or with --touch. Object names are the tutorial's: "dPad", "cameraPad", "jumpButton",
// "digButton", "placeButton", "fireButton", "dismountButton", "flyButton", "inventoryButton",
// so scripts can tap them by name.
#pragma once

namespace ew {
class GameObject;
class Scene;
namespace ui {
class Canvas;
}
}  // namespace ew

namespace ew {

struct TouchControlsRig {
    GameObject* root = nullptr;  // "Touch Controls"; inactive when not shown
    GameObject* stick = nullptr;
    GameObject* lookPad = nullptr;
    GameObject* jump = nullptr;
    GameObject* dig = nullptr;
    GameObject* place = nullptr;
    GameObject* fire = nullptr;
    GameObject* dismount = nullptr;
    GameObject* inventory = nullptr;
    GameObject* fly = nullptr;  // the "Fly" toggle
};

// Builds the controls under `canvas` (a screen-space canvas laid out for 1280 x 720).
TouchControlsRig BuildTouchControls(Scene& scene, ui::Canvas* canvas, bool shown);

// Whether the controls are shown: asked for with --touch, or the device has a touch screen.
bool TouchControlsWanted(bool touchOption);

}  // namespace ew
