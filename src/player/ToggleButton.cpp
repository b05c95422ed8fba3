/*
 * Forwards each call to the named input toggle or to the widget; with an empty name the toggle
 * reads as off, and with either part absent its setter does nothing.
 */
#include "player/ToggleButton.h"

#include "engine/input/Input.h"

namespace ew {

void ToggleButtonRef::SetState(bool on) const {
    if (!inputName.empty())
        Input::SetToggle(inputName, on);
}

bool ToggleButtonRef::state() const {
    return !inputName.empty() && Input::GetToggle(inputName);
}

void ToggleButtonRef::SetActive(bool active) const {
    if (GameObject* go = object.Get())
        go->SetActive(active);
}

bool ToggleButtonRef::active() const {
    GameObject* go = object.Get();
    return !go || go->activeSelf();
}

}  // namespace ew
