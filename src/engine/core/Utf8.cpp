// UTF-8 decoding by the table of well-formed byte sequences: the lead byte fixes the length and
// the range of the second byte (which is what excludes overlong forms, surrogates and values
// above U+10FFFF); every later byte is a plain continuation byte.
#include "engine/core/Utf8.h"

namespace ew::utf8 {
namespace {

struct Lead {
    std::size_t length;       // 0: the byte cannot start a sequence
    unsigned char low, high;  // allowed range of the second byte
    char32_t bits;            // the payload of the lead byte
};

Lead ClassifyLead(unsigned char b) {
    if (b < 0x80)
        return {1, 0, 0, b};
    if (b < 0xC2)
        return {0, 0, 0, 0};  // a continuation byte, or an overlong two-byte lead
    if (b < 0xE0)
        return {2, 0x80, 0xBF, b & 0x1Fu};
    if (b == 0xE0)
        return {3, 0xA0, 0xBF, 0};  // below A0 would be overlong
    if (b == 0xED)
        return {3, 0x80, 0x9F, 0x0D};  // above 9F would be a surrogate
    if (b < 0xF0)
        return {3, 0x80, 0xBF, b & 0x0Fu};
    if (b == 0xF0)
        return {4, 0x90, 0xBF, 0};  // below 90 would be overlong
    if (b < 0xF4)
        return {4, 0x80, 0xBF, b & 0x07u};
    if (b == 0xF4)
        return {4, 0x80, 0x8F, 0x04};  // above 8F would pass U+10FFFF
    return {0, 0, 0, 0};
}

}  // namespace

Step Next(std::string_view text, std::size_t at) {
    auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    Lead lead = ClassifyLead(byte(at));
    if (lead.length == 1)
        return {lead.bits, 1, true};
    if (lead.length == 0)
        return {kReplacement, 1, false};
    char32_t cp = lead.bits;
    std::size_t available = text.size() - at;
    for (std::size_t k = 1; k < lead.length; ++k) {
        unsigned char low = k == 1 ? lead.low : 0x80;
        unsigned char high = k == 1 ? lead.high : 0xBF;
        // the bytes read so far are the maximal subpart: the byte that breaks it is not part of it
        if (k >= available || byte(at + k) < low || byte(at + k) > high)
            return {kReplacement, k, false};
        cp = (cp << 6) | (byte(at + k) & 0x3Fu);
    }
    return {cp, lead.length, true};
}

std::u32string Decode(std::string_view text) {
    std::u32string out;
    out.reserve(text.size());
    for (Step s : Steps(text))
        out.push_back(s.codePoint);
    return out;
}

std::size_t FindInvalid(std::string_view text) {
    for (auto it = Steps(text).begin(), end = Steps(text).end(); it != end; ++it) {
        if (!(*it).valid)
            return it.offset();
    }
    return std::string::npos;
}

void Append(std::string& out, char32_t cp) {
    if (!IsScalarValue(cp))
        cp = kReplacement;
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

std::string Encode(std::u32string_view codePoints) {
    std::string out;
    out.reserve(codePoints.size());
    for (char32_t cp : codePoints)
        Append(out, cp);
    return out;
}

std::size_t Length(std::string_view text) {
    std::size_t n = 0;
    for (auto it = Steps(text).begin(), end = Steps(text).end(); it != end; ++it)
        ++n;
    return n;
}

std::size_t ByteOffset(std::string_view text, std::size_t index) {
    auto it = Steps(text).begin();
    auto end = Steps(text).end();
    for (std::size_t n = 0; n < index && it != end; ++n)
        ++it;
    return it.offset();
}

std::string Sanitize(std::string_view text) {
    if (IsValid(text))
        return std::string(text);
    return Encode(Decode(text));
}

}  // namespace ew::utf8
