// The tutorial in the game scene: its lesson screens on the game's canvas (two dimming panels
// that light one control each, the lesson's text, the finished banner, the happiness display, a
// button to leave), its own touch controls for the move, look, place and dig lessons, the wiring
// to the real block menu, quick bar and creature panel, and the settings screen's entry that
// runs the lessons again.
//
// The lesson screens are a child of the game's canvas, so they share its space (the dimming
// panels read the lit controls' rectangles there). Build them after everything else on that
// canvas and before the screens that open over the game (pause, help, settings) are raised:
// those must stay over the lessons, so the player can pause or open the settings in a lesson.
#pragma once

#include "player/PlayerRig.h"
#include "player/TouchControlsRig.h"

namespace ew {
class CreatureManager;
class GameObject;
class InventoryController;
class Scene;
class Tutorial;
namespace ui {
class Button;
class Text;
}  // namespace ui
}  // namespace ew

namespace ew::app {

struct TutorialWiring {
    PlayerRig player;
    InventoryController* inventory = nullptr;
    CreatureManager* creatures = nullptr;
    // the game's touch controls where they are shown, else none (hidden ones must stay hidden)
    GameObject* playerControls = nullptr;
    // whether the lessons a new player has not done start with the scene
    bool startsForNewPlayer = true;
};

struct TutorialRig {
    Tutorial* tutorial = nullptr;
    GameObject* screens = nullptr;  // "Tutorial", under the game's canvas
    TouchControlsRig controls;      // the tutorial's own touch controls
    ui::Text* lesson = nullptr;
    ui::Button* leave = nullptr;
    ui::Button* again = nullptr;  // on the settings screen; none without one
};

// `hud` is the game's canvas, holding the block menu's objects ("InventoryButton", "Quick Bar",
// "Slot 1", "Tab 基础", "Tab 飞龙"), the creature panel ("PonyLove", "PonyMount") and the settings
// screen ("Settings Panel"); each is found there by name.
TutorialRig BuildTutorial(Scene& scene, GameObject* hud, const TutorialWiring& wiring);

}  // namespace ew::app
