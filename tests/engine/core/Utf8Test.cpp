// The codec's one rule for bad input (each maximal ill-formed subpart is one U+FFFD), its
// validity check, and round trips of every Unicode scalar value.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Utf8.h"

namespace ew {
namespace {

constexpr char32_t R = utf8::kReplacement;

// Each input goes through every entry point of the codec, so they must all agree on where bad
// sequences begin and end. `firstInvalid` is a byte offset, not a character index, and npos marks
// well-formed input.
TEST(Utf8, EachMaximalIllFormedSubpartBecomesOneReplacement) {
    struct Case {
        const char* name;
        std::string input;
        std::u32string decoded;
        std::size_t firstInvalid;
    };
    // A subpart runs as long as the bytes could still begin a valid character. F1 80 80 E1 80 C2
    // is three cut-off characters, hence three replacements. In E0 80 AF the 80 can never follow
    // E0, so each byte stands alone and also gives three. The same holds for surrogates, where ED
    // cannot be followed by A0 or above.
    const Case cases[] = {
        {"well-formed", "a\xC3\xA9\xE9\xBE\x99\xF0\x9F\x90\x89", U"a\u00E9\u9F99\U0001F409", std::string::npos},
        {"cut-off two-byte at the end", "a\xC3", {U'a', R}, 1},
        {"cut-off three-byte before ASCII", "\xE9\xBEx", {R, U'x'}, 0},
        {"cut-off four-byte", "\xF0\x9F\x90", {R}, 0},
        {"cut-off four-byte, then a lead", "\xF1\x80\x80\xE1\x80\xC2", {R, R, R}, 0},
        {"overlong two-byte (C0 C1 never lead)", "\xC0\xAF\xC1\xBF", {R, R, R, R}, 0},
        {"overlong three-byte", "\xE0\x80\xAF", {R, R, R}, 0},
        {"overlong four-byte", "\xF0\x80\x80\xAF", {R, R, R, R}, 0},
        {"high surrogate", "\xED\xA0\x80", {R, R, R}, 0},
        {"low surrogate after text", "ok\xED\xBF\xBF", {U'o', U'k', R, R, R}, 2},
        {"surrogate pair encoded separately", "\xED\xA0\xBD\xED\xB2\xA9", {R, R, R, R, R, R}, 0},
        {"just above U+10FFFF", "\xF4\x90\x80\x80", {R, R, R, R}, 0},
        {"leads F5 to FF", "\xF5\x80\xFE\xFF", {R, R, R, R}, 0},
        {"stray continuation bytes", "a\x80\xBFz", {U'a', R, R, U'z'}, 1},
        {"lead followed by ASCII", "\xC3x\xE9y", {R, U'x', R, U'y'}, 0},
        // the example the Unicode standard gives for this practice
        {"standard's example",
         "\x61\xF1\x80\x80\xE1\x80\xC2\x62\x80\x63\x80\xBF\x64",
         {U'a', R, R, R, U'b', R, U'c', R, R, U'd'},
         1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(utf8::Decode(c.input), c.decoded);
        EXPECT_EQ(utf8::FindInvalid(c.input), c.firstInvalid);
        EXPECT_EQ(utf8::IsValid(c.input), c.firstInvalid == std::string::npos);
        EXPECT_EQ(utf8::Length(c.input), c.decoded.size());
        // Sanitizing must equal decoding and encoding again, and the result must itself be valid.
        std::string clean = utf8::Sanitize(c.input);
        EXPECT_EQ(clean, utf8::Encode(c.decoded));
        EXPECT_TRUE(utf8::IsValid(clean));
        // the steps cover every byte exactly once
        std::size_t bytes = 0;
        for (utf8::Step s : utf8::Steps(c.input)) {
            // A step of length zero would keep a caller that advances by it on the same byte
            // forever.
            EXPECT_GE(s.length, 1u);
            if (!s.valid)
                EXPECT_EQ(s.codePoint, R);
            bytes += s.length;
        }
        EXPECT_EQ(bytes, c.input.size());
    }
}

TEST(Utf8, EveryScalarValueRoundTripsAndOthersEncodeAsReplacement) {
    // Surrogates are skipped because they are not scalar values, which leaves 1,112,064
    // characters. ASSERT stops at the first failure rather than reporting up to a million of them.
    for (char32_t c = 0; c <= 0x10FFFF; ++c) {
        if (!utf8::IsScalarValue(c))
            continue;
        std::string bytes;
        utf8::Append(bytes, c);
        ASSERT_EQ(bytes.size(), c < 0x80      ? 1u
                                : c < 0x800   ? 2u
                                : c < 0x10000 ? 3u
                                              : 4u)
            << std::hex << static_cast<unsigned>(c);
        utf8::Step s = utf8::Next(bytes, 0);
        ASSERT_TRUE(s.valid) << std::hex << static_cast<unsigned>(c);
        ASSERT_EQ(s.codePoint, c);
        ASSERT_EQ(s.length, bytes.size());
    }
    // These are the last and first characters on either side of each change in length, from two
    // bytes up to four, and the highest one, U+10FFFF.
    EXPECT_EQ(utf8::Encode(U"\u07FF\u0800\uFFFF\U00010000\U0010FFFF"),
              "\xDF\xBF\xE0\xA0\x80\xEF\xBF\xBF\xF0\x90\x80\x80\xF4\x8F\xBF\xBF");
    for (char32_t bad : {char32_t{0xD800}, char32_t{0xDFFF}, char32_t{0x110000}, char32_t{0xFFFFFFFF}}) {
        EXPECT_EQ(utf8::Encode(std::u32string(1, bad)), "\xEF\xBF\xBD") << std::hex << static_cast<unsigned>(bad);
    }
    // Built with an explicit count, since a plain literal would end at the zero and compare as
    // empty text.
    EXPECT_EQ(utf8::Encode(std::u32string(1, U'\0')), std::string(1, '\0'));
}

TEST(Utf8, OffsetsCountCharacters) {
    // The literal is split because a `b` straight after \xE9 would be read as another hex digit.
    const std::string text =
        "a\xE9\xBE\x99\xE9"
        "b";  // a, U+9F99, a cut-off character, b
    EXPECT_EQ(utf8::Length(text), 4u);
    // The characters start at bytes 0, 1, 4 and 5. Index 4 is the end of the text at 6, and index
    // 5, past the end, is held there too.
    const std::size_t offsets[] = {0, 1, 4, 5, 6, 6};
    for (std::size_t i = 0; i < std::size(offsets); ++i)
        EXPECT_EQ(utf8::ByteOffset(text, i), offsets[i]) << i;
    EXPECT_EQ(utf8::Sanitize("well-formed \xE9\xBE\x99 stays"), "well-formed \xE9\xBE\x99 stays");
    EXPECT_EQ(utf8::Length(""), 0u);
    EXPECT_EQ(utf8::ByteOffset("", 3), 0u);
}

}  // namespace
}  // namespace ew
