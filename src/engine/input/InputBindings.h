// Which keys, mouse buttons and controller inputs feed each named button and axis. The names
// are the game's: it passes its table of defaults to the bindings file (BindingsFile.h), and the
// engine binds nothing by itself.
//
// The bindings file has one binding a line:
//   button Action = key:space, pad:a
//   axis Sideways = keys:d/a, keys:right/left, pad:leftx
//   button Use = mouse:0
//   toggle Switch = key:v, pad:y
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
#include <utility>
#include <vector>

namespace ew {

struct InputSource {
    enum class Kind { Key, KeyPair, MouseButton, PadButton, PadAxis };
    Kind kind = Kind::Key;
    std::string name;      // key, pad button or pad axis; the positive key of a pair
    std::string negative;  // the negative key of a pair
    int mouseButton = 0;

    static InputSource Key(std::string key) { return {Kind::Key, std::move(key), "", 0}; }
    static InputSource KeyPair(std::string positive, std::string negative) {
        return {Kind::KeyPair, std::move(positive), std::move(negative), 0};
    }
    static InputSource Mouse(int button) { return {Kind::MouseButton, "", "", button}; }
    static InputSource PadButton(std::string name) { return {Kind::PadButton, std::move(name), "", 0}; }
    static InputSource PadAxis(std::string name) { return {Kind::PadAxis, std::move(name), "", 0}; }
};

// Where a binding stood in a parsed text, for messages about it.
struct BindingLine {
    std::string kind;  // "button", "axis" or "toggle"
    std::string name;
    int line = 0;
};

struct InputBindings {
    std::map<std::string, std::vector<InputSource>, std::less<>> buttons;
    std::map<std::string, std::vector<InputSource>, std::less<>> axes;
    std::map<std::string, std::vector<InputSource>, std::less<>> toggles;

    // Parses the file format above; on error returns nullopt and sets *error ("line N: ...").
    // With `lines`, also tells the line of each binding, in file order.
    static std::optional<InputBindings> Parse(std::string_view text, std::string* error,
                                              std::vector<BindingLine>* lines = nullptr);
    bool empty() const { return buttons.empty() && axes.empty() && toggles.empty(); }
    // The file text: a heading comment that starts with `title` and explains the format, then
    // the axes, buttons and toggles, each kind in name order.
    std::string ToText(std::string_view title = "Input bindings") const;
};

}  // namespace ew
