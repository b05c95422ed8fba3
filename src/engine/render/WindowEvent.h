// Window and input events in engine terms. The SDL window backend translates its events into
// these, so engine/input, engine/ui and the game never see SDL types.
//
// Key names are lower-case words as a player reads them on the keyboard: "a", "1", "space",
// "left shift", "escape", "f11", "up", "return". Mouse buttons are 0 left, 1 right, 2 middle.
#pragma once

#include <cstdint>
#include <string>

namespace ew {

enum class WindowEventType {
    Quit,
    Resized,
    FocusGained,
    FocusLost,
    KeyDown,
    KeyUp,
    MouseMove,
    MouseButtonDown,
    MouseButtonUp,
    MouseWheel,
    TextInput,
    TouchDown,
    TouchMove,
    TouchUp,
};

const char* WindowEventTypeName(WindowEventType type);

struct WindowEvent {
    WindowEventType type = WindowEventType::Quit;
    std::string key;   // KeyDown / KeyUp
    bool repeat = false;  // KeyDown from auto-repeat
    std::string text;  // TextInput, UTF-8
    // Mouse position in window pixels (origin top left); deltas for MouseMove and MouseWheel.
    int x = 0;
    int y = 0;
    float dx = 0;
    float dy = 0;
    int button = 0;
    // Touch: finger id and position normalised to 0..1 over the window (origin top left).
    std::int64_t fingerId = 0;
    float touchX = 0;
    float touchY = 0;
    // Resized: the new drawable size in pixels.
    int width = 0;
    int height = 0;
};

}  // namespace ew
