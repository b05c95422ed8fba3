// The small pieces of the block menu's buttons and labels: the video badge and "new" tag of a
// button, the tab headers' pictures, and the counters of unlocked blocks and dragons.
#pragma once

#include "blocks/BlockObj.h"
#include "engine/scene/Component.h"

namespace ew {

class BlockUIItem;
class GameObject;
class InventoryController;
namespace ui {
class Text;
class Toggle;
}  // namespace ui

// On each block and dragon button of the menu.
class InventoryVideoIcon : public Component {
public:
    GameObject* icon = nullptr;       // the video badge
    ui::Text* videoAmount = nullptr;  // never written
    GameObject* newTag = nullptr;
    int timesClicked = 0;

    void HideVideoIcon();
    void ShowNewIcon();
    void HideNewIcon();
    bool NewTag() const;
    void SetVideosLeft(int /*amount*/) {}
};

// The pictures of the tab headers: the first entry of each block tab and a dragon.
class InventoryBlockImages : public Component {
public:
    InventoryController* inventoryController = nullptr;
    GameObject* basicBlock = nullptr;
    GameObject* specialBlock = nullptr;
    GameObject* flowerBlock = nullptr;
    GameObject* houseBlock = nullptr;
    GameObject* creature = nullptr;

    void Start() override;
};

// "已解锁: n/size" of one block category (None: the dragon kinds, out of 31).
class UnlockedBlocksText : public Component {
public:
    BlockObj::BlockCategory category = BlockObj::BlockCategory::None;
    int categorySize = 0;
    InventoryController* inventoryController = nullptr;
    ui::Text* text = nullptr;  // default: the text on the same object

    void Start() override;
    void Update() override;

private:
    int shown_ = -1;  // the count on the label now
};

// "已解锁: n/totalCreatures" of the dragon kinds.
class UnlockedDragonsText : public Component {
public:
    int totalCreatures = 21;
    ui::Text* text = nullptr;

    void Start() override;
    void Update() override;

private:
    int shown_ = -1;
};

// The quick bar as the player sees it: the selected slot lit, the held block's name above it.
class QuickBarView : public Component {
public:
    InventoryController* inventoryController = nullptr;
    ui::Text* heldName = nullptr;

    void Start() override;
    void Update() override;

private:
    const BlockObj* named_ = nullptr;
};

}  // namespace ew
