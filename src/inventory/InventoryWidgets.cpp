/*
 * Small components that show the state of the block menu: badges on its buttons, pictures on its
 * tabs, unlock counters and the quick bar's highlight and block name. They read from
 * InventoryController, the preference store and the player, and apart from the tab pictures, drawn
 * once at Start, the displays poll in Update and rewrite a label only when its value changed.
 */
#include "inventory/InventoryWidgets.h"

#include <string>

#include "blocks/BlockDisplayNames.h"
#include "blocks/BlockUIItem.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/Text.h"
#include "inventory/InventoryController.h"
#include "persistence/prefs/Serialization.h"
#include "player/PlayerController.h"
#include "shell/ui/LocalizedText.h"
#include "shell/ui/Texts.h"

namespace ew {

void InventoryVideoIcon::HideVideoIcon() {
    if (icon) icon->SetActive(false);
}

// The "new" tag is separate from the video icon, so a button can show either one, both or neither.
void InventoryVideoIcon::ShowNewIcon() {
    if (newTag) newTag->SetActive(true);
}

void InventoryVideoIcon::HideNewIcon() {
    if (newTag) newTag->SetActive(false);
}

bool InventoryVideoIcon::NewTag() const { return newTag && newTag->activeSelf(); }

void InventoryBlockImages::Start() {
    for (GameObject* shown : {basicBlock, specialBlock, flowerBlock, houseBlock, creature}) {
        if (shown) shown->SetActive(true);
    }
    // The tab objects are switched on above even without a controller; only their pictures depend
    // on it.
    if (!inventoryController) return;
    // each tab shows its own first entry (the catalogue is sorted by then)
    GameObject* headers[] = {basicBlock, specialBlock, flowerBlock, houseBlock};
    const BlockObj::BlockCategory categories[] = {BlockObj::BlockCategory::Basic, BlockObj::BlockCategory::Special,
                                                  BlockObj::BlockCategory::Flower, BlockObj::BlockCategory::House};
    const auto& entries = inventoryController->blockObjs;
    for (int i = 0; i < 4; ++i) {
        // The index e is passed on as blockID, so it must come from the controller's own
        // blockObjs. A category without entries leaves its tab without a new picture.
        for (std::size_t e = 0; e < entries.size(); ++e) {
            if (entries[e]->category != categories[i]) continue;
            if (headers[i]) inventoryController->GetBlockRender(headers[i], static_cast<int>(e));
            break;
        }
    }
    // The object is passed as its own sideIcon, which GetCreatureRender recognises and leaves
    // where it is in the hierarchy.
    if (creature) inventoryController->GetCreatureRender(Creature::CreatureType::VivevDragon, &creature->transform(), creature);
}

namespace {

// Rewrites the label only when the count changed.
void ShowCount(ui::Text* text, int unlocked, int size, int& shown) {
    // Only the count is compared, so a change of size alone does not refresh the label.
    if (!text || unlocked == shown) return;
    shown = unlocked;
    const std::string tail = std::to_string(unlocked) + "/" + std::to_string(size);
    SetLocalizedText(text, [tail] { return texts::Tr("已解锁: ") + tail; });
}

}  // namespace

void UnlockedBlocksText::Start() {
    texts::Register({{"已解锁: ", "Unlocked: "}});
    if (!text) text = GetComponent<ui::Text>();
    // Category None makes this label count dragon kinds, which have no block category, so the
    // total is fixed here instead of counted from the catalogue.
    if (category == BlockObj::BlockCategory::None) categorySize = 31;
    else if (inventoryController) categorySize = inventoryController->NumberBlocksInCategory(category);
}

void UnlockedBlocksText::Update() {
    const int n = category == BlockObj::BlockCategory::None ? Serialization::GetNumberCreaturesUnlocked()
                                                            : Serialization::GetBlocksInCategoryUnlocked(category, 0);
    ShowCount(text, n, categorySize, shown_);
}

void UnlockedDragonsText::Start() {
    texts::Register({{"已解锁: ", "Unlocked: "}});
    if (!text) text = GetComponent<ui::Text>();
}

void UnlockedDragonsText::Update() { ShowCount(text, Serialization::GetNumberCreaturesUnlocked(), totalCreatures, shown_); }

void QuickBarView::Start() { texts::Register(BlockNameTexts()); }

void QuickBarView::Update() {
    if (!inventoryController) return;
    // the selected slot stays lit, also when a tap on it toggled its frame off
    const int selected = inventoryController->selectedPos;
    const auto& slots = inventoryController->selectionButtons;
    for (std::size_t i = 0; i < slots.size(); ++i) {
        ui::Toggle* toggle = slots[i] ? slots[i]->Button : nullptr;
        const bool lit = static_cast<int>(i) == selected;
        // Set without notifying, so correcting the highlight does not run the toggle's listeners
        // as a tap would.
        if (toggle && toggle->isOn() != lit) toggle->SetIsOnWithoutNotify(lit);
    }
    PlayerController* player = PlayerController::PlayerCont();
    const BlockObj* held = player ? player->currentBlockObj : nullptr;
    // Compares the block's identity with the last one named, so the label is rewritten only when
    // the held block changes. With no player, held is null and an earlier name is blanked.
    if (!heldName || held == named_) return;
    named_ = held;
    if (!held) {
        SetLocalizedText(heldName, std::string());
        return;
    }
    // Copied so that the text function owns the name and does not depend on the block object
    // staying alive.
    const std::string name = held->blockName;
    SetLocalizedText(heldName, [name] { return texts::Tr(name); });
}

}  // namespace ew
