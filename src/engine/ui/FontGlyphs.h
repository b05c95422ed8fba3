// The characters the interface font must hold. The CJK font is large, so the font atlas holds
// only the characters the game actually shows: every label in the scene (shown or not), every
// string table registered by the game (replies, captions), and whatever text is drawn. The
// drawing backend rebuilds its atlas when the set grows.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

namespace ew {
class Scene;
}

namespace ew::ui {

class GlyphSet {
public:
    // Starts with printable ASCII and the common Chinese punctuation.
    GlyphSet();
    // True when `utf8` brought characters the set did not have.
    bool Add(std::string_view utf8);
    bool Contains(std::uint32_t codePoint) const { return set_.count(codePoint) != 0; }
    std::vector<std::uint32_t> CodePoints() const;  // ascending
    std::size_t size() const { return set_.size(); }
    // Grows by one every time characters are added.
    std::uint64_t version() const { return version_; }

private:
    std::unordered_set<std::uint32_t> set_;
    std::uint64_t version_ = 1;
};

// The process's set, used by the drawing backend.
GlyphSet& UiGlyphs();
// Texts the game will show later (reply tables, captions chosen at run time).
void RegisterStringTable(const std::vector<std::string>& strings);
// Adds the texts of every label and input field of the scene, shown or not.
void CollectSceneGlyphs(const Scene& scene);

}  // namespace ew::ui
