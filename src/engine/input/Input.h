// Named input: axes and buttons that the game reads by name, fed by the keyboard and mouse
// (through bindings), a game controller, on-screen touch controls and scripted input.
//
// Every change is queued and applied at the start of a frame, so a button that went down is
// "down" for exactly the one frame after the event, the same for every reader in that frame.
// Code may also press, release or toggle a virtual button (a touch toggle set by the game); that
// is reported like any other press or release, in the next frame.
//
// A capture takes the player's input away from the game, as a phone's full-screen video takes
// the touch screen from the application under it: while one is held, the game reads every
// button, axis (mouse look too), key and mouse button as idle, with no press or release, and a
// press of a toggle's bound key does not switch it. Toggle states keep their values (code may
// still set them; a change shows when the capture ends). The interface (EventSystem) gets its
// pointer and keys before this layer, so a panel's own buttons still work. A capture takes hold
// at once, even for the rest of the frame in which it began, and lets go at the next frame start
// after it ended; a button pressed during it and still held then stays idle until it is let go,
// so the end of a capture never reads as a press.
#pragma once

#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/input/InputBindings.h"
#include "engine/render/WindowEvent.h"

namespace ew {

class Engine;

class Input {
public:
    // Buttons and axes by name.
    static bool GetButton(std::string_view name);
    static bool GetButtonDown(std::string_view name);
    static bool GetButtonUp(std::string_view name);
    static float GetAxis(std::string_view name);

    // Plain keys and mouse buttons (key names as in WindowEvent: "q", "escape", "space").
    static bool GetKey(std::string_view key);
    static bool GetKeyDown(std::string_view key);
    static bool GetKeyUp(std::string_view key);
    // A key press as the interface sees it, whether or not a capture holds the game's input: the
    // panel that took the input reads its own keys with it (Escape on a pause panel).
    static bool GetKeyDownThroughCapture(std::string_view key);
    static bool GetMouseButton(int button);
    static bool GetMouseButtonDown(int button);
    static bool GetMouseButtonUp(int button);
    static float mouseX();
    static float mouseY();
    // Mouse wheel steps in this frame (positive: away from the player).
    static float mouseScrollDelta();

    // Virtual buttons and axes, for touch controls, controllers and scripts.
    static void PressButton(const std::string& name);
    static void ReleaseButton(const std::string& name);
    // Sets a toggle button; a change is reported as a press (on) or a release (off). Toggles bound
    // to keys or controller buttons ("toggle Fly = key:v") share this state: a press switches it.
    static void SetToggle(const std::string& name, bool on);
    static bool GetToggle(std::string_view name);
    // A virtual axis value; it adds to the bound keys and is kept until set again.
    static void SetAxis(const std::string& name, float value);
    // Relative mouse motion in pixels, read as "Mouse X" / "Mouse Y" for one frame.
    static void AddMouseDelta(float dx, float dy);

    // Game controller state, set by the controller backend before the frame's BeginFrame.
    static void SetPadButton(const std::string& name, bool held);
    static void SetPadAxis(const std::string& name, float value);

    // Platform events (keyboard, mouse). Applied at the next frame start.
    static void QueueEvent(const WindowEvent& event);

    // Takes the input from the game until EndCapture(id); captures nest.
    static int BeginCapture();
    static void EndCapture(int id);
    // True while a capture is held, or when one held at this frame's start.
    static bool captured();

    static void SetBindings(InputBindings bindings);
    static const InputBindings& bindings();
    // Pixels of mouse motion per unit of "Mouse X" / "Mouse Y".
    static void SetMousePixelsPerUnit(float pixels);

    // Applies queued changes; the engine calls it at every frame start (see Attach).
    static void BeginFrame();
    static void Attach(Engine& engine);
    // Forgets every state, binding and capture.
    static void Reset();
};

}  // namespace ew
