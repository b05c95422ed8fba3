// What a companion answers: the keyword cascade of English replies, tested in order so that the
// first matching row wins, and the tables of Chinese gestures used when no row matches.
#pragma once

#include <optional>
#include <span>
#include <string_view>

namespace ew::chat {

namespace PonyReplies {
std::span<const std::string_view> PositiveReplies();
std::span<const std::string_view> NegativeReplies();
std::span<const std::string_view> RandomReplies();
}  // namespace PonyReplies

// The five-word line of row 2 and the built-in words of rows 3 and 26.
inline constexpr std::string_view kSongLine = "the sky is burning tonight";
std::span<const std::string_view> ShameWords();
std::span<const std::string_view> SwearWords();

// The reply of the first row that matches the lower-cased line, if any (rows numbered from 1).
struct KeywordMatch {
    int row;
    std::string_view reply;
};
std::optional<KeywordMatch> KeywordReply(std::string_view lowerLine);

// The whole choice for one line, drawing from the engine's random generator exactly as the
// companion does: a provisional gesture first, then the cascade, then, for a question nobody
// answered, a 70 % chance of a positive gesture.
std::string_view PickReply(std::string_view line);

}  // namespace ew::chat
