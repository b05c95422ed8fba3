// UTF-8 helpers for text fields and font glyph sets. Text in the toolkit is UTF-8; lengths that
// a player sees (character limits, caret positions) count code points, not bytes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace ew::ui::utf8 {

// Code points of `text`; malformed bytes are skipped.
std::vector<std::uint32_t> Decode(std::string_view text);
void Append(std::string& out, std::uint32_t codePoint);
std::string Encode(const std::vector<std::uint32_t>& codePoints);
std::size_t Length(std::string_view text);
// Byte offset of code point `index` (the end when index is past it).
std::size_t ByteOffset(std::string_view text, std::size_t index);
// Well-formed UTF-8 made from `text`: malformed sequences, overlong forms and surrogates dropped.
std::string Sanitize(std::string_view text);

}  // namespace ew::ui::utf8
