// The chat and happiness part of the game scene: the happiness meter floating above the targeted
// companion, the chat screen (the companion's live portrait, its meter, the column of speech
// panels, the line and rename fields) and the panel's chat button, wired into the game manager's
// happiness hooks.
#pragma once

namespace ew {
class AIHappiness;
class Chat;
class GameManager;
class GameObject;
class Scene;
}  // namespace ew

namespace ew::app {

struct ChatRig {
    Chat* chat = nullptr;
    AIHappiness* worldMeter = nullptr;
    AIHappiness* chatMeter = nullptr;
    GameObject* chatScreen = nullptr;
};

// `hud` is the game's canvas (holding "PonyPanel"); `player` carries the first-person controller.
ChatRig BuildChatRig(Scene& scene, GameManager* manager, GameObject* hud, GameObject* player);

}  // namespace ew::app
