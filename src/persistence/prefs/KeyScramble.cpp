// Key scrambles; the rules and offsets are in KeyScramble.h.
#include "persistence/prefs/KeyScramble.h"

#include <cstdint>
#include <deque>
#include <vector>

namespace KeyScramble {
namespace {

// Decodes UTF-8 leniently: a malformed or truncated sequence yields its first byte as one code.
std::vector<char32_t> Decode(std::string_view s) {
    std::vector<char32_t> out;
    out.reserve(s.size());
    std::size_t i = 0;
    while (i < s.size()) {
        auto b = static_cast<unsigned char>(s[i]);
        int extra = b < 0x80 ? 0 : (b >> 5) == 0x6 ? 1 : (b >> 4) == 0xE ? 2 : (b >> 3) == 0x1E ? 3 : -1;
        char32_t cp = extra == 0 ? b : extra == 1 ? (b & 0x1F) : extra == 2 ? (b & 0x0F) : (b & 0x07);
        bool ok = extra >= 0 && i + static_cast<std::size_t>(extra) < s.size();
        for (int k = 1; ok && k <= extra; ++k) {
            auto c = static_cast<unsigned char>(s[i + static_cast<std::size_t>(k)]);
            if ((c & 0xC0) != 0x80) ok = false;
            else cp = (cp << 6) | (c & 0x3F);
        }
        if (!ok) {
            out.push_back(b);
            ++i;
        } else {
            out.push_back(cp);
            i += static_cast<std::size_t>(extra) + 1;
        }
    }
    return out;
}

char Shift(char32_t code, int offset) {
    std::int64_t v = static_cast<std::int64_t>(code) - offset;
    if (v < static_cast<std::int64_t>(kLowest)) v = kLowest;
    if (v > static_cast<std::int64_t>(kHighest)) v = kHighest;
    return static_cast<char>(v);
}

}  // namespace

std::string ScrambleString(std::string_view src) {
    std::string out;
    for (char32_t c : Decode(src)) out.push_back(Shift(c, kShiftOffset));
    return out;
}

std::string ScrambleStringFlip(std::string_view src) {
    std::deque<char> result;
    std::size_t index = 0;
    for (char32_t c : Decode(src)) {
        if (index % 2 == 1) result.push_front(Shift(c, kFlipOddOffset));
        else result.push_back(Shift(c, kFlipEvenOffset));
        ++index;
    }
    return std::string(result.begin(), result.end());
}

}  // namespace KeyScramble
