// The one UTF-8 codec of the project. Text everywhere is UTF-8: typed by the player, read from
// save files and preference keys, drawn by the interface.
//
// The rule for bad input, the same for every caller: decoding reads the text as a series of
// steps; a well-formed sequence is one valid step, and each maximal subpart of an ill-formed
// sequence (the longest prefix that could still have begun a well-formed one, or else a single
// byte) is one invalid step that decodes to U+FFFD. This is the practice the Unicode standard
// recommends (chapter 3, "U+FFFD Substitution of Maximal Subparts"), so a cut-off character is
// one U+FFFD and a stray continuation byte is another. Overlong forms, surrogates (U+D800 to
// U+DFFF) and values above U+10FFFF are ill-formed. Callers that reject bad text (the save-file
// reader) use FindInvalid; callers that must not keep it (the input field) drop invalid steps.
//
// Encoding writes Unicode scalar values; a value that is not one (a surrogate or above U+10FFFF)
// is written as U+FFFD, so the encoder never produces ill-formed UTF-8.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace ew::utf8 {

inline constexpr char32_t kReplacement = 0xFFFD;

struct Step {
    char32_t codePoint;  // kReplacement for an invalid step
    std::size_t length;  // bytes, at least 1
    bool valid;
};

// The step starting at byte `at` (which must be inside `text`).
Step Next(std::string_view text, std::size_t at);

// Iterates the steps of a text: `for (utf8::Step s : utf8::Steps(text))`.
class Steps {
public:
    explicit Steps(std::string_view text) : text_(text) {}

    class Iterator {
    public:
        Iterator(std::string_view text, std::size_t at) : text_(text), at_(at) { Load(); }
        const Step& operator*() const { return step_; }
        Iterator& operator++() {
            at_ += step_.length;
            Load();
            return *this;
        }
        bool operator==(const Iterator& other) const { return at_ == other.at_; }
        // byte offset of the current step
        std::size_t offset() const { return at_; }

    private:
        void Load() {
            if (at_ < text_.size())
                step_ = Next(text_, at_);
        }
        std::string_view text_;
        std::size_t at_;
        Step step_{0, 0, false};
    };

    Iterator begin() const { return {text_, 0}; }
    Iterator end() const { return {text_, text_.size()}; }

private:
    std::string_view text_;
};

// The code points of every step (U+FFFD for each invalid one).
std::u32string Decode(std::string_view text);
// Byte offset of the first invalid step, or std::string::npos when the text is well-formed.
std::size_t FindInvalid(std::string_view text);
inline bool IsValid(std::string_view text) {
    return FindInvalid(text) == std::string::npos;
}

constexpr bool IsScalarValue(char32_t c) {
    return c < 0xD800 || (c > 0xDFFF && c <= 0x10FFFF);
}
void Append(std::string& out, char32_t codePoint);
std::string Encode(std::u32string_view codePoints);

// Characters in the text: the number of steps.
std::size_t Length(std::string_view text);
// Byte offset of step `index` (the text's size when the index is past the end).
std::size_t ByteOffset(std::string_view text, std::size_t index);
// Well-formed UTF-8: Encode(Decode(text)); well-formed text comes back unchanged.
std::string Sanitize(std::string_view text);

}  // namespace ew::utf8
