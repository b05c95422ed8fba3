// A component that holds an input capture (Input::BeginCapture) for as long as it is enabled in
// an active object: put it on a full-screen panel that has the player's attention, and the game
// under it reads idle input until the panel is hidden or destroyed, however that happens.
#pragma once

#include "engine/scene/Component.h"

namespace ew {

class InputCapture : public Component {
public:
    void OnEnable() override;
    void OnDisable() override;
    bool holding() const { return id_ != 0; }

private:
    int id_ = 0;
};

}  // namespace ew
