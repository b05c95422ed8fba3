// What the controls screen shows and changes: one line per action of the bindings, with the keys
// and mouse buttons on one side and the controller's buttons on the other, and the rule for
// giving an action a new key.
//
// A movement axis is two lines (forward and back, left and right), one per direction of its
// first key pair; the look axes are shown but not given keys (the mouse and the right stick turn
// the view). The game's actions come first in the order a player learns them; an action the
// bindings file holds beyond them follows under its own name.
//
// A new key replaces the line's first key (a button or toggle without one gets it in front). A key
// that another line already uses moves: that line takes the key this one gave up, so no key ends
// up on two actions and none is lost (a line with no key to give back leaves the key where it
// also was only when taking it would leave that action bound to nothing). Keys the game keeps for
// itself (Escape, which cancels the choice, and the window's F1 to F4 and F11) are refused, and
// so are names the bindings file cannot hold.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/input/InputBindings.h"

namespace shell {

enum class ControlSlot {
    Button,        // a button or a toggle: its first key
    AxisPositive,  // the positive key of an axis' first key pair
    AxisNegative,  // its negative key
    Look,          // a look axis: shown, not rebound here
};

struct ControlLine {
    std::string action;  // the bindings' name ("Jump", "Vertical")
    ControlSlot slot = ControlSlot::Button;
    std::string caption;  // in Chinese, shown through Tr
};

// The lines for `bindings`: the game's actions in their order, then any others by name.
std::vector<ControlLine> ControlLines(const ew::InputBindings& bindings);

// The line's keys and mouse buttons, and its controller inputs, readable in the language in force
// ("W / Up", "Left mouse button", "A", "Left stick"); "—" when there are none.
std::string KeysText(const ew::InputBindings& bindings, const ControlLine& line);
std::string PadText(const ew::InputBindings& bindings, const ControlLine& line);
// One source as a player reads it.
std::string KeyDisplayName(std::string_view key);
std::string PadDisplayName(std::string_view name);

enum class KeyUse {
    Free,
    Reserved,    // Escape and the window's keys (F1 to F4, F11)
    Unstorable,  // a name the bindings file cannot hold (',' and '/' separate its sources)
};
KeyUse CheckKey(std::string_view key);
bool CanRebind(const ControlLine& line);

// `bindings` with `key` on `line` (the rule above). Unchanged for a key that is not free or a line
// that takes no key.
ew::InputBindings Rebind(const ew::InputBindings& bindings, const ControlLine& line, const std::string& key);

// The English texts of the controls screen and of the key names.
void RegisterControlsTexts();

}  // namespace shell
