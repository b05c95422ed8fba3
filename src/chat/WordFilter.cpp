// The name filter and the input clean-up.
#include "chat/WordFilter.h"

#include "engine/core/Utf8.h"

namespace ew::chat {

void WordFilter::Load(std::string_view listText) {
    entries_.clear();
    std::size_t at = 0;
    // `at` may equal the size, which is where a trailing line feed leaves it: the piece is then
    // empty and skipped, and the step to size + 1 ends the loop.
    while (at <= listText.size()) {
        std::size_t end = listText.find('\n', at);
        if (end == std::string_view::npos) end = listText.size();
        std::string_view piece = listText.substr(at, end - at);
        while (!piece.empty() && piece.back() == '\r') piece.remove_suffix(1);
        if (!piece.empty()) entries_.emplace_back(piece);
        at = end + 1;
    }
}

// Only the message is lower-cased, so entries have to be lower case in the list to match. An empty
// list passes every name.
bool WordFilter::IsClean(std::string_view message) const {
    const std::string lower = ToLowerAscii(message);
    for (const std::string& entry : entries_)
        if (lower.find(entry) != std::string::npos) return false;
    return true;
}

std::string_view WordFilter::BuiltInList() {
    return "fuck\n"
           "shit\n"
           "bitch\n"
           "bastard\n"
           "cunt\n"
           "whore\n"
           "slut\n"
           "asshole\n"
           "penis\n"
           "nazi";
}

// The bytes of a multi-byte UTF-8 character lie outside A to Z, so they pass unchanged.
std::string ToLowerAscii(std::string_view text) {
    std::string out(text);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return out;
}

std::string ToUpperAscii(std::string_view text) {
    std::string out(text);
    for (char& c : out)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return out;
}

std::string CleanInput(std::string_view text, std::size_t maxChars) {
    std::string out;
    std::size_t kept = 0;
    for (std::size_t at = 0; at < text.size() && kept < maxChars;) {
        const utf8::Step step = utf8::Next(text, at);
        // Advancing before the checks lets a dropped character move the loop on too; only kept
        // ones count towards maxChars.
        at += step.length;
        if (!step.valid) continue;
        const char32_t c = step.codePoint;
        // Tabs and line breaks go too, as do the separators U+2028 and U+2029, so the result stays
        // on one line.
        if (c < 0x20 || c == 0x7F || (c >= 0x80 && c < 0xA0) || c == 0x2028 || c == 0x2029) continue;
        utf8::Append(out, c);
        ++kept;
    }
    return out;
}

}  // namespace ew::chat
