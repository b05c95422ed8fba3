// Character sets for the interface font.
#include "engine/ui/FontGlyphs.h"

#include <algorithm>

#include "engine/core/Utf8.h"
#include "engine/scene/Scene.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"

namespace ew::ui {

GlyphSet::GlyphSet() {
    for (std::uint32_t c = 0x20; c < 0x7F; ++c)
        set_.insert(c);
    // full-width punctuation and the ideographic comma, full stop and quotes
    Add("，。！？：；、（）《》“”‘’…—·～");
    version_ = 1;
}

bool GlyphSet::Add(std::string_view text) {
    bool grew = false;
    // bytes that are not UTF-8 are no character: U+FFFD joins the set only when a text holds it
    for (utf8::Step s : utf8::Steps(text)) {
        if (!s.valid || s.codePoint < 0x20)
            continue;
        grew = set_.insert(s.codePoint).second || grew;
    }
    if (grew)
        ++version_;
    return grew;
}

std::vector<std::uint32_t> GlyphSet::CodePoints() const {
    std::vector<std::uint32_t> out(set_.begin(), set_.end());
    std::sort(out.begin(), out.end());
    return out;
}

GlyphSet& UiGlyphs() {
    static GlyphSet set;
    return set;
}

void RegisterStringTable(const std::vector<std::string>& strings) {
    for (const std::string& s : strings)
        UiGlyphs().Add(s);
}

void CollectSceneGlyphs(const Scene& scene) {
    GlyphSet& glyphs = UiGlyphs();
    for (const Text* t : scene.FindObjectsOfType<Text>(true))
        glyphs.Add(t->text);
    for (const InputField* f : scene.FindObjectsOfType<InputField>(true)) {
        glyphs.Add(f->text());
        glyphs.Add(f->placeholder);
    }
}

}  // namespace ew::ui
