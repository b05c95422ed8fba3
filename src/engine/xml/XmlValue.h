// The text forms of the serialiser's scalar values, those of XML Schema's boolean, int and float.
//
// Parsing takes the whole text, less surrounding XML white space: "12 " is 12, "12x" is not a
// number. Integers must fit 32 bits, floats the float range ("1e39" and "1e-50" are refused as
// out of range rather than read as infinity or zero); "INF", "-INF" and "NaN" are floats.
// Formatting gives the shortest text that reads back to the same value.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace ew {

enum class XmlValueError { None, NotANumber, OutOfRange, NotABoolean };

struct XmlInt32 {
    std::int32_t value = 0;
    XmlValueError error = XmlValueError::None;
};
struct XmlFloat {
    float value = 0.0f;
    XmlValueError error = XmlValueError::None;
};

XmlInt32 ParseXmlInt32(std::string_view text);
XmlFloat ParseXmlFloat(std::string_view text);
std::optional<bool> ParseXmlBool(std::string_view text);  // true, false, 1 or 0

std::string FormatXmlInt32(std::int32_t value);
std::string FormatXmlFloat(float value);
inline std::string FormatXmlBool(bool value) {
    return value ? "true" : "false";
}

}  // namespace ew
