// The names input sources go by, for checking what a script or a bindings file names before a
// typo turns into a control that silently never fires. Key names are the ones the window reports
// (WindowEvent::key: the key's name in lower case, "a", "space", "left shift", "keypad 1", "f11",
// or the character a key types on the player's layout); controller names are SDL's ("a",
// "leftshoulder", "dpup"; axes "leftx" ... "righttrigger").
#pragma once

#include <string_view>

namespace ew {

bool IsKeyName(std::string_view name);
bool IsPadButtonName(std::string_view name);
bool IsPadAxisName(std::string_view name);

}  // namespace ew
