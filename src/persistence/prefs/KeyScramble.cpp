// Key scrambles; the rules and offsets are in KeyScramble.h.
#include "persistence/prefs/KeyScramble.h"

#include <cstdint>
#include <deque>

#include "engine/core/Utf8.h"

namespace KeyScramble {
namespace {

// Turns text into printable bytes by shifting and clamping each decoded character; both public
// functions differ only in offsets and in where they place the result.
char Shift(char32_t code, int offset) {
    // Signed arithmetic lets a code below the offset go negative and clamp to a space instead of
    // wrapping to a huge value.
    std::int64_t v = static_cast<std::int64_t>(code) - offset;
    if (v < static_cast<std::int64_t>(kLowest)) v = kLowest;
    if (v > static_cast<std::int64_t>(kHighest)) v = kHighest;
    return static_cast<char>(v);
}

}  // namespace

std::string ScrambleString(std::string_view src) {
    std::string out;
    for (char32_t c : ew::utf8::Decode(src)) out.push_back(Shift(c, kShiftOffset));
    return out;
}

std::string ScrambleStringFlip(std::string_view src) {
    std::deque<char> result;
    std::size_t index = 0;
    for (char32_t c : ew::utf8::Decode(src)) {
        // "123" grows as ".", then "-.", then "-.0".
        if (index % 2 == 1) result.push_front(Shift(c, kFlipOddOffset));
        else result.push_back(Shift(c, kFlipEvenOffset));
        ++index;
    }
    return std::string(result.begin(), result.end());
}

}  // namespace KeyScramble
