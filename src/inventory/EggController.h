// The egg screen: a rewarded egg video opens it, a tap hatches the egg into a dragon kind the
// player does not have yet (unlocked and summoned at once, and saved before anything else can ask
// for it), the hatchling grows to full size, then the player goes back or asks for another egg.
#pragma once

#include <vector>

#include "creatures/record/Creature.h"
#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"

namespace ew {

class CreatureManager;
class GameObject;
class InventoryController;
namespace anim {
class Animator;
}
namespace ui {
class Button;
class RectTransform;
class Text;
}  // namespace ui

class EggController : public Component {
public:
    using CreatureType = Creature::CreatureType;

    GameObject* eggShadow = nullptr;
    anim::Animator* eggAnimator = nullptr;  // "State": 2 whole, 1 hatched
    CreatureManager* creatureManager = nullptr;
    GameObject* eggHolder = nullptr;
    Handle<GameObject> creatureObject;      // the display copy of the hatchling
    float timeToMaxScalePony = 1.5f;
    bool canSpawn = true;
    bool startedHide = false;
    ui::Text* title = nullptr;
    GameObject* directionalLight = nullptr;
    GameObject* worldSpaceCanvas = nullptr;
    GameObject* screenSpaceCanvas = nullptr;
    GameObject* playerControls = nullptr;
    GameObject* eggCanvas = nullptr;
    InventoryController* inventoryController = nullptr;
    std::vector<CreatureType> availableCreatureTypes;
    GameObject* hatchPonyButton = nullptr;
    ui::RectTransform* ponyTitle = nullptr;
    ui::Button* eggButton = nullptr;
    GameObject* unlockMoreButton = nullptr;
    GameObject* continueText = nullptr;
    GameObject* continueButton = nullptr;
    GameObject* darkPanel = nullptr;
    bool fromHatchScreen = false;
    bool firstClick = true;
    bool firstVideo = true;
    bool secondCreature = false;

    void Start() override;

    void StartHatching(bool fromEggCanvas);
    void OnButtonClick();
    void SpawnCreature();
    void SpawnCreature(CreatureType creatureType);
    void Spawner(CreatureType creatureType);
    void OnUpdate(float deltaTime);
    void WatchVideo();
    void Hide();
    void Reset();
    void ReturnToMenu();
    void SetActive(bool active);
    void NoCreatures();

private:
    // Steps 3 to 7 of a hatch: the display copy, its pose, the title, the unlock and the menu.
    void Hatch(CreatureType kind);
    Routine ShowContinue();
    Routine WaitToCloseEggScreen();

    bool continueScheduled_ = false;  // the grown hatchling's ShowContinue is pending or done
};

}  // namespace ew
