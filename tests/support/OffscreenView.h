// A window and renderer under SDL's offscreen driver (EGL with Mesa's software renderer) for the
// tests that look at what the game draws, and a way to count the pixels of a picture that pass a
// test. The interface draws render textures (block and dragon pictures) through the renderer's
// ids, so the view installs that resolver while it is open.
#pragma once

#include <stdlib.h>

#include <memory>
#include <string>

#include "engine/render/Image.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"
#include "engine/render/Window.h"
#include "engine/ui/UiRenderer.h"

namespace ew::test {

class OffscreenView {
public:
    // False (with the reason in error()) when there is no OpenGL under the offscreen driver.
    bool Open(int width, int height) {
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        width_ = width;
        height_ = height;
        WindowConfig config;
        config.width = width;
        config.height = height;
        config.vsync = false;
        window_ = Window::Create(config, &error_);
        if (window_) renderer_ = Renderer::Create(&error_);
        if (!renderer_) return false;
        Renderer* drawing = renderer_.get();
        ui::SetTextureResolver([drawing](const std::shared_ptr<Texture2D>& t) { return drawing->NativeTextureId(t); });
        return true;
    }
    ~OffscreenView() {
        if (!renderer_) return;
        ui::SetTextureResolver(nullptr);
        ui::ShutdownUiRenderer();
        renderer_.reset();
        window_.reset();
    }

    Renderer* renderer() const { return renderer_.get(); }
    const std::string& error() const { return error_; }
    int width() const { return width_; }
    int height() const { return height_; }

private:
    std::unique_ptr<Window> window_;
    std::unique_ptr<Renderer> renderer_;
    std::string error_ = "not opened";
    int width_ = 0;
    int height_ = 0;
};

// The pixels in a box of `img` (fractions of the picture, from the top left) for which `test`
// holds.
template <class F>
int CountPixels(const Image& img, float x0, float y0, float x1, float y1, F test) {
    int n = 0;
    for (int y = static_cast<int>(y0 * img.height); y < static_cast<int>(y1 * img.height); ++y)
        for (int x = static_cast<int>(x0 * img.width); x < static_cast<int>(x1 * img.width); ++x)
            n += test(img.Color(x, y)) ? 1 : 0;
    return n;
}

}  // namespace ew::test
