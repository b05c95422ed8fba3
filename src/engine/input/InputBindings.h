// Which keys, mouse buttons and controller inputs feed each named button and axis.
//
// The bindings file (input-bindings.txt in the data folder, see BindingsFile.h) has one binding
// a line:
//   button Jump = key:space, pad:a
//   axis Horizontal = keys:d/a, keys:right/left, pad:leftx
//   button Dig = mouse:0
//   toggle Fly = key:v, pad:y
// "keys:POS/NEG" makes an axis from two keys; "pad:NAME" is a controller button or axis in SDL's
// game controller names (a, b, x, y, back, start, leftshoulder, lefttrigger, leftx, lefty,
// rightx, righty ...). A "toggle" is a button that each press of one of its sources switches on
// or off; it shares its state with Input::SetToggle, so code (and the on-screen toggle button)
// can switch it too, and a change reads as the button going down (on) or up (off). Lines
// starting with '#' and blank lines are ignored. A file with a bad line is reported with its
// line number and the defaults are used instead.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ew {

struct InputSource {
    enum class Kind { Key, KeyPair, MouseButton, PadButton, PadAxis };
    Kind kind = Kind::Key;
    std::string name;      // key, pad button or pad axis; the positive key of a pair
    std::string negative;  // the negative key of a pair
    int mouseButton = 0;
};

struct InputBindings {
    std::map<std::string, std::vector<InputSource>, std::less<>> buttons;
    std::map<std::string, std::vector<InputSource>, std::less<>> axes;
    std::map<std::string, std::vector<InputSource>, std::less<>> toggles;

    static InputBindings Defaults();
    // Parses the file format above; on error returns nullopt and sets *error ("line N: ...").
    static std::optional<InputBindings> Parse(std::string_view text, std::string* error);
    std::string ToText() const;
};

}  // namespace ew
