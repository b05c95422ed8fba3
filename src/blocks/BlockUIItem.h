// A block menu button: shows one catalogue entry's icon in the raw image inside its toggle and
// remembers the entry. The icon camera is switched on only while an icon is made.
#pragma once

#include "engine/scene/Component.h"

namespace ew {

class BlockObj;
class Camera;
namespace ui {
class Toggle;
}

class BlockUIItem : public Component {
public:
    BlockObj* CurrentBlock = nullptr;
    ui::Toggle* Button = nullptr;  // a raw image among its children shows the icon
    Camera* renderCam = nullptr;

    void SetBlock(BlockObj* blockObj);
};

}  // namespace ew
