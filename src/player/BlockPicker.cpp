/*
 * Turns a wheel move or Tab press into one step through the usable entries, then gives the chosen
 * entry to the player and names it on the label. The list is rebuilt for each step, so a kind
 * unlocked meanwhile joins it. index_ counts within that filtered list, not within entries.
 */
#include "player/BlockPicker.h"

#include "blocks/BlockDisplayNames.h"
#include "blocks/BlockObj.h"
#include "engine/input/Input.h"
#include "engine/ui/Text.h"
#include "player/PlayerController.h"
#include "shell/ui/LocalizedText.h"
#include "shell/ui/Texts.h"

namespace ew {

std::vector<BlockObj*> BlockPicker::Available() const {
    std::vector<BlockObj*> out;
    for (BlockObj* e : entries) {
        if (e && (e->GetVideosUntilUnlock() == 0 || e->CheckIfUnlocked())) out.push_back(e);
    }
    return out;
}

void BlockPicker::Show(BlockObj* entry) {
    if (!label) return;
    if (!entry) {
        SetLocalizedText(label, std::string());
        return;
    }
    const std::string name = entry->blockName;
    SetLocalizedText(label, [name] { return texts::Tr("方块：") + texts::Tr(name); });
}

void BlockPicker::Start() {
    texts::Register(BlockNameTexts());
    texts::Register({{"方块：", "Block: "}});
    if (player) Show(player->currentBlockObj);
}

void BlockPicker::Update() {
    float wheel = Input::mouseScrollDelta();
    int step = wheel > 0 ? 1 : wheel < 0 ? -1 : 0;
    if (Input::GetKeyDown("tab")) step = 1;
    if (step == 0 || !player) return;
    std::vector<BlockObj*> choices = Available();
    if (choices.empty()) return;
    int n = static_cast<int>(choices.size());
    // Adding n wraps backward steps, as % keeps the sign: with n = 5, index 0 and step -1 give 4.
    index_ = ((index_ + step) % n + n) % n;
    player->SetEquippedBlock(choices[static_cast<std::size_t>(index_)]);
    Show(choices[static_cast<std::size_t>(index_)]);
}

}  // namespace ew
