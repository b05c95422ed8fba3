// The word filter for names the player gives a companion, and the clean-up every line the player
// types goes through before it is shown, stored or saved.
//
// The list is one entry a line. Empty lines, a trailing line feed and the carriage return of a
// file saved with CR LF are ignored: an empty entry would be a substring of every name and make
// every name fail.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace ew::chat {

class WordFilter {
public:
    WordFilter() = default;
    explicit WordFilter(std::string_view listText) { Load(listText); }

    // Replaces the list with the entries of `listText`, in order.
    void Load(std::string_view listText);
    const std::vector<std::string>& entries() const { return entries_; }

    // True when no entry occurs in the lower-cased message.
    bool IsClean(std::string_view message) const;

    // The game's own list.
    static std::string_view BuiltInList();

private:
    std::vector<std::string> entries_;
};

// ASCII letters lower- or upper-cased, everything else (Chinese included) left as it is.
std::string ToLowerAscii(std::string_view text);
std::string ToUpperAscii(std::string_view text);

// Outside input made safe: invalid UTF-8 and control characters dropped, at most `maxChars`
// characters kept.
std::string CleanInput(std::string_view text, std::size_t maxChars);

inline constexpr std::size_t kMaxLineChars = 200;  // a chat line
inline constexpr std::size_t kMaxNameChars = 24;   // a companion's name

}  // namespace ew::chat
