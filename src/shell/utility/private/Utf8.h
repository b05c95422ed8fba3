// UTF-8 to code points and back, for the text helpers that count characters rather than bytes
// (Chinese names and texts must never be cut inside a character).
#pragma once

#include <string>
#include <string_view>

namespace shell_detail {

// Strict decoding; returns false at the first malformed sequence (its byte offset in *badAt).
bool DecodeUtf8(std::string_view s, std::u32string& out, std::size_t* badAt = nullptr);
// Lenient decoding: a malformed byte becomes U+FFFD.
std::u32string DecodeUtf8Lenient(std::string_view s);
std::string EncodeUtf8(std::u32string_view s);
// The Unicode White_Space characters.
bool IsWhiteSpace(char32_t c);

}  // namespace shell_detail
