// The player's bindings file in the data folder. The runners load it once at start with the
// game's defaults: a missing file is written with them so that a player can find and edit it; a
// file that does not parse is left as it is (the player's work is not overwritten), its first
// bad line is logged with its number, and the defaults are used for the run.
#pragma once

#include <filesystem>
#include <string>

#include "engine/input/InputBindings.h"

namespace ew {

inline constexpr const char* kBindingsFileName = "input-bindings.txt";

// What the game gives the file: its named inputs with their default sources, and the words its
// heading comment starts with when the file is written.
struct DefaultBindings {
    InputBindings bindings;
    std::string title = "Input bindings";
};

enum class BindingsLoadResult {
    Loaded,          // the file's bindings are in use
    WroteDefaults,   // there was no file: the defaults are in use and were written
    BadFile,         // the file did not parse: the defaults are in use
    Unavailable,     // the file or folder could not be read or written: the defaults are in use
};
const char* BindingsLoadResultName(BindingsLoadResult result);

// Loads FOLDER/input-bindings.txt into Input::SetBindings.
BindingsLoadResult LoadInputBindings(const std::filesystem::path& folder, const DefaultBindings& defaults);
// The same in the data folder (DataFolder::Path()).
BindingsLoadResult LoadInputBindings(const DefaultBindings& defaults);

}  // namespace ew
