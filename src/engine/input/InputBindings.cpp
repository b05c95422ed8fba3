// Reading and writing the bindings text; which names a game binds is the game's own table.
#include "engine/input/InputBindings.h"

#include <set>
#include <sstream>

namespace ew {
namespace {

// Strips spaces, tabs and carriage returns from both ends. The carriage return matters because
// Parse splits at the newline alone, so Windows line endings leave one on each line.
std::string Trim(std::string_view s) {
    std::size_t a = s.find_first_not_of(" \t\r");
    if (a == std::string_view::npos) return "";
    std::size_t b = s.find_last_not_of(" \t\r");
    return std::string(s.substr(a, b - a + 1));
}

// Turns one list item such as key:space into a source, splitting at the first colon so that the
// name may hold further colons. Each failure writes the reason, so why must not be null. Key and
// button names are not checked against a list here.
std::optional<InputSource> ParseSource(const std::string& text, std::string* why) {
    auto colon = text.find(':');
    if (colon == std::string::npos) {
        *why = "expected kind:name, got '" + text + "'";
        return std::nullopt;
    }
    std::string kind = text.substr(0, colon);
    std::string value = text.substr(colon + 1);
    if (value.empty()) {
        *why = "empty name in '" + text + "'";
        return std::nullopt;
    }
    if (kind == "key") return InputSource::Key(value);
    if (kind == "keys") {
        // Both halves must be present: d/a gives d as positive and a as negative, while /a and d/
        // are refused.
        auto slash = value.find('/');
        if (slash == std::string::npos || slash == 0 || slash + 1 == value.size()) {
            *why = "keys needs POSITIVE/NEGATIVE, got '" + value + "'";
            return std::nullopt;
        }
        return InputSource::KeyPair(value.substr(0, slash), value.substr(slash + 1));
    }
    if (kind == "mouse") {
        // Compared as whole text, so 10 or 01 is refused and the digit below fits Input's three
        // mouse buttons.
        if (value != "0" && value != "1" && value != "2") {
            *why = "mouse button must be 0, 1 or 2, got '" + value + "'";
            return std::nullopt;
        }
        return InputSource::Mouse(value[0] - '0');
    }
    if (kind == "pad") {
        // The name alone tells an axis from a button, as both are written pad:NAME; a name outside
        // this set becomes a button.
        static const std::set<std::string> axes = {"leftx", "lefty", "rightx", "righty", "lefttrigger", "righttrigger"};
        return axes.count(value) ? InputSource::PadAxis(value) : InputSource::PadButton(value);
    }
    *why = "unknown input kind '" + kind + "'";
    return std::nullopt;
}

std::string SourceText(const InputSource& s) {
    switch (s.kind) {
        case InputSource::Kind::Key: return "key:" + s.name;
        case InputSource::Kind::KeyPair: return "keys:" + s.name + "/" + s.negative;
        case InputSource::Kind::MouseButton: return "mouse:" + std::to_string(s.mouseButton);
        // Both pad kinds share one form, since ParseSource gets the kind back from the name.
        case InputSource::Kind::PadButton:
        case InputSource::Kind::PadAxis: return "pad:" + s.name;
    }
    return "";
}

}  // namespace

// Stops at the first bad line and returns none of the bindings, though lines keeps the entries
// before it. Text without any bindings is not an error and gives empty bindings.
std::optional<InputBindings> InputBindings::Parse(std::string_view text, std::string* error,
                                                  std::vector<BindingLine>* lines) {
    if (lines) lines->clear();
    InputBindings out;
    std::istringstream in{std::string(text)};
    std::string line;
    int lineNo = 0;
    auto fail = [&](const std::string& why) -> std::optional<InputBindings> {
        if (error) *error = "line " + std::to_string(lineNo) + ": " + why;
        return std::nullopt;
    };
    while (std::getline(in, line)) {
        ++lineNo;
        std::string t = Trim(line);
        if (t.empty() || t[0] == '#') continue;
        auto space = t.find(' ');
        auto eq = t.find('=');
        // With the equals sign after the first space, the name's length below cannot go under
        // zero. In "button Use = mouse:0" the space is at 6 and the sign at 11, which gives Use
        // after trimming.
        if (space == std::string::npos || eq == std::string::npos || eq < space) {
            return fail("expected 'button NAME = SOURCES', 'axis NAME = SOURCES' or 'toggle NAME = SOURCES'");
        }
        std::string kind = t.substr(0, space);
        std::string name = Trim(t.substr(space + 1, eq - space - 1));
        if (kind != "button" && kind != "axis" && kind != "toggle") return fail("unknown binding kind '" + kind + "'");
        if (name.empty()) return fail("missing input name");
        std::vector<InputSource> sources;
        std::stringstream list(t.substr(eq + 1));
        std::string item;
        while (std::getline(list, item, ',')) {
            std::string s = Trim(item);
            // Empty items are passed over, so a trailing comma is accepted.
            if (s.empty()) continue;
            std::string why;
            auto source = ParseSource(s, &why);
            if (!source) return fail(why);
            if (kind != "axis" && source->kind == InputSource::Kind::KeyPair) {
                return fail("a " + kind + " cannot take a key pair");
            }
            sources.push_back(*source);
        }
        if (sources.empty()) return fail("no sources for '" + name + "'");
        auto& map = kind == "button" ? out.buttons : kind == "axis" ? out.axes : out.toggles;
        // A button and a toggle may not share a name because Input reports both through GetButton;
        // an axis may share one with either, being read separately.
        if (map.count(name) || (kind != "axis" && (kind == "button" ? out.toggles : out.buttons).count(name))) {
            return fail("'" + name + "' is bound twice");
        }
        if (lines) lines->push_back({kind, name, lineNo});
        map[name] = std::move(sources);
    }
    return out;
}

// The heading lines start with # so that Parse skips them when the text is read back. The title
// must stay on one line, since text after a line break in it would be parsed as a binding.
std::string InputBindings::ToText(std::string_view title) const {
    std::string out = "# " + std::string(title) +
        ": button|axis|toggle NAME = kind:name, ...\n"
        "# kinds: key:NAME, keys:POSITIVE/NEGATIVE (axes), mouse:0|1|2, pad:NAME (SDL controller names)\n"
        "# a toggle switches on at one press and off at the next\n";
    auto write = [&](const char* kind, const auto& map) {
        for (const auto& [name, sources] : map) {
            out += std::string(kind) + " " + name + " =";
            for (std::size_t i = 0; i < sources.size(); ++i) out += (i ? ", " : " ") + SourceText(sources[i]);
            out += "\n";
        }
    };
    write("axis", axes);
    write("button", buttons);
    write("toggle", toggles);
    return out;
}

}  // namespace ew
