// UTF-8 decoding that never trusts its input: text arrives from the keyboard, the window system
// and stored names.
#include "engine/ui/Utf8.h"

namespace ew::ui::utf8 {
namespace {

// Decodes one code point at `i`; advances `i` past it (or past one bad byte) and returns false
// for a malformed sequence.
bool Next(std::string_view s, std::size_t& i, std::uint32_t& cp) {
    // i must be below s.size(); the loops in Decode, Length and ByteOffset test this before each
    // call.
    auto b0 = static_cast<unsigned char>(s[i]);
    if (b0 < 0x80) {
        cp = b0;
        ++i;
        return true;
    }
    int extra = 0;
    // The smallest value that needs this many bytes. A lower result is an overlong form, such as
    // C0 80 for 0.
    std::uint32_t minimum = 0;
    if ((b0 & 0xE0) == 0xC0) {
        extra = 1;
        cp = b0 & 0x1F;
        minimum = 0x80;
    } else if ((b0 & 0xF0) == 0xE0) {
        extra = 2;
        cp = b0 & 0x0F;
        minimum = 0x800;
    } else if ((b0 & 0xF8) == 0xF0) {
        extra = 3;
        cp = b0 & 0x07;
        minimum = 0x10000;
    } else {
        ++i;
        return false;
    }
    // i + extra is the index of the last byte needed, so a sequence cut off by the end of the text
    // fails before anything is read past it.
    if (i + static_cast<std::size_t>(extra) >= s.size()) {
        ++i;
        return false;
    }
    for (int k = 1; k <= extra; ++k) {
        auto b = static_cast<unsigned char>(s[i + k]);
        if ((b & 0xC0) != 0x80) {
            // Skips just the lead byte, so that in E4 41 42 the two ASCII letters are still
            // decoded.
            ++i;
            return false;
        }
        // A continuation byte adds six bits: E4 B8 AD gives 0x4, then 0x138, then 0x4E2D.
        cp = (cp << 6) | (b & 0x3F);
    }
    if (cp < minimum || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
        ++i;
        return false;
    }
    i += static_cast<std::size_t>(extra) + 1;
    return true;
}

}  // namespace

std::vector<std::uint32_t> Decode(std::string_view text) {
    std::vector<std::uint32_t> out;
    // A code point takes at least one byte, so the byte count is an upper bound.
    out.reserve(text.size());
    std::size_t i = 0;
    std::uint32_t cp = 0;
    while (i < text.size()) {
        if (Next(text, i, cp))
            out.push_back(cp);
    }
    return out;
}

// Picks the shortest form by value: 0x4E2D becomes E4 B8 AD.
void Append(std::string& out, std::uint32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

std::string Encode(const std::vector<std::uint32_t>& codePoints) {
    std::string out;
    out.reserve(codePoints.size());
    for (std::uint32_t cp : codePoints)
        Append(out, cp);
    return out;
}

// Counts what Decode would return, without building the vector.
std::size_t Length(std::string_view text) {
    std::size_t n = 0;
    std::size_t i = 0;
    std::uint32_t cp = 0;
    while (i < text.size()) {
        if (Next(text, i, cp))
            ++n;
    }
    return n;
}

// Counts well-formed code points, so index matches a position in Decode's result. For 'a', 0x4E2D,
// 'b' the index 2 gives byte 4.
std::size_t ByteOffset(std::string_view text, std::size_t index) {
    std::size_t i = 0;
    std::size_t n = 0;
    std::uint32_t cp = 0;
    while (i < text.size() && n < index) {
        if (Next(text, i, cp))
            ++n;
    }
    return i;
}

std::string Sanitize(std::string_view text) {
    return Encode(Decode(text));
}

}  // namespace ew::ui::utf8
