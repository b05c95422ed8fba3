// A small OpenGL 3.3 core renderer for ImGui's draw data, on libepoxy like the rest of the
// engine (the package's prebuilt backend brings its own GL loader, which we do not want next
// to epoxy). Textures are RGBA8, row 0 at texture coordinate v = 0.
#pragma once

#include <cstdint>

struct ImDrawData;

namespace ew::ui::backend {

class Gl3Renderer {
public:
    bool Init();  // needs a current context
    void Shutdown();
    bool ready() const { return program_ != 0; }

    std::uint32_t UploadRgba(int width, int height, const unsigned char* pixels, bool smooth, std::uint32_t reuse = 0);
    void DeleteTexture(std::uint32_t id);

    // Draws into the current framebuffer of this size; returns the number of draw calls.
    int Render(const ImDrawData* data, int width, int height);

private:
    std::uint32_t program_ = 0;
    std::uint32_t vao_ = 0;
    std::uint32_t vbo_ = 0;
    std::uint32_t ebo_ = 0;
    int projLocation_ = -1;
    int texLocation_ = -1;
};

}  // namespace ew::ui::backend
