// What the player's components ask of the rest of the game that is built elsewhere or later:
// whether the application has the focus (the settings screen's focus tracker), whether headset
// mode is on, whether the player is typing into a text field, and the look sensitivity of the
// settings. Each is a plain static that its owner keeps current; the defaults are those of a
// desktop run with nothing changed.
#pragma once

#include <functional>

namespace ew {

struct PlayerEnvironment {
    // The application has the focus (set from the engine's focus notices).
    static inline bool focused = true;
    // Split-view headset mode is on.
    static inline bool headsetEnabled = false;
    // The look sensitivity of the settings (2 unless the player changed it).
    static inline float sensitivity = 2.0f;
    // A text-entry field has the keyboard focus. Empty: asks the interface's event system.
    static inline std::function<bool()> typing;

    static bool IsTyping();
    static void ResetForTests();
};

}  // namespace ew
