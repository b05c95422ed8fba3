// The game window: an SDL2 window with an OpenGL 3.3 core context. Created once by the windowed
// runner; works with SDL's "offscreen" video driver on machines without a display.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/render/WindowEvent.h"

namespace ew {

struct WindowConfig {
    std::string title = "Emberwild";
    int width = 1280;
    int height = 720;
    bool fullscreen = false;
    bool resizable = true;
    bool vsync = true;
};

class Window {
public:
    // nullptr on failure, with the reason in *error.
    static std::unique_ptr<Window> Create(const WindowConfig& config, std::string* error);
    virtual ~Window() = default;

    // Appends the events that arrived since the last call. F11 toggles full screen here, so every
    // caller gets it; the key events are still reported.
    virtual void PollEvents(std::vector<WindowEvent>& out) = 0;
    virtual void SwapBuffers() = 0;

    // Drawable size in pixels.
    virtual int width() const = 0;
    virtual int height() const = 0;

    virtual bool fullscreen() const = 0;
    virtual void SetFullscreen(bool on) = 0;
    void ToggleFullscreen() { SetFullscreen(!fullscreen()); }

    // Pointer lock for looking around: the cursor hides and mouse moves report relative motion.
    virtual void SetPointerLocked(bool locked) = 0;
    virtual bool pointerLocked() const = 0;

    virtual void StartTextInput() = 0;
    virtual void StopTextInput() = 0;
    virtual void SetTitle(const std::string& title) = 0;

    // Name of the video driver in use ("x11", "wayland", "offscreen").
    virtual std::string videoDriver() const = 0;
    virtual std::string glRenderer() const = 0;
};

}  // namespace ew
