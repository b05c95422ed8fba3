// Shared helpers with no game state: text, rounding, dates, curves, key scrambling, MD5, and
// building simple scene objects.
//
// Choices made here:
//   - Lengths and positions in text are counted in characters (UTF-8 code points), so a Chinese
//     name is never cut inside a character.
//   - The key scrambles are KeyScramble's (persistence/KeyScramble.h: printable ASCII from space
//     to '~'; ScrambleString moves every character down 2; ScrambleStringFlip moves even indexes
//     down 3 and odd indexes down 5). They live below the shell because the preference facade
//     uses them; the operations here forward to them.
//   - NumberWithCommas uses ',' between groups of three and '-' for negatives, whatever the
//     machine's locale, so texts are the same everywhere.
//   - Dates are std::chrono::system_clock time points, and "the date" is the UTC calendar day.
//   - Operations that fail throw: Round with digits outside -15..15 throws ArgumentError;
//     ShortenName of a long name without a second word, and RoundToNumber with target 0, throw
//     std::invalid_argument. URLEscape and CreatePlaneWithTexture log and return instead, as
//     callers expect of them.
//   - The rounding helpers saturate at the int range (NaN gives 0) instead of overflowing.
#pragma once

#include <chrono>
#include <functional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>

#include "engine/math/MathUtil.h"

namespace ew {
class GameObject;
class Scene;
struct Template;
}  // namespace ew

// An invalid argument, naming the parameter.
class ArgumentError : public std::invalid_argument {
public:
    ArgumentError(const std::string& message, std::string paramName)
        : std::invalid_argument(message), paramName_(std::move(paramName)) {}
    const std::string& paramName() const { return paramName_; }

private:
    std::string paramName_;
};

class MoxUtility {
public:
    using DateTime = std::chrono::system_clock::time_point;
    using Duration = std::chrono::system_clock::duration;

    // Rotations about the vertical axis; the components are exactly these, not normalised.
    static inline const ew::Quaternion Quaternion90DegreesY{0.7f, 0.0f, 0.7f, 0.0f};    // (w, x, y, z)
    static inline const ew::Quaternion Quaternion180DegreesY{0.0f, 0.0f, 1.0f, 0.0f};
    static inline const ew::Quaternion Quaternion270DegreesY{-0.7f, 0.0f, 0.7f, 0.0f};
    static constexpr int TARGET_DPI = 300;

    static std::string ScrambleStringFlip(std::string_view src);
    static std::string ScrambleString(std::string_view src);

    // Lower-case hexadecimal MD5 of the bytes (UTF-8 text), 32 characters.
    static std::string Md5Sum(std::string_view strToEncrypt);

    // Percent-escapes (UTF-8, upper-case hex) every character that may not appear in a URI;
    // unreserved and reserved characters stay. Text that is not valid UTF-8 is logged as
    // "MoxUtility.URLEscape Exception on URL [url]: reason" and returned unchanged.
    static std::string URLEscape(std::string_view url);

    static std::string NumberWithCommas(int val);
    // 0 when val < target; otherwise the largest multiple of target not above val.
    static int RoundToNumber(int val, int target);
    // "Blue Moon River" with 8 gives "Blue M."; see the header comment for failures.
    static std::string ShortenName(std::string_view name, int length);
    // The integer part, plus 1 when the fraction is above 0 / above 0.5.
    static int RoundUp(float val);
    static int RoundFloatToInt(float val);
    // Halves to even; digits in -15..15 (negative digits round to tens, hundreds, ...).
    static double Round(double value, int digits);

    // The day (time cut off) of weekday `dow` in the week of `src`, weeks starting on Sunday.
    static DateTime GetNextOccurringDay(DateTime src, std::chrono::weekday dow);
    // That day plus `ts`; a week later if the result is before `src`.
    static DateTime GetNextOccurringDay(DateTime src, std::chrono::weekday dow, Duration ts);

    // Greedy word wrap: every line piece ends with "\n"; width <= 0 returns text.
    static std::string WordWrap(std::string_view text, int width);
    // The length of the line piece starting at character `pos` that fits in `max` characters.
    static int BreakLine(std::string_view text, int pos, int max);

    // De Casteljau; no points gives the zero vector.
    static ew::Vector3 Bezier(std::span<const ew::Vector3> curvePoints, float t);

    // Scene objects, in the given scene or the running engine's.
    static ew::GameObject* CreatePlane(ew::Scene& scene, float size);
    static ew::GameObject* CreatePlane(float size);
    static ew::GameObject* CreatePlaneWithTexture(ew::Scene& scene, const std::string& textureName);
    static ew::GameObject* CreatePlaneWithTexture(const std::string& textureName);
    static ew::GameObject* Instantiate(ew::Scene& scene, const ew::Template* original);
    static ew::GameObject* Instantiate(const ew::Template* original);

    // Whether a texture resource of that name exists. The renderer's texture library is above
    // the shell, so the app installs the lookup; until then no texture is known.
    static inline std::function<bool(const std::string&)> textureExists;

    static bool IsIOSDeviceGash() { return false; }
    static bool IsIOSDeviceRetina5Inch() { return false; }
    static bool IsIOSDeviceIPad() { return false; }
};
