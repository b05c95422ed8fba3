// The key scrambles: fixed offsets, clamping, the flip order, and one character per character.
#include <gtest/gtest.h>

#include "persistence/prefs/KeyScramble.h"

namespace {

using KeyScramble::ScrambleString;
using KeyScramble::ScrambleStringFlip;

TEST(KeyScramble, KnownValues) {
    struct Case {
        const char* src;
        const char* flip;
        const char* shift;
    };
    // Flip: even indexes -3 appended, odd indexes -5 prepended; shift: -2 in order.
    const Case cases[] = {
        {"", "", ""},
        {"a", "^", "_"},
        {"abcd", "_]^`", "_`ab"},
        {"Player", "mtgM^b", "Nj_wcp"},
        {"250", "0/-", "03."},
        {"  !#", "    ", "   !"},  // codes below the range become a space
        // one character per code point, whatever its length in bytes
        {"\xC3\xA9" "a\xE9\xBE\x99" "b\xF0\x9F\x90\x89", "]\\~~~", "~_~`~"},
        // one character per maximal ill-formed subsequence: a cut-off character, an overlong NUL,
        // a surrogate
        {"\xE9\xBE" "a", "\\~", "~_"},
        {"\xC0\x80", "~~", "~~"},
        {"\xED\xA0\x80" "c", "^~~~", "~~~a"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ScrambleStringFlip(c.src), c.flip) << c.src;
        EXPECT_EQ(ScrambleString(c.src), c.shift) << c.src;
    }
}

TEST(KeyScramble, EveryCharacterBecomesOnePrintableCharacter) {
    // Two Chinese characters, a control byte, DEL, and a stray continuation byte.
    const std::string src = "\xe9\xbe\x99\xe7\x81\xab\x01\x7f\x80z";
    for (const std::string& out : {ScrambleStringFlip(src), ScrambleString(src)}) {
        EXPECT_EQ(out.size(), 6u);
        for (char ch : out) {
            EXPECT_GE(ch, ' ');
            EXPECT_LE(ch, '~');
        }
    }
    EXPECT_EQ(ScrambleString(src), "~~ }~x");
    EXPECT_EQ(ScrambleStringFlip("Sound"), ScrambleStringFlip("Sound"));
    EXPECT_NE(ScrambleStringFlip("ab"), ScrambleStringFlip("ba"));
}

}  // namespace
