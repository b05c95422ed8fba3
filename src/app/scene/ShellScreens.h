// The game shell's screens, built in code under a given canvas: the message box dialog, the
// settings screen, the compact graphics button, the pause panel; and the desktop host set up
// for this game (its rewarded placements, its data folders, the erase confirmation).
//
// Everything is laid out on the canvas's reference resolution (1280 × 720), with controls at
// least the toolkit's touch size, Chinese texts, and the toolkit's colours. Build them while the
// scene is still inactive (a scene build step), so the references are wired before anything
// wakes; each builder returns what the rest of the scene wires to.
#pragma once

#include <memory>
#include <set>
#include <string>

namespace ew {
class Camera;
class DesktopHost;
class Engine;
class GameObject;
class Scene;
namespace ui {
class Slider;
class Toggle;
}  // namespace ui
}  // namespace ew

class MoxMessageBox;

namespace shell {
class GraphicsToggle;
class PausePanel;
class SettingsController;
}  // namespace shell

namespace ew::app {

// The dialog: a dimming panel (PanelParent, hidden), its frame, title, text, countdown and the
// four answer buttons wired to the *_OnClick methods. The component sits on an always-active
// object so it can take requests while hidden.
MoxMessageBox* BuildMessageBox(Scene& scene, GameObject* canvas);

struct SettingsScreen {
    shell::SettingsController* controller = nullptr;
    GameObject* panel = nullptr;  // hidden; show it to open the screen
    ui::Toggle* soundOn = nullptr;
    ui::Toggle* soundOff = nullptr;
    ui::Toggle* levels[3] = {};  // low, medium, high
    ui::Slider* sensitivity = nullptr;
};

// The settings screen: sound on/off, three graphics levels, look sensitivity, erase data,
// close. `gameCamera` may be null (the start screen).
SettingsScreen BuildSettingsScreen(Scene& scene, GameObject* canvas, Camera* gameCamera);

// The compact graphics button at the top right of the game screen, cycling the level through
// the settings screen.
shell::GraphicsToggle* BuildGraphicsButton(Scene& scene, GameObject* canvas, const SettingsScreen& settings);

// The pause panel (hidden): "继续游戏" hides it, "返回主菜单" loads `firstSceneName`.
shell::PausePanel* BuildPausePanel(Scene& scene, GameObject* canvas, const std::string& firstSceneName);

// The names of the placements that are rewarded videos.
std::set<std::string, std::less<>> RewardedPlacementNames();

// Installs the desktop host for this game: rewarded placements, the save folder as the data an
// erase removes, the return to `startSceneName`, and the erase confirmation as a message box.
// Also tells the engine the machine's memory size. Call once, before the first scene starts.
std::shared_ptr<DesktopHost> InstallGameDesktopHost(Engine& engine, const std::string& startSceneName);

}  // namespace ew::app
