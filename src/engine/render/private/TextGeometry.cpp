#include "engine/render/private/TextGeometry.h"

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wconversion"
#include <stb/stb_easy_font.h>
// every function static: the interface toolkit's font code may link its own copy
#define STBTT_STATIC
#define STB_TRUETYPE_IMPLEMENTATION
#include <stb/stb_truetype.h>
#pragma GCC diagnostic pop

#include <algorithm>
#include <cstring>
#include <fstream>
#include <iterator>
#include <unordered_map>

#include "engine/core/Utf8.h"

namespace ew {
namespace {

// The font's own units: lines 12 apart, y growing downwards.
constexpr float kLineHeight = 12;
// Characters outside ASCII come from the CJK outline font, rasterised at this many pixels per
// line and turned into one quad per run of covered pixels, each pixel half a font unit: the
// glyphs stay blocky like the stroke font's, at a resolution that keeps Chinese legible.
constexpr float kOutlinePixels = 22;
constexpr float kUnitsPerPixel = 0.5f;
constexpr const char* kOutlineFontPath = "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc";

struct Rect {
    float x0, y0, x1, y1;  // font units, y down, relative to the pen at the line's top
};

struct OutlineGlyph {
    bool present = false;
    float advance = 0;
    std::vector<Rect> rects;
};

// The outline font and the glyphs made from it so far. A cache of an asset read from disk on
// first use, shared by every renderer of the process like the font file itself.
class OutlineFont {
public:
    static OutlineFont& Get() {
        static OutlineFont font;
        return font;
    }

    const OutlineGlyph& Glyph(char32_t c) {
        auto it = glyphs_.find(c);
        if (it != glyphs_.end())
            return it->second;
        return glyphs_.emplace(c, Make(c)).first->second;
    }

private:
    OutlineFont() {
        std::ifstream in(kOutlineFontPath, std::ios::binary);
        if (!in)
            return;
        data_.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        int offset = stbtt_GetFontOffsetForIndex(data_.data(), 0);
        if (offset < 0 || !stbtt_InitFont(&info_, data_.data(), offset))
            return;
        scale_ = stbtt_ScaleForPixelHeight(&info_, kOutlinePixels);
        int ascent = 0, descent = 0, gap = 0;
        stbtt_GetFontVMetrics(&info_, &ascent, &descent, &gap);
        // the line box of kOutlinePixels sits where the stroke font's line does, a little higher
        // so that the ideographs' tops line up with the capitals'
        baseline_ = static_cast<float>(ascent) * scale_ * kUnitsPerPixel - 1.5f;
        loaded_ = true;
    }

    OutlineGlyph Make(char32_t c) {
        OutlineGlyph g;
        if (!loaded_)
            return g;
        int index = stbtt_FindGlyphIndex(&info_, static_cast<int>(c));
        if (index == 0)
            return g;
        g.present = true;
        int advance = 0, bearing = 0;
        stbtt_GetGlyphHMetrics(&info_, index, &advance, &bearing);
        g.advance = static_cast<float>(advance) * scale_ * kUnitsPerPixel;
        int w = 0, h = 0, xoff = 0, yoff = 0;
        unsigned char* bitmap = stbtt_GetGlyphBitmap(&info_, scale_, scale_, index, &w, &h, &xoff, &yoff);
        if (!bitmap)
            return g;
        // runs of covered pixels per row; a run that repeats the one below-left grows it downwards
        std::vector<std::size_t> open;  // rects that end at the row above, by start column
        for (int y = 0; y < h; ++y) {
            std::vector<std::size_t> nowOpen;
            int x = 0;
            while (x < w) {
                if (bitmap[y * w + x] < 110) {
                    ++x;
                    continue;
                }
                int start = x;
                while (x < w && bitmap[y * w + x] >= 110)
                    ++x;
                float x0 = static_cast<float>(start + xoff) * kUnitsPerPixel,
                      x1 = static_cast<float>(x + xoff) * kUnitsPerPixel;
                float y0 = baseline_ + static_cast<float>(y + yoff) * kUnitsPerPixel;
                bool grown = false;
                for (std::size_t r : open) {
                    Rect& rect = g.rects[r];
                    if (rect.x0 == x0 && rect.x1 == x1) {
                        rect.y1 = y0 + kUnitsPerPixel;
                        nowOpen.push_back(r);
                        grown = true;
                        break;
                    }
                }
                if (!grown) {
                    g.rects.push_back({x0, y0, x1, y0 + kUnitsPerPixel});
                    nowOpen.push_back(g.rects.size() - 1);
                }
            }
            open = std::move(nowOpen);
        }
        stbtt_FreeBitmap(bitmap, nullptr);
        return g;
    }

    std::vector<unsigned char> data_;
    stbtt_fontinfo info_{};
    float scale_ = 1;
    float baseline_ = 0;
    bool loaded_ = false;
    std::unordered_map<char32_t, OutlineGlyph> glyphs_;
};

bool InStrokeFont(char32_t c) {
    return c >= 0x20 && c < 0x7F;
}

// One line laid out: quads in font units (y down) with the pen starting at (0, top).
float LayLine(const std::u32string& line, float top, std::vector<Vector3>* out) {
    float x = 0;
    std::string ascii;
    std::vector<char> buffer;
    auto flush = [&] {
        if (ascii.empty())
            return;
        if (out) {
            buffer.assign(std::max<std::size_t>(ascii.size() * 270 * 4, 4096), 0);
            int quads =
                stb_easy_font_print(x, top, ascii.data(), nullptr, buffer.data(), static_cast<int>(buffer.size()));
            for (int q = 0; q < quads * 4; ++q) {
                float v[3];
                std::memcpy(v, buffer.data() + static_cast<std::size_t>(q) * 16, sizeof v);
                out->emplace_back(v[0], v[1], 0.0f);
            }
        }
        x += static_cast<float>(stb_easy_font_width(ascii.data()));
        ascii.clear();
    };
    for (char32_t c : line) {
        if (InStrokeFont(c)) {
            ascii += static_cast<char>(c);
            continue;
        }
        const OutlineGlyph& g = OutlineFont::Get().Glyph(c);
        if (!g.present) {
            ascii += '?';  // neither font has it
            continue;
        }
        flush();
        if (out) {
            for (const Rect& r : g.rects) {
                out->emplace_back(x + r.x0, top + r.y0, 0.0f);
                out->emplace_back(x + r.x1, top + r.y0, 0.0f);
                out->emplace_back(x + r.x1, top + r.y1, 0.0f);
                out->emplace_back(x + r.x0, top + r.y1, 0.0f);
            }
        }
        x += g.advance;
    }
    flush();
    return x;
}

}  // namespace

std::vector<Vector3> BuildTextQuads(const std::string& text, float characterSize, TextAnchor anchor) {
    std::vector<Vector3> out;
    if (text.empty())
        return out;
    std::vector<std::u32string> lines(1);
    for (char32_t c : utf8::Decode(text)) {
        if (c == U'\n') {
            lines.emplace_back();
        } else {
            lines.back() += c;
        }
    }
    float w = 0;
    for (const std::u32string& line : lines)
        w = std::max(w, LayLine(line, 0, nullptr));
    // as the stroke font measures it: a last line without characters adds no height
    float h = kLineHeight * static_cast<float>(lines.size() - (lines.back().empty() ? 1 : 0));
    std::vector<Vector3> quads;
    for (std::size_t i = 0; i < lines.size(); ++i)
        LayLine(lines[i], kLineHeight * static_cast<float>(i), &quads);
    int column = static_cast<int>(anchor) % 3;
    int row = static_cast<int>(anchor) / 3;
    float ox = column == 0 ? 0 : column == 1 ? -w * 0.5f : -w;
    float oy = row == 0 ? 0 : row == 1 ? -h * 0.5f : -h;
    float scale = characterSize / kLineHeight;
    out.reserve(quads.size());
    for (const Vector3& v : quads)
        out.emplace_back((v.x + ox) * scale, -(v.y + oy) * scale, 0.0f);
    return out;
}

}  // namespace ew
