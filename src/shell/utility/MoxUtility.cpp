// MoxUtility's text, number, date, curve and hashing helpers. Scene helpers are in
// MoxUtilityScene.cpp.
#include "shell/utility/MoxUtility.h"

#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Utf8.h"
#include "persistence/prefs/KeyScramble.h"
#include "shell/utility/private/Md5.h"

namespace utf8 = ew::utf8;

namespace {

// The Unicode White_Space characters.
bool IsWhiteSpace(char32_t c) {
    // The list includes the ideographic space U+3000, so Chinese text spaced with it can be
    // wrapped there too.
    return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0x85 || c == 0xA0 || c == 0x1680 ||
           (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F || c == 0x3000;
}

// Converting a double outside the int range is undefined behaviour, so the limits are tested
// before the cast. NaN has its own test because it compares false with both limits.
int SaturateToInt(double v) {
    if (std::isnan(v)) return 0;
    if (v >= static_cast<double>(std::numeric_limits<int>::max())) return std::numeric_limits<int>::max();
    if (v <= static_cast<double>(std::numeric_limits<int>::min())) return std::numeric_limits<int>::min();
    return static_cast<int>(v);
}

// Truncation goes toward zero, so a negative value has a fraction of zero or less and never gains
// the extra 1: with threshold 0, 2.1 gives 3 and -2.7 gives -2. The test against the int maximum
// keeps a saturated result from overflowing.
int RoundWithThreshold(float val, double threshold) {
    double v = static_cast<double>(val);
    double whole = std::trunc(v);
    int result = SaturateToInt(whole);
    if (v - whole > threshold && result < std::numeric_limits<int>::max()) ++result;
    return result;
}

// Exact halves go to the even neighbour: 2.5 gives 2, 3.5 gives 4, and -2.5 (floor -3, which is
// odd) gives -2.
double RoundHalfEven(double x) {
    double fl = std::floor(x);
    double diff = x - fl;
    if (diff > 0.5) return fl + 1;
    if (diff < 0.5) return fl;
    return std::fmod(fl, 2.0) == 0 ? fl : fl + 1;
}

// '%' is not in the kept set, so text that is already escaped is escaped again: "%20" becomes
// "%2520".
bool IsUriUnreservedOrReserved(unsigned char c) {
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) return true;
    static constexpr std::string_view kKept = "-._~:/?#[]@!$&'()*+,;=";
    return kKept.find(static_cast<char>(c)) != std::string_view::npos;
}

// Finds where to end a line piece, without bounds checks on pos; callers must pass one inside the
// text. For "hello big world" and a max of 7 the search starts at the 'i' of "big", goes back to
// the space at 5, then past it to the 'o' at 4, and returns 5. Starting at index max, not max - 1,
// lets a word that fills the line exactly stay whole. If only white space precedes the break, the
// result is 0.
int BreakLineChars(const std::u32string& t, int pos, int max) {
    // Look back from the first character past the limit for white space.
    int i = std::min(max, static_cast<int>(t.size()) - 1 - pos);
    while (i >= 0 && !IsWhiteSpace(t[static_cast<std::size_t>(pos + i)])) --i;
    if (i < 0) return max;  // one word longer than the line: cut it hard
    while (i >= 0 && IsWhiteSpace(t[static_cast<std::size_t>(pos + i)])) --i;
    return i + 1;
}

}  // namespace

std::string MoxUtility::ScrambleStringFlip(std::string_view src) { return KeyScramble::ScrambleStringFlip(src); }
std::string MoxUtility::ScrambleString(std::string_view src) { return KeyScramble::ScrambleString(src); }

std::string MoxUtility::Md5Sum(std::string_view strToEncrypt) {
    static constexpr char kHex[] = "0123456789abcdef";
    std::string out;
    for (std::uint8_t b : shell_detail::Md5(strToEncrypt)) {
        out.push_back(kHex[b >> 4]);
        out.push_back(kHex[b & 15]);
    }
    return out;
}

// Works byte by byte, so a character of several UTF-8 bytes becomes several escapes: "é" gives
// "%C3%A9". The exception for invalid input is thrown inside the try on purpose, to share the
// handler that logs and returns the original text.
std::string MoxUtility::URLEscape(std::string_view url) {
    try {
        std::size_t bad = utf8::FindInvalid(url);
        if (bad != std::string::npos) {
            throw std::invalid_argument("invalid UTF-8 at byte " + std::to_string(bad));
        }
        static constexpr char kHex[] = "0123456789ABCDEF";
        std::string out;
        out.reserve(url.size());
        for (char ch : url) {
            auto c = static_cast<unsigned char>(ch);
            if (IsUriUnreservedOrReserved(c)) {
                out.push_back(ch);
            } else {
                out.push_back('%');
                out.push_back(kHex[c >> 4]);
                out.push_back(kHex[c & 15]);
            }
        }
        return out;
    } catch (const std::exception& e) {
        ew::Log::Error("MoxUtility.URLEscape Exception on URL [" + std::string(url) + "]: " + e.what());
        return std::string(url);
    }
}

std::string MoxUtility::NumberWithCommas(int val) {
    // Widened first because the smallest int has no positive counterpart in int.
    long long v = val;
    bool negative = v < 0;
    unsigned long long magnitude = negative ? static_cast<unsigned long long>(-v) : static_cast<unsigned long long>(v);
    std::string digits = std::to_string(magnitude);
    std::string out;
    for (std::size_t i = 0; i < digits.size(); ++i) {
        // A comma goes in wherever the number of digits still to come is a multiple of three:
        // 1234567 gets one before the 2 and one before the 5. The sign is added afterwards so that
        // it does not count as a digit.
        if (i > 0 && (digits.size() - i) % 3 == 0) out.push_back(',');
        out.push_back(digits[i]);
    }
    return negative ? "-" + out : out;
}

int MoxUtility::RoundToNumber(int val, int target) {
    if (val < target) return 0;
    if (target == 0) throw std::invalid_argument("RoundToNumber: target must not be 0");
    long long step = std::llabs(static_cast<long long>(target));
    long long v = val;
    long long q = v / step;
    // Integer division truncates toward zero, so a negative value with a remainder needs one step
    // down: -7 with target -10 gives q = 0, then -1, and the result -10.
    if (v % step != 0 && v < 0) --q;  // floor, for negative values with a negative target
    return static_cast<int>(q * step);
}

std::string MoxUtility::ShortenName(std::string_view name, int length) {
    if (length < 0) throw std::invalid_argument("ShortenName: length must not be negative");
    std::u32string chars = utf8::Decode(name);
    if (chars.size() <= static_cast<std::size_t>(length)) return std::string(name);

    std::size_t space = chars.find(U' ');
    if (space == std::u32string::npos) {
        throw std::invalid_argument("ShortenName: \"" + std::string(name) + "\" has no second word to shorten to");
    }
    std::u32string first = chars.substr(0, space);
    if (space + 1 >= chars.size() || chars[space + 1] == U' ') {
        throw std::invalid_argument("ShortenName: the second word of \"" + std::string(name) + "\" is empty");
    }
    std::u32string shortened = first + U' ' + chars[space + 1] + U'.';
    // When even the shortened form is too long, the original name is cut instead: "Alexander
    // Smith" with length 6 gives "Alexan", since "Alexander S." has 12 characters.
    if (shortened.size() > static_cast<std::size_t>(length)) {
        return utf8::Encode(std::u32string_view(chars).substr(0, static_cast<std::size_t>(length)));
    }
    return utf8::Encode(shortened);
}

int MoxUtility::RoundUp(float val) { return RoundWithThreshold(val, 0.0); }
int MoxUtility::RoundFloatToInt(float val) { return RoundWithThreshold(val, 0.5); }

double MoxUtility::Round(double value, int digits) {
    if (digits < -15 || digits > 15) {
        throw ArgumentError("Rounding digits must be between -15 and 15, inclusive.", "digits");
    }
    // NaN and the infinities have no digits to round and come back unchanged.
    if (!std::isfinite(value)) return value;
    double power = std::pow(10.0, std::abs(digits));
    if (digits >= 0) {
        double scaled = value * power;
        // Beyond 2^52 a double has no fraction left to round.
        if (!std::isfinite(scaled) || std::fabs(scaled) >= 4503599627370496.0) return value;
        return RoundHalfEven(scaled) / power;
    }
    // The power is always a positive one and is divided by here, because 0.1, 0.01 and so on have
    // no exact double form. Round(1250, -2) scales to 12.5, goes to the even 12 and returns 1200.
    return RoundHalfEven(value / power) * power;
}

// The result can lie before src: for a Wednesday and dow Monday, it goes back three days to Sunday
// and forward one, giving the Monday two days earlier.
MoxUtility::DateTime MoxUtility::GetNextOccurringDay(DateTime src, std::chrono::weekday dow) {
    using namespace std::chrono;
    sys_days day = floor<days>(src);
    unsigned fromSunday = weekday(day).c_encoding();  // 0 = Sunday
    sys_days sunday = day - days(fromSunday);
    return DateTime(sunday + days(dow.c_encoding()));
}

MoxUtility::DateTime MoxUtility::GetNextOccurringDay(DateTime src, std::chrono::weekday dow, Duration ts) {
    DateTime result = GetNextOccurringDay(src, dow) + ts;
    // From Wednesday noon, Monday at 9:00 is already past and moves to the next Monday. One week
    // is enough as long as ts is not negative; a result equal to src is kept.
    if (result < src) result += std::chrono::days(7);
    return result;
}

// Each source line is wrapped separately, so existing line breaks and blank lines survive. A last
// line without "\n" gains one: "hello big world" with width 7 gives "hello\nbig\nworld\n".
std::string MoxUtility::WordWrap(std::string_view text, int width) {
    if (width <= 0) return std::string(text);
    std::u32string t = utf8::Decode(text);
    std::u32string out;
    std::size_t pos = 0;
    while (pos < t.size()) {
        std::size_t eol = t.find(U'\n', pos);
        std::size_t next;
        if (eol == std::u32string::npos) {
            eol = t.size();
            next = eol;
        } else {
            next = eol + 1;
        }
        if (eol == pos) {
            out.push_back(U'\n');
        } else {
            while (pos < eol) {
                std::size_t len = eol - pos;
                // Only a remainder longer than the width is searched for a break, so the character
                // at index width exists and lies before the end of this source line.
                if (len > static_cast<std::size_t>(width)) {
                    len = static_cast<std::size_t>(BreakLineChars(t, static_cast<int>(pos), width));
                }
                out.append(t, pos, len);
                out.push_back(U'\n');
                // White space at the break is dropped so that the next piece starts with a word.
                // This also guarantees progress when len is 0, because the piece then begins with
                // white space. Stopping at eol leaves the next line's indentation alone.
                pos += len;
                while (pos < eol && IsWhiteSpace(t[pos])) ++pos;
            }
        }
        pos = next;
    }
    return utf8::Encode(out);
}

int MoxUtility::BreakLine(std::string_view text, int pos, int max) {
    std::u32string t = utf8::Decode(text);
    // These checks stand in for the ones BreakLineChars does not make. Both pos and the returned
    // length count characters, not bytes of the UTF-8 text.
    if (pos < 0 || static_cast<std::size_t>(pos) >= t.size()) {
        throw std::out_of_range("BreakLine: position " + std::to_string(pos) + " is outside the text");
    }
    if (max < 0) throw std::invalid_argument("BreakLine: max must not be negative");
    return BreakLineChars(t, pos, max);
}

ew::Vector3 MoxUtility::Bezier(std::span<const ew::Vector3> curvePoints, float t) {
    // Without this return, size() - 1 below would wrap around to a huge count.
    if (curvePoints.empty()) return ew::Vector3(0);
    std::vector<ew::Vector3> p(curvePoints.begin(), curvePoints.end());
    // Each pass replaces neighbouring pairs by the point at t between them, leaving one point
    // fewer. Going upward in place is sound because p[i + 1] still holds the previous pass's
    // value. Coordinates 0, 10, 10 with t = 0.5 become 5, 10 and then 7.5.
    for (std::size_t n = p.size() - 1; n > 0; --n) {
        for (std::size_t i = 0; i < n; ++i) p[i] = p[i] + (p[i + 1] - p[i]) * t;
    }
    return p[0];
}
