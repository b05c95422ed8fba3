// UTF-8 helpers for the text utilities.
#include "shell/utility/private/Utf8.h"

namespace shell_detail {

// Clears out first, then appends one code point per sequence. On failure out keeps what was
// decoded before the bad sequence, and badAt, if given, gets the offset of its lead byte, also
// when a later byte is the wrong one.
bool DecodeUtf8(std::string_view s, std::u32string& out, std::size_t* badAt) {
    out.clear();
    std::size_t i = 0;
    while (i < s.size()) {
        auto b = static_cast<unsigned char>(s[i]);
        int extra;
        char32_t cp;
        char32_t min;
        // The lead byte tells how many bytes follow, and min is the smallest value that needs this
        // length. A stray continuation byte such as 0x80 matches no pattern and is refused.
        if (b < 0x80) { extra = 0; cp = b; min = 0; }
        else if ((b & 0xE0) == 0xC0) { extra = 1; cp = b & 0x1F; min = 0x80; }
        else if ((b & 0xF0) == 0xE0) { extra = 2; cp = b & 0x0F; min = 0x800; }
        else if ((b & 0xF8) == 0xF0) { extra = 3; cp = b & 0x07; min = 0x10000; }
        else {
            if (badAt) *badAt = i;
            return false;
        }
        if (i + static_cast<std::size_t>(extra) >= s.size()) {  // truncated sequence
            if (badAt) *badAt = i;
            return false;
        }
        for (int k = 1; k <= extra; ++k) {
            auto c = static_cast<unsigned char>(s[i + static_cast<std::size_t>(k)]);
            if ((c & 0xC0) != 0x80) {
                if (badAt) *badAt = i;
                return false;
            }
            // Each following byte adds six bits: E4 B8 AD goes 0x4, 0x138, 0x4E2D.
            cp = (cp << 6) | (c & 0x3F);
        }
        // Refuses overlong forms (C0 80 would give 0, below 0x80), values past the Unicode range
        // and the surrogates.
        if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
            if (badAt) *badAt = i;
            return false;
        }
        out.push_back(cp);
        i += static_cast<std::size_t>(extra) + 1;
    }
    return true;
}

std::u32string DecodeUtf8Lenient(std::string_view s) {
    std::u32string out;
    std::u32string piece;
    std::size_t start = 0;
    while (start < s.size()) {
        std::size_t bad = 0;
        // Decodes the whole remainder at once; only a malformed sequence leads to the replacement
        // steps below.
        if (DecodeUtf8(s.substr(start), piece, &bad)) {
            out += piece;
            break;
        }
        // The bytes before bad have just been decoded without error, so the result needs no check.
        DecodeUtf8(s.substr(start, bad), piece);
        out += piece;
        out.push_back(0xFFFD);
        // Skips a single byte, so decoding can pick up again inside a broken sequence. A text that
        // ends in E4 B8 therefore yields two U+FFFD.
        start += bad + 1;
    }
    return out;
}

std::string EncodeUtf8(std::u32string_view s) {
    std::string out;
    // A lower bound, one byte for each character; longer ones make the string grow.
    out.reserve(s.size());
    for (char32_t c : s) {
        if (c < 0x80) {
            out.push_back(static_cast<char>(c));
        } else if (c < 0x800) {
            out.push_back(static_cast<char>(0xC0 | (c >> 6)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        } else if (c < 0x10000) {
            // U+4E2D becomes E4 B8 AD: the top 4 bits, then 6 and 6.
            out.push_back(static_cast<char>(0xE0 | (c >> 12)));
            out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        } else {
            out.push_back(static_cast<char>(0xF0 | (c >> 18)));
            out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        }
    }
    return out;
}

bool IsWhiteSpace(char32_t c) {
    return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0x85 || c == 0xA0 || c == 0x1680 ||
           (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F || c == 0x3000;
}

}  // namespace shell_detail
