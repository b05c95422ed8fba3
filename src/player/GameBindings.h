// The game's named inputs and their default sources (Jump, Dig, Place, Fire, the Fly toggle,
// Dismount, Inventory, Back, Fire1-3, the movement and look axes): the table the bindings file
// is written with on the first run, as the README documents it. The engine binds nothing itself.
#pragma once

#include "engine/input/BindingsFile.h"
#include "engine/input/InputBindings.h"

namespace ew {

InputBindings GameBindings();

// The defaults the runners load the bindings file with: the table above and the file's heading.
DefaultBindings GameDefaultBindings();

}  // namespace ew
