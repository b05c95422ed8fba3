// The interface's draw pass on Dear ImGui: the frame's drawing commands become primitives of
// ImGui's background draw list, in the CJK font with an atlas of just the characters in use.
//
// ImGui is used as a 2-D rasteriser (shapes, text layout, font atlas); its immediate-mode
// widgets and its input handling are not, since layout and events are the toolkit's own.
#include <imgui/imgui.h>
#include <imgui/imgui_internal.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Utf8.h"
#include "engine/render/Texture.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/DrawList.h"
#include "engine/ui/FontGlyphs.h"
#include "engine/ui/Layout.h"
#include "engine/ui/UiRenderer.h"
#include "engine/ui/private/backend_gl3.h"

namespace ew::ui {
namespace {

// Text below this size uses the small rasterisation, above it the large one, so that glyphs are
// scaled down rather than up.
constexpr float kSmallFontPx = 26;
// Twice the small size. DrawText picks between the two faces.
constexpr float kLargeFontPx = 52;

// An upload made by the toolkit itself. The weak pointer neither keeps the texture alive nor
// mistakes a new texture at the same address for the old one; version tells when the pixels must
// be sent again.
struct CachedTexture {
    std::weak_ptr<Texture2D> texture;
    std::uint32_t id = 0;
    std::uint64_t version = 0;
};

// All state that lives between frames. fontData and ranges are kept here because the ImGui atlas
// holds pointers into them rather than copies, so they have to stay unchanged until the atlas is
// built. small and large belong to the atlas and are replaced at each rebuild.
struct Backend {
    ImGuiContext* context = nullptr;
    backend::Gl3Renderer gl;
    // Set when GL setup fails, so later frames return at once instead of retrying and logging the
    // error again. ShutdownUiRenderer clears it.
    bool failed = false;
    std::string fontPath;
    std::vector<unsigned char> fontData;
    bool fontLoaded = false;
    std::uint64_t glyphVersion = 0;
    ImVector<ImWchar> ranges;
    ImFont* small = nullptr;
    ImFont* large = nullptr;
    std::uint32_t atlasTexture = 0;
    // The raw pointer is just a lookup key and is never dereferenced; the weak pointer in the
    // entry decides whether it still means the same texture.
    std::map<const Texture2D*, CachedTexture> textures;
    TextureResolver resolver;
    UiRenderStats stats;
};

Backend& B() {
    static Backend b;
    return b;
}

ImU32 ToColor(const Vector4& c) {
    return ImGui::ColorConvertFloat4ToU32(ImVec4(std::clamp(c.r, 0.0f, 1.0f), std::clamp(c.g, 0.0f, 1.0f),
                                                 std::clamp(c.b, 0.0f, 1.0f), std::clamp(c.a, 0.0f, 1.0f)));
}

ImVec2 V(const Vector2& v) {
    return ImVec2(v.x, v.y);
}

// Reads the whole file into memory, since BuildAtlas goes back to these bytes at each rebuild. An
// empty file counts as a failure, like a missing one, and leads to the built-in font.
bool LoadFontFile(Backend& b) {
    std::string path = b.fontPath.empty() ? DefaultUiFontPath() : b.fontPath;
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        Log::Warning("UI: font " + path + " not found; Chinese text will not show");
        return false;
    }
    b.fontData.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !b.fontData.empty();
}

// Has to run outside an ImGui frame, because it destroys the fonts that a frame's text would refer
// to. DrawAllCanvases calls it before NewFrame when the glyph set has changed.
void BuildAtlas(Backend& b) {
    ImGuiIO& io = ImGui::GetIO();
    io.Fonts->Clear();
    b.ranges.clear();
    ImFontGlyphRangesBuilder builder;
    for (std::uint32_t cp : UiGlyphs().CodePoints()) {
        if (cp <= 0xFFFF)
            builder.AddChar(static_cast<ImWchar>(cp));  // ImGui's characters are 16-bit
    }
    builder.BuildRanges(&b.ranges);
    b.small = b.large = nullptr;
    if (b.fontLoaded) {
        ImFontConfig cfg;
        // The bytes belong to b.fontData. If the atlas owned them it would free the vector's
        // memory, and both faces share the same bytes.
        cfg.FontDataOwnedByAtlas = false;
        cfg.OversampleH = 1;  // thousands of CJK glyphs: keep the atlas small
        cfg.OversampleV = 1;
        cfg.PixelSnapH = true;
        auto size = static_cast<int>(b.fontData.size());
        b.small = io.Fonts->AddFontFromMemoryTTF(b.fontData.data(), size, kSmallFontPx, &cfg, b.ranges.Data);
        b.large = io.Fonts->AddFontFromMemoryTTF(b.fontData.data(), size, kLargeFontPx, &cfg, b.ranges.Data);
    }
    io.Fonts->TexDesiredWidth = 4096;
    // The order matters: Build runs only when both faces were added. On a failure the atlas is
    // emptied first, so that no half-added face remains, and both sizes then use the default font.
    // fontLoaded stays false until the context is created again.
    if (!b.small || !b.large || !io.Fonts->Build()) {
        if (b.fontLoaded)
            Log::Warning("UI: the interface font could not be built; using the built-in font");
        b.fontLoaded = false;
        io.Fonts->Clear();
        b.small = b.large = io.Fonts->AddFontDefault();
        io.Fonts->Build();
    }
    unsigned char* pixels = nullptr;
    int w = 0, h = 0;
    io.Fonts->GetTexDataAsRGBA32(&pixels, &w, &h);
    // Passing the old name keeps one GL texture across rebuilds; on the first build it is 0 and a
    // new one is made.
    b.atlasTexture = b.gl.UploadRgba(w, h, pixels, true, b.atlasTexture);
    // Must be set before the frame's text is added, since the draw commands copy the atlas id.
    io.Fonts->SetTexID(reinterpret_cast<ImTextureID>(static_cast<std::uintptr_t>(b.atlasTexture)));
    // Frees the pixel copy in main memory now that GL has it; the glyph metrics used for layout
    // remain.
    io.Fonts->ClearTexData();
    b.stats.atlasBuilds++;
    b.stats.glyphs = static_cast<int>(UiGlyphs().size());
    b.stats.cjkFont = b.fontLoaded;
}

// Sets up on the first draw, when a GL context is current. GL comes first, so a failure there
// leaves no ImGui context behind.
bool EnsureContext(Backend& b) {
    if (b.failed)
        return false;
    if (b.context)
        return true;
    if (!b.gl.Init()) {
        b.failed = true;
        Log::Error("UI: cannot draw the interface (no OpenGL 3.3 context)");
        return false;
    }
    IMGUI_CHECKVERSION();
    b.context = ImGui::CreateContext();
    ImGuiIO& io = ImGui::GetIO();
    // Null file names keep ImGui from writing its settings and log files.
    io.IniFilename = nullptr;
    io.LogFilename = nullptr;
    io.BackendRendererName = "emberwild_gl3";
    // Promises that the renderer honours VtxOffset, which Gl3Renderer::Render does with its
    // base-vertex draw. ImGui may then put more than 65536 vertices in one list despite 16-bit
    // indices.
    io.BackendFlags |= ImGuiBackendFlags_RendererHasVtxOffset;
    ImGuiStyle& st = ImGui::GetStyle();
    st.AntiAliasedFill = true;
    st.AntiAliasedLines = true;
    st.CircleTessellationMaxError = 0.5f;
    b.fontLoaded = LoadFontFile(b);
    return true;
}

// Asks the resolver first and falls back to an upload kept in b.textures. A null result means
// there is nothing to draw: no texture, or one without pixels.
ImTextureID TextureFor(Backend& b, const std::shared_ptr<Texture2D>& tex) {
    if (!tex)
        return nullptr;
    if (b.resolver) {
        if (std::uint32_t id = b.resolver(tex))
            return reinterpret_cast<ImTextureID>(static_cast<std::uintptr_t>(id));
    }
    // A missing entry is created here with id 0, which forces the upload below.
    CachedTexture& c = b.textures[tex.get()];
    // The address alone is not enough: a new texture may be allocated where a dead one was.
    // Locking the weak pointer then gives null, and the pixels are uploaded again.
    bool same = c.texture.lock() == tex;
    if (!same || c.version != tex->version || !c.id) {
        if (tex->image.empty())
            return nullptr;
        bool smooth = tex->filterMode == FilterMode::Bilinear;
        // The entry's old name is reused, so new pixels or a new texture at that address do not
        // leave a GL texture behind.
        c.id = b.gl.UploadRgba(tex->width(), tex->height(), tex->image.pixels.data(), smooth, c.id);
        c.texture = tex;
        c.version = tex->version;
    }
    return reinterpret_cast<ImTextureID>(static_cast<std::uintptr_t>(c.id));
}

// Runs after the draw, so a name used by this frame's commands is not deleted before GL has read
// it. Names supplied by the resolver are not in this map and are left alone.
void ReleaseDeadTextures(Backend& b) {
    for (auto it = b.textures.begin(); it != b.textures.end();) {
        if (it->second.texture.expired()) {
            b.gl.DeleteTexture(it->second.id);
            it = b.textures.erase(it);
        } else {
            ++it;
        }
    }
}

// Points into the text of the draw command, so it is valid while that string lives unchanged.
struct TextLine {
    const char* begin;
    const char* end;
};

// Splits at line feeds and, when wrapping, where the next word would cross the width.
std::vector<TextLine> BreakLines(ImFont* font, float size, const std::string& text, float wrapWidth) {
    std::vector<TextLine> lines;
    const char* s = text.data();
    const char* end = s + text.size();
    // The ratio of the wanted size to the rasterised one: 13 px text in the 26 px face is measured
    // at 0.5.
    float scale = size / font->FontSize;
    while (true) {
        const char* lineEnd = std::find(s, end, '\n');
        if (wrapWidth > 0) {
            const char* p = s;
            do {
                const char* cut = font->CalcWordWrapPositionA(scale, p, lineEnd, wrapWidth);
                // Without this a width narrower than one character would leave p where it is and
                // the loop would not end. The cut covers a whole UTF-8 sequence, not one byte.
                if (cut <= p && p < lineEnd)  // not one word fits: cut after the first character
                    cut = p + utf8::Next(std::string_view(p, static_cast<std::size_t>(lineEnd - p)), 0).length;
                lines.push_back({p, cut});
                p = cut;
                // Blanks at a break are dropped, so the next line does not start indented. They
                // belong to neither line.
                while (p < lineEnd && (*p == ' ' || *p == '\t'))
                    ++p;
            } while (p < lineEnd);
            if (s == lineEnd)
                lines.push_back({s, s});
        } else {
            lines.push_back({s, lineEnd});
        }
        // Tested before stepping over the line feed, so s does not pass the end. Without wrapping,
        // "a" followed by a line feed gives "a" and then an empty line.
        if (lineEnd == end)
            break;
        s = lineEnd + 1;
    }
    return lines;
}

void DrawText(Backend& b, ImDrawList* dl, const DrawCommand& c) {
    if (c.fontSize <= 0)
        return;
    // The switch is at 26 * 1.2 = 31.2 px: 30 px text uses the small face slightly enlarged, 32 px
    // text the large one reduced.
    ImFont* font = c.fontSize > kSmallFontPx * 1.2f ? b.large : b.small;
    float size = c.fontSize;
    auto lines = BreakLines(font, size, c.text, c.wrap ? c.rect.width : 0);
    float lh = size * c.lineSpacing;
    float total = lh * static_cast<float>(lines.size());
    // The free height is shared out by the anchor. Two lines of 20 px at spacing 1.2 take 48; in a
    // rect 100 high they start 0, 26 or 52 below the top. Text taller than the rect makes this
    // negative, so middle text spills over both edges.
    float y = c.rect.y + (c.rect.height - total) * AnchorY(c.alignment);
    ImU32 col = ToColor(c.color);

    // an input field keeps its caret in view by sliding the text left
    float shift = 0;
    float caretX = 0, caretY = 0;
    bool hasCaret = c.caret >= 0;
    // The caret counts code points and the lines hold byte pointers. A caret of -1 means none; it
    // is raised to 0 here just to keep the conversion valid, and hasCaret stops its use.
    const char* caretPtr = c.text.data() + utf8::ByteOffset(c.text, static_cast<std::size_t>(std::max(0, c.caret)));
    std::vector<float> xs;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const TextLine& line = lines[i];
        float w = font->CalcTextSizeA(size, FLT_MAX, 0, line.begin, line.end).x;
        float x = c.rect.x + (c.rect.width - w) * AnchorX(c.alignment);
        xs.push_back(x);
        bool last = i + 1 == lines.size();
        // A caret at the end of a line belongs to it unless the next line begins at the same byte,
        // as after a break inside a word; then it shows at the start of the next line. In "ab",
        // line feed, "cd", caret 2 is after the b and caret 3 before the c.
        if (hasCaret && caretPtr >= line.begin &&
            (caretPtr < line.end || (caretPtr == line.end && (last || lines[i + 1].begin > caretPtr)))) {
            caretX = x + font->CalcTextSizeA(size, FLT_MAX, 0, line.begin, caretPtr).x;
            caretY = y + lh * static_cast<float>(i);
        }
    }
    if (c.text.empty() && hasCaret) {
        caretX = c.rect.x + c.rect.width * AnchorX(c.alignment);
        caretY = y;
    }
    // Leaves the caret 2 px inside the right edge: with a rect from 0 to 100 and the caret at 130,
    // shift is -32 and the caret lands on 98. The same shift moves all lines.
    if (hasCaret && caretX > c.rect.x + c.rect.width - 2)
        shift = c.rect.x + c.rect.width - 2 - caretX;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (lines[i].begin == lines[i].end)
            continue;
        // Whole pixels keep the glyphs sharp. The last term centres the glyph height in the line:
        // a 24 px line with 20 px text starts 2 px down.
        ImVec2 at(std::floor(xs[i] + shift), std::floor(y + lh * static_cast<float>(i) + (lh - size) * 0.5f));
        dl->AddText(font, size, at, col, lines[i].begin, lines[i].end);
    }
    if (hasCaret && c.caretVisible) {
        float x = std::floor(caretX + shift) + 0.5f;
        dl->AddLine(ImVec2(x, caretY + lh * 0.1f), ImVec2(x, caretY + lh * 0.9f), col, std::max(1.0f, size * 0.07f));
    }
}

// Turns one command into primitives on dl. Commands run in order, since later shapes cover earlier
// ones and the clip commands act on what follows them.
void Emit(Backend& b, ImDrawList* dl, const DrawCommand& c, bool worldSpace) {
    ImVec2 mn = V(c.rect.min());
    ImVec2 mx = V(c.rect.max());
    switch (c.op) {
        case DrawOp::FillRect:
            dl->AddRectFilled(mn, mx, ToColor(c.color), c.rounding);
            break;
        case DrawOp::StrokeRect:
            dl->AddRect(mn, mx, ToColor(c.color), c.rounding, 0, c.thickness);
            break;
        case DrawOp::FillCircle:
            // The radius comes from the width alone, so the rect is expected to be square.
            dl->AddCircleFilled(V(c.rect.center()), c.rect.width * 0.5f, ToColor(c.color));
            break;
        case DrawOp::Image:
            if (ImTextureID id = TextureFor(b, c.texture))
                dl->AddImage(id, mn, mx, V(c.uv0), V(c.uv1), ToColor(c.color));
            break;
        case DrawOp::Triangles: {
            ImTextureID id = c.texture ? TextureFor(b, c.texture) : nullptr;
            // A textured mesh whose texture gives no id is left out rather than drawn as a plain
            // coloured shape.
            if (c.texture && !id)
                break;
            if (id)
                dl->PushTextureID(id);
            // Untextured triangles sample the white pixel of the font atlas, so they show the
            // plain colour without a texture of their own.
            ImVec2 white = ImGui::GetFontTexUvWhitePixel();
            auto n = static_cast<int>(c.points.size());
            // PrimVtx writes one index and one vertex, hence n of both. Points are taken in threes
            // as separate triangles, and a textured command needs as many uvs as points.
            dl->PrimReserve(n, n);
            for (int i = 0; i < n; ++i) {
                ImVec2 uv = id ? V(c.uvs[static_cast<std::size_t>(i)]) : white;
                dl->PrimVtx(V(c.points[static_cast<std::size_t>(i)]), uv, ToColor(c.color));
            }
            if (id)
                dl->PopTextureID();
            break;
        }
        case DrawOp::Text:
            DrawText(b, dl, c);
            break;
        case DrawOp::PushClip:
            // clipping is in window pixels, which a projected world-space canvas does not have
            if (!worldSpace)
                dl->PushClipRect(mn, mx, true);
            break;
        case DrawOp::PopClip:
            if (!worldSpace)
                dl->PopClipRect();
            break;
    }
}

}  // namespace

const char* DefaultUiFontPath() {
    return "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc";
}

// The path is read when the ImGui context is created, so a later change waits until
// ShutdownUiRenderer and the next draw.
void SetUiFontPath(const std::string& path) {
    B().fontPath = path;
}

void SetTextureResolver(TextureResolver resolver) {
    B().resolver = std::move(resolver);
}

// The counts describe the last frame drawn, except atlasBuilds, which keeps adding up. The
// reference stays valid and its values change with the next draw.
const UiRenderStats& GetUiRenderStats() {
    return B().stats;
}

// The order is fixed: screen, layout, commands, glyphs, atlas, then the ImGui frame. Layout comes
// before collecting because the commands carry the computed rects, and the atlas can be rebuilt
// only before NewFrame.
void DrawAllCanvases(Scene& scene, int width, int height) {
    if (width <= 0 || height <= 0)
        return;
    Backend& b = B();
    CanvasScreen screen = MakeCanvasScreen(scene, width, height);
    SetCanvasScreen(screen);
    RebuildLayout(scene);
    // A scene without an engine is drawn at time 0.
    double time = scene.engine() ? scene.engine()->unscaledTime() : 0;
    DrawFrame frame = CollectDrawFrame(scene, screen, time);

    // every character that will be drawn must be in the atlas before the frame starts
    CollectSceneGlyphs(scene);
    for (const CanvasDraw& cd : frame.canvases) {
        for (const DrawCommand& c : cd.commands) {
            if (c.op == DrawOp::Text)
                UiGlyphs().Add(c.text);
        }
    }
    if (!EnsureContext(b))
        return;
    ImGui::SetCurrentContext(b.context);
    // Rebuilding is costly, so it happens just when the set of characters has changed since the
    // last build.
    if (b.glyphVersion != UiGlyphs().version()) {
        BuildAtlas(b);
        b.glyphVersion = UiGlyphs().version();
    }

    ImGuiIO& io = ImGui::GetIO();
    io.DisplaySize = ImVec2(static_cast<float>(width), static_cast<float>(height));
    // NewFrame wants a time step. A fixed one will do, as ImGui's own widgets and input are not
    // used.
    io.DeltaTime = 1.0f / 60.0f;
    ImGui::NewFrame();
    ImDrawList* dl = ImGui::GetBackgroundDrawList();
    int commands = 0;
    for (const CanvasDraw& cd : frame.canvases) {
        // Marks where this canvas begins in the shared buffer, so that the projection below leaves
        // the vertices of earlier canvases alone.
        int firstVertex = dl->VtxBuffer.Size;
        for (const DrawCommand& c : cd.commands)
            Emit(b, dl, c, cd.worldSpace);
        commands += static_cast<int>(cd.commands.size());
        if (cd.worldSpace) {
            // the canvas was drawn flat in its own units; carry every vertex through the camera
            for (int i = firstVertex; i < dl->VtxBuffer.Size; ++i) {
                // The flat drawing is y-down and canvas space is y-up, so y is negated before the
                // camera mapping. The vertex is overwritten in place, while its colour and texture
                // coordinates stay.
                ImDrawVert& v = dl->VtxBuffer[i];
                Vector2 pixel;
                if (!cd.canvas->CanvasToScreen(Vector2(v.pos.x, -v.pos.y), screen, pixel))
                    pixel = {-1e6f, -1e6f};
                v.pos = V(pixel);
            }
        }
    }
    // Taken after the last Emit and before ImGui::Render; counts the background list, where all
    // canvases are drawn.
    b.stats.vertices = dl->VtxBuffer.Size;
    b.stats.commands = commands;
    ImGui::Render();
    b.stats.drawCalls = b.gl.Render(ImGui::GetDrawData(), width, height);
    ReleaseDeadTextures(b);
}

// Frees the GL textures and objects as well as the ImGui context, and may be called when nothing
// was ever drawn. The font path and the resolver are kept, so a later draw can start over with the
// same settings.
void ShutdownUiRenderer() {
    Backend& b = B();
    for (auto& [ptr, c] : b.textures)
        b.gl.DeleteTexture(c.id);
    b.textures.clear();
    b.gl.DeleteTexture(b.atlasTexture);
    b.atlasTexture = 0;
    if (b.context) {
        // The atlas and its fonts go with the context. The font bytes stay in b.fontData, which
        // owns them.
        ImGui::DestroyContext(b.context);
        b.context = nullptr;
    }
    b.gl.Shutdown();
    // Forgets the version of the destroyed atlas, so it is not taken for the current one when a
    // new context is made.
    b.glyphVersion = 0;
    b.failed = false;
}

}  // namespace ew::ui
