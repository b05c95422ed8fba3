// The settings screen, the compact graphics button and the pause panel, built in code under a
// given canvas on its reference resolution (1280 x 720), with controls at least the toolkit's
// touch size and texts in the player's language. Build them while the scene is still inactive (a
// scene build step), so the references are wired before anything wakes; each builder returns what
// the rest of the scene wires to.
#pragma once

#include <string>

namespace ew {
class Camera;
class GameObject;
class Scene;
namespace ui {
class Slider;
class Toggle;
}  // namespace ui
}  // namespace ew

namespace shell {
class GraphicsToggle;
class PausePanel;
class SettingsController;
}  // namespace shell

namespace ew {

struct SettingsScreen {
    shell::SettingsController* controller = nullptr;
    GameObject* root = nullptr;   // the screen's object under the canvas: raise it to draw on top
    GameObject* panel = nullptr;  // hidden; show it to open the screen
    ui::Toggle* soundOn = nullptr;
    ui::Toggle* soundOff = nullptr;
    ui::Toggle* levels[3] = {};  // low, medium, high
    ui::Slider* sensitivity = nullptr;
};

// The settings screen: sound on/off, three graphics levels, the language, look sensitivity,
// inverted look, field of view, the controls screen, erase data, close. `gameCamera` may be null
// (the start screen).
SettingsScreen BuildSettingsScreen(Scene& scene, GameObject* canvas, Camera* gameCamera);

// The compact graphics button at the top right of the game screen, cycling the level through
// the settings screen.
shell::GraphicsToggle* BuildGraphicsButton(Scene& scene, GameObject* canvas, const SettingsScreen& settings);

// The pause panel (hidden): "继续游戏" hides it, "返回主菜单" loads `firstSceneName`.
shell::PausePanel* BuildPausePanel(Scene& scene, GameObject* canvas, const std::string& firstSceneName);

}  // namespace ew
