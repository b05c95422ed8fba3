// A reference to an on-screen toggle button of the touch controls: the input toggle it reports
// (its state, set from code as a press or a release) and the scene object that shows it.
#pragma once

#include <string>

#include "engine/scene/GameObject.h"
#include "engine/scene/Handle.h"

namespace ew {

struct ToggleButtonRef {
    std::string inputName;      // "Fly", "Fire"
    Handle<GameObject> object;  // the widget; may be empty in headless runs

    // Switches the toggle; a change reaches its readers as the button going down or up.
    void SetState(bool on) const;
    bool state() const;
    void SetActive(bool active) const;
    bool active() const;  // true when there is no widget to hide
};

}  // namespace ew
