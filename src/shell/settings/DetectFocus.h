// Whether the application has the focus (the window is the one the player types into). The
// player controller applies look and movement input only while it has.
#pragma once

#include "engine/scene/Component.h"

namespace shell {

class DetectFocus : public ew::Component {
public:
    // Whether the running game's application has the focus (its engine's services).
    static bool& focused();

    void OnApplicationFocus(bool hasFocus) override;
};

}  // namespace shell
