// The scalar text forms (see XmlValue.h).
#include "engine/xml/XmlValue.h"

#include <charconv>
#include <cmath>
#include <system_error>

namespace ew {
namespace {

// The result is a view into the caller's text, valid as long as that text is; blank input gives an
// empty view, which the number parsers refuse before converting.
std::string_view TrimXmlSpace(std::string_view text) {
    const char* spaces = " \t\n\r";
    const auto first = text.find_first_not_of(spaces);
    if (first == std::string_view::npos)
        return {};
    const auto last = text.find_last_not_of(spaces);
    return text.substr(first, last - first + 1);
}

// XML Schema allows a leading '+', std::from_chars does not
std::string_view DropPlus(std::string_view text) {
    // "+5" becomes "5", but "+-5" keeps its plus so that from_chars refuses it; without it the
    // text would pass as -5.
    if (text.size() > 1 && text[0] == '+' && text[1] != '-' && text[1] != '+')
        text.remove_prefix(1);
    return text;
}

}  // namespace

XmlInt32 ParseXmlInt32(std::string_view text) {
    text = DropPlus(TrimXmlSpace(text));
    XmlInt32 out;
    if (text.empty()) {
        out.error = XmlValueError::NotANumber;
        return out;
    }
    // from_chars stops without an error at the first character it cannot use: "12x" yields 12 with
    // end at the x. Comparing end with the end of the text is what refuses it.
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out.value);
    if (ec == std::errc::result_out_of_range)
        out.error = XmlValueError::OutOfRange;
    else if (ec != std::errc() || end != text.data() + text.size())
        out.error = XmlValueError::NotANumber;
    // For "12x" the 12 is already stored, so it is cleared: a result with an error holds 0.
    if (out.error != XmlValueError::None)
        out.value = 0;
    return out;
}

XmlFloat ParseXmlFloat(std::string_view text) {
    text = DropPlus(TrimXmlSpace(text));
    XmlFloat out;
    if (text.empty()) {
        out.error = XmlValueError::NotANumber;
        return out;
    }
    // The general format takes both 1.5 and 1.5e3, but no hexadecimal. from_chars also reads
    // infinities and NaN in either case, so what FormatXmlFloat prints for them parses back.
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out.value, std::chars_format::general);
    if (ec == std::errc::result_out_of_range)
        out.error = XmlValueError::OutOfRange;
    else if (ec != std::errc() || end != text.data() + text.size())
        out.error = XmlValueError::NotANumber;
    if (out.error != XmlValueError::None)
        out.value = 0.0f;
    return out;
}

std::optional<bool> ParseXmlBool(std::string_view text) {
    // The comparison is case-sensitive: " true " is accepted, "True" is not.
    text = TrimXmlSpace(text);
    if (text == "true" || text == "1")
        return true;
    if (text == "false" || text == "0")
        return false;
    return std::nullopt;
}

std::string FormatXmlInt32(std::int32_t value) {
    return std::to_string(value);
}

std::string FormatXmlFloat(float value) {
    // to_chars would print nan and inf in lower case, which XML Schema does not accept.
    if (std::isnan(value))
        return "NaN";
    if (std::isinf(value))
        return value > 0 ? "INF" : "-INF";
    char buffer[32];
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
    (void)ec;  // the shortest form of a float always fits 32 characters
    // to_chars writes no terminating null, so end marks the length.
    return std::string(buffer, end);
}

}  // namespace ew
