// Choosing the held block on a desktop until the block menu exists: the mouse wheel (or Tab)
// steps through the catalogue entries the player may use (free kinds and kinds unlocked in the
// preference store), and a label at the bottom of the screen names the held kind in the player's
// language.
#pragma once

#include <vector>

#include "engine/scene/Component.h"

namespace ew {
class BlockObj;
class PlayerController;
namespace ui {
class Text;
}

class BlockPicker : public Component {
public:
    std::vector<BlockObj*> entries;
    PlayerController* player = nullptr;
    ui::Text* label = nullptr;

    void Start() override;
    void Update() override;

    // The entries the player may hold now.
    std::vector<BlockObj*> Available() const;

private:
    void Show(BlockObj* entry);
    int index_ = 0;
};

}  // namespace ew
