// The interface's draw pass. The renderer's overlay pass calls DrawAllCanvases after the 3-D
// pass, with the window's OpenGL context current:
//
//     renderer->SetOverlayPass([&](int w, int h) { ui::DrawAllCanvases(engine.scene(), w, h); });
//     ui::SetTextureResolver([&](const auto& t) { return renderer->NativeTextureId(t); });
//
// Widgets are drawn with Dear ImGui's draw lists at the rects the toolkit computed (ImGui's
// own widgets are not used), in the Chinese font of fonts-wqy-microhei.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace ew {
class Scene;
class Texture2D;
}  // namespace ew

namespace ew::ui {

struct CanvasScreen;

// The window and the scene's main camera as the canvases see them this frame.
CanvasScreen MakeCanvasScreen(const Scene& scene, int width, int height);

// Lays out and draws every canvas of the scene into the current framebuffer.
void DrawAllCanvases(Scene& scene, int width, int height);

// How textures of the scene become OpenGL texture names (the renderer's NativeTextureId).
// Without one, or when it answers 0, the toolkit uploads the texture's pixels itself.
using TextureResolver = std::function<std::uint32_t(const std::shared_ptr<Texture2D>&)>;
void SetTextureResolver(TextureResolver resolver);

// Releases the toolkit's OpenGL objects; call with the context still current.
void ShutdownUiRenderer();

// The font file; set before the first draw to use another (empty: the default).
void SetUiFontPath(const std::string& path);
const char* DefaultUiFontPath();

struct UiRenderStats {
    int drawCalls = 0;
    int vertices = 0;
    int commands = 0;
    int atlasBuilds = 0;
    int glyphs = 0;
    bool cjkFont = false;  // the CJK font loaded (false: the built-in ASCII font)
};
const UiRenderStats& GetUiRenderStats();

}  // namespace ew::ui
