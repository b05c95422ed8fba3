// The block menu in the game scene: the quick bar and the menu button on the game's canvas, the
// menu panel with its five tabs, the two picture cameras, and the button templates.
#pragma once

#include <array>
#include <vector>

namespace ew {
class BlockObj;
class Camera;
class CreatureManager;
class GameObject;
class InventoryController;
class Scene;
class Transform;
namespace ui {
class Button;
class Toggle;
}  // namespace ui
}  // namespace ew

namespace ew::app {

inline constexpr const char* kBlockButtonTemplate = "UI/Block Button";
inline constexpr const char* kDragonButtonTemplate = "UI/Dragon Button";

struct InventoryRig {
    InventoryController* controller = nullptr;
    GameObject* panel = nullptr;       // the menu, hidden at start
    ui::Button* menuButton = nullptr;  // opens and closes it
    ui::Button* closeButton = nullptr;
    // the tab headers and their pages: Basic, Special, Flower, House, dragons
    std::array<ui::Toggle*, 5> tabs{};
    std::array<GameObject*, 5> pages{};
    std::vector<GameObject*> quickBar;
    Camera* blockCamera = nullptr;
    Camera* dragonCamera = nullptr;
};

// `hud` is the game's canvas; `catalogue` the scene's entries; the player's body is where
// summoned dragons go.
InventoryRig BuildInventory(Scene& scene, GameObject* hud, const std::vector<BlockObj*>& catalogue,
                            CreatureManager* creatures, Transform* playerBody);

// Shows tab `index` (0..4) of the menu.
void ShowInventoryTab(const InventoryRig& rig, int index);

}  // namespace ew::app
