// What the player's components ask of the rest of the game that is built elsewhere or later:
// whether the application has the focus (the player's focus notices), whether headset mode is
// on, and whether the player is typing into a text field. One per running game, kept in its
// engine's services; the defaults are those of a desktop run with nothing changed. The look
// sensitivity is the settings' own (shell::SettingsController::Sensitivity).
#pragma once

#include <functional>

namespace ew {

class Component;

class MoxFirstPersonController;
class PlayerController;

struct PlayerEnvironment {
    // The single player of this game, as PlayerController.PlayerCont and
    // MoxFirstPersonController.Instance (started) and .instance (created) show it.
    PlayerController* playerCont = nullptr;
    MoxFirstPersonController* bodyStarted = nullptr;
    MoxFirstPersonController* bodyCreated = nullptr;

    // The application has the focus (set from the engine's focus notices).
    bool focused = true;
    // Split-view headset mode is on.
    bool headsetEnabled = false;
    // A text-entry field has the keyboard focus. Empty: asks the interface's event system.
    std::function<bool()> typing;

    bool IsTyping() const;

    // The environment of the game `component` runs in.
    static PlayerEnvironment& Of(const Component& component);
    // The environment of the running game (see Services::Current).
    static PlayerEnvironment& Current();
};

}  // namespace ew
