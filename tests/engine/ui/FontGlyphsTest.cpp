// The glyph set holds the characters texts show: bytes that are not UTF-8 add no glyph, so the
// atlas (and the font's fallback glyph) stays the same whatever bad text passes through.
#include <gtest/gtest.h>

#include "engine/ui/FontGlyphs.h"

namespace ew::ui {
namespace {

TEST(GlyphSet, BadBytesAddNoGlyphButAReplacementCharacterDoes) {
    GlyphSet set;
    std::uint64_t version = set.version();
    EXPECT_TRUE(set.Add("\xE9\xBE\x99\xE9\xBE"));  // U+9F99, then a cut-off character
    EXPECT_TRUE(set.Contains(U'\u9F99'));
    EXPECT_FALSE(set.Contains(U'\uFFFD'));
    EXPECT_EQ(set.version(), version + 1);
    EXPECT_FALSE(set.Add("\x80\xC0\xAF\xED\xA0\x80\x01"));  // stray, overlong, surrogate, control
    EXPECT_EQ(set.version(), version + 1);
    EXPECT_TRUE(set.Add("\xEF\xBF\xBD"));  // a real U+FFFD is a character to show
    EXPECT_TRUE(set.Contains(U'\uFFFD'));
}

}  // namespace
}  // namespace ew::ui
