// The SDL2 window with an OpenGL 3.3 core context, and the translation of SDL's events into
// WindowEvent. Under SDL's "offscreen" driver (no display) the same code runs on EGL.
#include <SDL.h>
#include <epoxy/gl.h>

#include <algorithm>
#include <cctype>

#include "engine/core/Log.h"
#include "engine/render/Window.h"

namespace ew {
namespace {

// Gives lower-case names such as "left shift", and an empty string for a key SDL has no name for.
// The lambda takes unsigned char because tolower is undefined for negative values.
std::string KeyName(SDL_Keycode key) {
    std::string name = SDL_GetKeyName(key);
    std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return name;
}

// SDL counts left, middle, right as 1, 2, 3; here they become 0, 2, 1. Extra buttons keep SDL's
// numbers from 4 up, so 3 does not occur.
int ButtonIndex(std::uint8_t sdlButton) {
    switch (sdlButton) {
        case SDL_BUTTON_LEFT: return 0;
        case SDL_BUTTON_RIGHT: return 1;
        case SDL_BUTTON_MIDDLE: return 2;
        default: return sdlButton;
    }
}

class SdlWindow final : public Window {
public:
    // The context goes before the window it belongs to. Either can be null when Open stopped
    // half-way.
    ~SdlWindow() override {
        if (context_) SDL_GL_DeleteContext(context_);
        if (window_) SDL_DestroyWindow(window_);
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    }

    // Stops at the first failing step and leaves what it has made to the destructor. The other
    // methods use window_ unchecked, so they may be called only after this succeeded.
    bool Open(const WindowConfig& config, std::string* error) {
        if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
            if (error) *error = std::string("SDL video start failed: ") + SDL_GetError();
            return false;
        }
        // These attributes must be set before the window is created, because SDL picks the
        // window's pixel format from them.
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
        SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
        SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
        SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
        SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
        SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
        // With high DPI the drawable can have more pixels than the window has units: a 1280 wide
        // window at double scale draws 2560. That is why width() and height() ask for the drawable
        // size.
        Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
        if (config.resizable) flags |= SDL_WINDOW_RESIZABLE;
        // Covers the desktop at its present resolution instead of switching the display mode.
        if (config.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
        window_ = SDL_CreateWindow(config.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, config.width,
                                   config.height, flags);
        if (!window_) {
            if (error) *error = std::string("window creation failed: ") + SDL_GetError();
            return false;
        }
        context_ = SDL_GL_CreateContext(window_);
        if (!context_) {
            if (error) *error = std::string("OpenGL 3.3 core context creation failed: ") + SDL_GetError();
            return false;
        }
        SDL_GL_MakeCurrent(window_, context_);
        // Epoxy reports the version as major times ten plus minor, so 3.3 is 33. It asks the
        // current context, so this has to follow SDL_GL_MakeCurrent.
        if (epoxy_gl_version() < 33) {
            if (error) *error = "OpenGL 3.3 core is not available (got " + std::to_string(epoxy_gl_version()) + ")";
            return false;
        }
        // Also acts on the current context. The result is not checked, so a driver that refuses
        // vsync does not stop the window from opening.
        SDL_GL_SetSwapInterval(config.vsync ? 1 : 0);
        fullscreen_ = config.fullscreen;
        offscreenWidth_ = config.width;
        offscreenHeight_ = config.height;
        return true;
    }

    // Appends to out without clearing it. Inside the switch, continue goes on to the next SDL
    // event and skips the push_back, while break leads to it.
    void PollEvents(std::vector<WindowEvent>& out) override {
        SDL_Event e;
        while (SDL_PollEvent(&e)) {
            WindowEvent w;
            switch (e.type) {
                case SDL_QUIT: w.type = WindowEventType::Quit; break;
                case SDL_WINDOWEVENT:
                    // SDL sends this one for size changes made by the program as well, so
                    // full-screen switches are reported too. The size is read back through width()
                    // and height() because the event carries window units, not pixels.
                    if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
                        w.type = WindowEventType::Resized;
                        w.width = width();
                        w.height = height();
                    } else if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) {
                        w.type = WindowEventType::FocusGained;
                    } else if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
                        w.type = WindowEventType::FocusLost;
                    } else {
                        continue;
                    }
                    break;
                case SDL_KEYDOWN:
                case SDL_KEYUP:
                    w.type = e.type == SDL_KEYDOWN ? WindowEventType::KeyDown : WindowEventType::KeyUp;
                    w.key = KeyName(e.key.keysym.sym);
                    w.repeat = e.key.repeat != 0;
                    // Key repeats are left out, as holding F11 would otherwise switch back and
                    // forth. The key is still passed on as an event.
                    if (e.type == SDL_KEYDOWN && !w.repeat && e.key.keysym.sym == SDLK_F11) ToggleFullscreen();
                    break;
                case SDL_MOUSEMOTION:
                    w.type = WindowEventType::MouseMove;
                    w.x = e.motion.x;
                    w.y = e.motion.y;
                    // While the pointer is locked the movement shows in these relative values, not
                    // in the position.
                    w.dx = static_cast<float>(e.motion.xrel);
                    w.dy = static_cast<float>(e.motion.yrel);
                    break;
                case SDL_MOUSEBUTTONDOWN:
                case SDL_MOUSEBUTTONUP:
                    if (e.button.which == SDL_TOUCH_MOUSEID) continue;  // touches come as touches
                    w.type = e.type == SDL_MOUSEBUTTONDOWN ? WindowEventType::MouseButtonDown : WindowEventType::MouseButtonUp;
                    w.x = e.button.x;
                    w.y = e.button.y;
                    w.button = ButtonIndex(e.button.button);
                    break;
                case SDL_MOUSEWHEEL:
                    w.type = WindowEventType::MouseWheel;
                    // The precise values keep the fractions that trackpads and fine wheels send.
                    // They are scroll steps, not pixels.
                    w.dx = e.wheel.preciseX;
                    w.dy = e.wheel.preciseY;
                    break;
                case SDL_TEXTINPUT:
                    w.type = WindowEventType::TextInput;
                    w.text = e.text.text;
                    break;
                case SDL_FINGERDOWN:
                case SDL_FINGERMOTION:
                case SDL_FINGERUP:
                    w.type = e.type == SDL_FINGERDOWN   ? WindowEventType::TouchDown
                             : e.type == SDL_FINGERUP ? WindowEventType::TouchUp
                                                      : WindowEventType::TouchMove;
                    w.fingerId = static_cast<std::int64_t>(e.tfinger.fingerId);
                    // SDL gives finger positions and movements as fractions of the window, so 0.5
                    // is the middle, unlike the mouse values above.
                    w.touchX = e.tfinger.x;
                    w.touchY = e.tfinger.y;
                    w.dx = e.tfinger.dx;
                    w.dy = e.tfinger.dy;
                    break;
                default: continue;
            }
            out.push_back(std::move(w));
        }
    }

    void SwapBuffers() override { SDL_GL_SwapWindow(window_); }

    // Size in pixels. When SDL reports zero, the width asked for in Open stands in, so callers do
    // not get 0 from a driver without a real drawable.
    int width() const override {
        int w = 0, h = 0;
        SDL_GL_GetDrawableSize(window_, &w, &h);
        return w > 0 ? w : offscreenWidth_;
    }
    int height() const override {
        int w = 0, h = 0;
        SDL_GL_GetDrawableSize(window_, &w, &h);
        return h > 0 ? h : offscreenHeight_;
    }

    bool fullscreen() const override { return fullscreen_; }
    void SetFullscreen(bool on) override {
        // The flag changes only when SDL accepts the switch, so fullscreen() keeps telling the
        // real state after a failure.
        if (SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) == 0) {
            fullscreen_ = on;
        } else {
            Log::Warning(std::string("Window: could not change full screen: ") + SDL_GetError());
        }
    }

    void SetPointerLocked(bool locked) override {
        // As with full screen, a refused request leaves the old state, but here nothing is logged;
        // callers can check pointerLocked().
        if (SDL_SetRelativeMouseMode(locked ? SDL_TRUE : SDL_FALSE) == 0) pointerLocked_ = locked;
    }
    bool pointerLocked() const override { return pointerLocked_; }

    void StartTextInput() override { SDL_StartTextInput(); }
    void StopTextInput() override { SDL_StopTextInput(); }
    void SetTitle(const std::string& title) override { SDL_SetWindowTitle(window_, title.c_str()); }
    std::string videoDriver() const override {
        const char* d = SDL_GetCurrentVideoDriver();
        return d ? d : "";
    }
    std::string glRenderer() const override {
        // glGetString returns null without a current context, hence the "?" fallbacks.
        const auto* r = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
        const auto* v = reinterpret_cast<const char*>(glGetString(GL_VERSION));
        return std::string(r ? r : "?") + " / " + (v ? v : "?");
    }

private:
    SDL_Window* window_ = nullptr;
    SDL_GLContext context_ = nullptr;
    bool fullscreen_ = false;
    bool pointerLocked_ = false;
    int offscreenWidth_ = 0, offscreenHeight_ = 0;
};

}  // namespace

std::unique_ptr<Window> Window::Create(const WindowConfig& config, std::string* error) {
    auto w = std::make_unique<SdlWindow>();
    // Returning here destroys the half-opened window, whose destructor releases whatever Open had
    // made.
    if (!w->Open(config, error)) return nullptr;
    return w;
}

}  // namespace ew
