// The two key scrambles: ScrambleStringFlip hides preference key names and guards integers in
// the secure preference family; ScrambleString is the simple shift. They live here, below the
// game shell, because the preference facade needs them; MoxUtility forwards to them.
//
// Both work on characters, as engine/core/Utf8.h decodes them (code points; each maximal
// ill-formed subsequence is one U+FFFD, so it scrambles to one '~'), and always produce printable
// ASCII, one character per input character:
//   - every code is moved by a fixed offset and then clamped into [kLowest, kHighest], the
//     printable ASCII range from space to tilde (codes below become a space, codes above a '~');
//   - ScrambleString moves every character down by kShiftOffset and keeps the order;
//   - ScrambleStringFlip moves characters at even indexes down by kFlipEvenOffset and at odd
//     indexes down by kFlipOddOffset, and builds the result by putting each odd-index character
//     in front of the result so far and each even-index character behind it.
// The offsets are part of the stored data: changing them makes every secure value unreadable.
#pragma once

#include <string>
#include <string_view>

namespace KeyScramble {

inline constexpr char32_t kLowest = 0x20;   // ' '
inline constexpr char32_t kHighest = 0x7E;  // '~'
inline constexpr int kShiftOffset = 2;
inline constexpr int kFlipEvenOffset = 3;
inline constexpr int kFlipOddOffset = 5;

std::string ScrambleString(std::string_view src);
std::string ScrambleStringFlip(std::string_view src);

}  // namespace KeyScramble
