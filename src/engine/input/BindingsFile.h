// The player's bindings file in the data folder. The runners load it once at start with the
// game's defaults: a missing file is written with them so that a player can find and edit it; a
// file that does not parse is left as it is (the player's work is not overwritten), its first
// bad line is logged with its number, and the defaults are used for the run. A file that parses
// is checked against the defaults: a line naming an input the game does not have is left out,
// a binding to an unknown key or controller name keeps that input's default (each a warning
// with its line), and a file that binds nothing at all gives the defaults with a warning.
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
    NoBindings,      // the file binds nothing the game has (an empty file): the defaults are in use
};
const char* BindingsLoadResultName(BindingsLoadResult result);

// Loads FOLDER/input-bindings.txt into Input::SetBindings.
BindingsLoadResult LoadInputBindings(const std::filesystem::path& folder, const DefaultBindings& defaults);
// The same in the data folder (DataFolder::Path()).
BindingsLoadResult LoadInputBindings(const DefaultBindings& defaults);

// The defaults given to the last load in the running game (its engine's services), for a reset;
// empty bindings before any load.
const DefaultBindings& LoadedDefaultBindings();

// A changed set of bindings (the player rebound a key): put in force at once and written to
// FOLDER/input-bindings.txt under the defaults' heading. A file there that does not parse is the
// player's own work: it is kept beside as input-bindings.txt.bad before the new one is written.
// False, with the reason, when the file cannot be written (the bindings stay in force for the run).
bool SaveInputBindings(const std::filesystem::path& folder, const InputBindings& bindings, std::string* error = nullptr);
// The same in the data folder.
bool SaveInputBindings(const InputBindings& bindings, std::string* error = nullptr);

}  // namespace ew
