// Input names from SDL's own tables, which need no initialised subsystem: the scan code names
// (a key's name whatever the layout) and the controller button and axis names.
#include <SDL.h>

#include <string>

#include "engine/input/KeyNames.h"

namespace ew {
namespace {

// One UTF-8 character other than a control character or a space: the name of a key that types
// it, on whatever layout.
bool IsOneCharacter(std::string_view s) {
    if (s.empty()) return false;
    const auto b0 = static_cast<unsigned char>(s[0]);
    std::size_t length = b0 < 0x80 ? 1 : (b0 >> 5) == 0x6 ? 2 : (b0 >> 4) == 0xE ? 3 : (b0 >> 3) == 0x1E ? 4 : 0;
    if (length == 0 || s.size() != length) return false;
    for (std::size_t i = 1; i < length; ++i) {
        if ((static_cast<unsigned char>(s[i]) & 0xC0) != 0x80) return false;
    }
    if (length == 1) return b0 > 0x20 && b0 != 0x7F;
    return true;
}

std::string Lower(const char* name) {
    std::string out = name ? name : "";
    for (char& c : out) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return out;
}

}  // namespace

bool IsKeyName(std::string_view name) {
    if (IsOneCharacter(name)) return name.size() > 1 || !(name[0] >= 'A' && name[0] <= 'Z');
    for (int sc = 0; sc < SDL_NUM_SCANCODES; ++sc) {
        const char* scancodeName = SDL_GetScancodeName(static_cast<SDL_Scancode>(sc));
        if (scancodeName && *scancodeName && Lower(scancodeName) == name) return true;
    }
    return false;
}

bool IsPadButtonName(std::string_view name) {
    for (int b = 0; b < SDL_CONTROLLER_BUTTON_MAX; ++b) {
        const char* n = SDL_GameControllerGetStringForButton(static_cast<SDL_GameControllerButton>(b));
        if (n && name == n) return true;
    }
    return false;
}

bool IsPadAxisName(std::string_view name) {
    for (int a = 0; a < SDL_CONTROLLER_AXIS_MAX; ++a) {
        const char* n = SDL_GameControllerGetStringForAxis(static_cast<SDL_GameControllerAxis>(a));
        if (n && name == n) return true;
    }
    return false;
}

}  // namespace ew
