// The free-gift button: once a day it offers a new dragon, otherwise free blocks; a press plays a
// rewarded video whose grant depends on the offer. The day is kept as a local date and time in
// "timesincedragon"; a stamp that does not read back as one counts as due.
#pragma once

#include <chrono>
#include <functional>
#include <string>

#include "creatures/record/Creature.h"
#include "engine/scene/Component.h"

namespace ew {

class EggController;
class GameManager;
class GameObject;
class InventoryController;
namespace ui {
class Text;
}

class PopupVideo : public Component {
public:
    using Clock = std::chrono::system_clock;

    InventoryController* inventoryController = nullptr;
    GameObject* button = nullptr;
    ui::Text* textBox = nullptr;
    EggController* eggController = nullptr;
    GameManager* gameManager = nullptr;
    bool showCreature = false;
    Creature::CreatureType creatureType = Creature::CreatureType::VivevDragon;
    // The clock the day is measured by (tests move it).
    std::function<Clock::time_point()> now = [] { return Clock::now(); };

    static constexpr double kSecondsBetweenDragons = 86400;

    void Start() override;

    void PlayVideo();
    void PlayVideo_CallBack();
    void StartDragonTimer();
    void CreatureImage();
    void BlockImage();
    void SpawnCreature();
    // A day has passed since the stored stamp (or it is missing or unreadable).
    bool DragonDue() const;

private:
    // Hiding the heads-up display (the reward and egg screens do) stops the popup's routines;
    // showing it again restarts the refresh.
    void OnEnable() override;
    // Every 5 s while the popup lives: a due dragon, and the popup's end once nothing is left.
    Routine Refresh();

    bool started_ = false;
};

}  // namespace ew
