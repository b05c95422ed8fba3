/*
 * Translates between the input bindings and the lines a player sees, and works out the bindings
 * that result from a new key. ControlLines picks the lines, KeysText and PadText describe the
 * sources behind one, and Rebind returns a changed copy without saving it or putting it in force.
 * They all find an action's sources through SourcesOf, which uses the line's slot to choose the
 * map to search. Captions and key names are Chinese texts that double as lookup keys for the
 * English ones in RegisterControlsTexts.
 */
#include "shell/settings/ControlsTable.h"

#include <algorithm>
#include <cctype>
#include <map>

#include "shell/ui/Texts.h"

namespace shell {
namespace {

using ew::InputBindings;
using ew::InputSource;
using Kind = ew::InputSource::Kind;
using ew::texts::Tr;

// One fixed entry of the table below. The caption is the Chinese text handed to Tr, so a new entry
// needs its English in RegisterControlsTexts as well.
struct GameLine {
    const char* action;
    ControlSlot slot;
    const char* caption;
};

// The game's actions in the order a player learns them.
constexpr GameLine kGameLines[] = {
    {"Vertical", ControlSlot::AxisPositive, "前进"},
    {"Vertical", ControlSlot::AxisNegative, "后退"},
    {"Horizontal", ControlSlot::AxisNegative, "向左"},
    {"Horizontal", ControlSlot::AxisPositive, "向右"},
    {"Mouse X", ControlSlot::Look, "左右看"},
    {"Mouse Y", ControlSlot::Look, "上下看"},
    {"Jump", ControlSlot::Button, "跳跃"},
    {"Dig", ControlSlot::Button, "挖掘"},
    {"Place", ControlSlot::Button, "放置方块"},
    {"Fire", ControlSlot::Button, "喷火"},
    {"Fly", ControlSlot::Button, "飞行（开/关）"},
    {"Dismount", ControlSlot::Button, "下坐骑"},
    {"Inventory", ControlSlot::Button, "方块菜单"},
    {"Back", ControlSlot::Button, "返回"},
    {"Fire1", ControlSlot::Button, "动作 1"},
    {"Fire2", ControlSlot::Button, "动作 2"},
    {"Fire3", ControlSlot::Button, "动作 3"},
};

// Returns the action's sources inside b, or null when b lacks the action. A Button line tries the
// buttons before the toggles, so a name in both maps means the button; the other slots look only
// at the axes. The pointer is good only as long as that entry of b exists.
const std::vector<InputSource>* SourcesOf(const InputBindings& b, const ControlLine& line) {
    if (line.slot == ControlSlot::Button) {
        if (auto it = b.buttons.find(line.action); it != b.buttons.end())
            return &it->second;
        if (auto it = b.toggles.find(line.action); it != b.toggles.end())
            return &it->second;
        return nullptr;
    }
    if (auto it = b.axes.find(line.action); it != b.axes.end())
        return &it->second;
    return nullptr;
}

// Reuses the const lookup so that both overloads follow the same rule. The cast is allowed because
// b itself is not const here.
std::vector<InputSource>* SourcesOf(InputBindings& b, const ControlLine& line) {
    return const_cast<std::vector<InputSource>*>(SourcesOf(static_cast<const InputBindings&>(b), line));
}

// Tells an axis driven by keys, which has two directions to rebind, from one that has none.
bool HasKeyPair(const std::vector<InputSource>& sources) {
    return std::any_of(sources.begin(), sources.end(), [](const InputSource& s) { return s.kind == Kind::KeyPair; });
}

// The key the line holds now: its first key, or the first pair's half; empty when none.
std::string CurrentKey(const InputBindings& b, const ControlLine& line) {
    const std::vector<InputSource>* sources = SourcesOf(b, line);
    if (!sources)
        return "";
    // Stops at the first source that fits the slot, the same one Rebind later overwrites. For a
    // pair of w and s, AxisPositive gives w and AxisNegative gives s; a single key on an axis is
    // passed over.
    for (const InputSource& s : *sources) {
        if (line.slot == ControlSlot::Button && s.kind == Kind::Key)
            return s.name;
        if (s.kind == Kind::KeyPair && line.slot == ControlSlot::AxisPositive)
            return s.name;
        if (s.kind == Kind::KeyPair && line.slot == ControlSlot::AxisNegative)
            return s.negative;
    }
    return "";
}

// Puts the parts in the given order, so W and Up become "W / Up". An empty list gives a dash,
// which keeps the cell from looking blank.
std::string Join(const std::vector<std::string>& parts) {
    if (parts.empty())
        return "—";
    std::string out;
    for (const std::string& p : parts) {
        if (!out.empty())
            out += " / ";
        out += p;
    }
    return out;
}

// Compares names as displayed, so different sources that read the same appear once, at the place
// of the first.
void AddOnce(std::vector<std::string>& parts, std::string part) {
    if (std::find(parts.begin(), parts.end(), part) == parts.end())
        parts.push_back(std::move(part));
}

// Changes only ASCII letters at the start or after a space, as in "page up" to "Page Up"; other
// bytes, such as those of UTF-8 text, pass through unchanged.
std::string TitleCase(std::string_view text) {
    std::string out(text);
    bool start = true;
    for (char& c : out) {
        if (start && c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
        start = c == ' ';
    }
    return out;
}

}  // namespace

std::vector<ControlLine> ControlLines(const InputBindings& bindings) {
    std::vector<ControlLine> lines;
    std::vector<std::string> shown;
    for (const GameLine& g : kGameLines) {
        ControlLine line{g.action, g.slot, g.caption};
        // An action the bindings lack gets no line, so later calls for a returned line find its
        // sources as long as the same actions are bound.
        if (!SourcesOf(bindings, line))
            continue;
        lines.push_back(line);
        shown.push_back(g.action);
    }
    // Looks at the names already listed from the table, so that the loops below add only the
    // remaining actions.
    auto known = [&](const std::string& name) { return std::find(shown.begin(), shown.end(), name) != shown.end(); };
    for (const auto* map : {&bindings.buttons, &bindings.toggles}) {
        for (const auto& [name, sources] : *map) {
            if (!known(name))
                lines.push_back({name, ControlSlot::Button, name});
        }
    }
    for (const auto& [name, sources] : bindings.axes) {
        if (known(name))
            continue;
        // An axis outside the table becomes two lines when it has a key pair, for example "Lean +"
        // and "Lean -" for one called Lean. Without a pair it becomes a single Look line, which
        // CanRebind refuses.
        if (HasKeyPair(sources)) {
            lines.push_back({name, ControlSlot::AxisPositive, name + " +"});
            lines.push_back({name, ControlSlot::AxisNegative, name + " -"});
        } else {
            lines.push_back({name, ControlSlot::Look, name});
        }
    }
    return lines;
}

std::string KeyDisplayName(std::string_view key) {
    static const std::map<std::string, std::string, std::less<>> names = {
        {"space", "空格键"},       {"left shift", "左 Shift"}, {"right shift", "右 Shift"}, {"left ctrl", "左 Ctrl"},
        {"right ctrl", "右 Ctrl"}, {"left alt", "左 Alt"},     {"right alt", "右 Alt"},     {"escape", "Esc"},
        {"return", "回车键"},      {"backspace", "退格键"},    {"up", "上方向键"},          {"down", "下方向键"},
        {"left", "左方向键"},      {"right", "右方向键"},
    };
    // The transparent comparator std::less<> lets the map be searched with a string_view without
    // building a string. Keys not listed fall through to TitleCase, so "q" reads "Q".
    if (auto it = names.find(key); it != names.end())
        return Tr(it->second);
    return TitleCase(key);
}

// Both axes of a stick share one name, so an action bound to leftx and lefty shows the left stick
// once, thanks to AddOnce.
std::string PadDisplayName(std::string_view name) {
    static const std::map<std::string, std::string, std::less<>> names = {
        {"a", "A"},
        {"b", "B"},
        {"x", "X"},
        {"y", "Y"},
        {"back", "Back"},
        {"start", "Start"},
        {"guide", "Guide"},
        {"leftshoulder", "LB"},
        {"rightshoulder", "RB"},
        {"lefttrigger", "LT"},
        {"righttrigger", "RT"},
        {"leftstick", "左摇杆按下"},
        {"rightstick", "右摇杆按下"},
        {"leftx", "左摇杆"},
        {"lefty", "左摇杆"},
        {"rightx", "右摇杆"},
        {"righty", "右摇杆"},
        {"dpup", "十字键上"},
        {"dpdown", "十字键下"},
        {"dpleft", "十字键左"},
        {"dpright", "十字键右"},
    };
    if (auto it = names.find(name); it != names.end())
        return Tr(it->second);
    return TitleCase(name);
}

std::string KeysText(const InputBindings& bindings, const ControlLine& line) {
    const std::vector<InputSource>* sources = SourcesOf(bindings, line);
    if (!sources)
        return Join({});
    // A look line reads as the mouse whatever its sources are; the sources are not examined.
    if (line.slot == ControlSlot::Look)
        return Tr("鼠标");
    std::vector<std::string> parts;
    for (const InputSource& s : *sources) {
        // Each slot takes only what it can show: a Button line single keys, an axis line its own
        // half of each pair, and both of them mouse buttons.
        switch (s.kind) {
            case Kind::Key:
                if (line.slot == ControlSlot::Button)
                    AddOnce(parts, KeyDisplayName(s.name));
                break;
            case Kind::KeyPair:
                if (line.slot == ControlSlot::AxisPositive)
                    AddOnce(parts, KeyDisplayName(s.name));
                if (line.slot == ControlSlot::AxisNegative)
                    AddOnce(parts, KeyDisplayName(s.negative));
                break;
            // Buttons 0 to 2 have names of their own; any other number is written out, so 4 gives
            // "Mouse button 4" in English.
            case Kind::MouseButton: {
                const char* mouse[] = {"鼠标左键", "鼠标右键", "鼠标中键"};
                if (s.mouseButton >= 0 && s.mouseButton < 3)
                    AddOnce(parts, Tr(mouse[s.mouseButton]));
                else
                    AddOnce(parts, Tr("鼠标键") + " " + std::to_string(s.mouseButton));
                break;
            }
            // Controller inputs are left to PadText.
            default:
                break;
        }
    }
    return Join(parts);
}

// The slot plays no part in the choice of sources here, so both directions of an axis show the
// same stick. A missing action leaves parts empty and gives the dash.
std::string PadText(const InputBindings& bindings, const ControlLine& line) {
    const std::vector<InputSource>* sources = SourcesOf(bindings, line);
    std::vector<std::string> parts;
    if (sources) {
        for (const InputSource& s : *sources) {
            if (s.kind == Kind::PadButton || s.kind == Kind::PadAxis)
                AddOnce(parts, PadDisplayName(s.name));
        }
    }
    return Join(parts);
}

// Key names are compared exactly, in lower case. The empty name counts as unstorable, so a key
// that passes as Free always has a name.
KeyUse CheckKey(std::string_view key) {
    if (key == "escape" || key == "f1" || key == "f2" || key == "f3" || key == "f4" || key == "f11")
        return KeyUse::Reserved;
    // the bindings file separates sources with ',' and the keys of a pair with '/'
    if (key.empty() || key.find_first_of(",/") != std::string_view::npos)
        return KeyUse::Unstorable;
    return KeyUse::Free;
}

bool CanRebind(const ControlLine& line) {
    return line.slot != ControlSlot::Look;
}

// Works on a copy in two steps: first the old key goes wherever the new one was in use, then the
// new key goes on the line itself. With Jump on space and Dig on q, giving q to Jump leaves Dig on
// space and Jump on q.
InputBindings Rebind(const InputBindings& bindings, const ControlLine& line, const std::string& key) {
    InputBindings out = bindings;
    std::vector<InputSource>* own = SourcesOf(out, line);
    if (!own || !CanRebind(line) || CheckKey(key) != KeyUse::Free)
        return out;
    // The table gives Vertical and Horizontal two lines each even if their axis has no key pair,
    // so such a line can get this far. There is no half to write to, and the pair lookup at the
    // end relies on this check.
    if (line.slot != ControlSlot::Button && !HasKeyPair(*own))
        return out;
    // Read before anything changes, because the exchange below needs the key being given up. It is
    // empty for a button that has, say, only a mouse button.
    const std::string old = CurrentKey(out, line);
    if (old == key)
        return out;

    // the key leaves the line that has it, which takes the one given up here
    for (auto* map : {&out.buttons, &out.toggles, &out.axes}) {
        // The line's own sources are visited too, which turns a choice of its other key into a
        // swap. Jump on space and j, given j, first becomes space and space, then j and space; a w
        // and s pair given s for its positive side ends as s and w.
        for (auto& [name, sources] : *map) {
            for (auto it = sources.begin(); it != sources.end();) {
                if (it->kind == Kind::Key && it->name == key) {
                    // with no key to give back the other line loses it, unless that leaves it
                    // without any source (the file cannot hold an action bound to nothing)
                    if (old.empty() && sources.size() > 1) {
                        // erase returns the source after the removed one, so the increment at the
                        // end of the loop must be skipped or that source would be missed.
                        it = sources.erase(it);
                        continue;
                    }
                    if (!old.empty())
                        it->name = old;
                }
                // The halves are tested separately, so only the one that holds the key changes and
                // the other direction keeps its own.
                if (it->kind == Kind::KeyPair && !old.empty()) {
                    if (it->name == key)
                        it->name = old;
                    if (it->negative == key)
                        it->negative = old;
                }
                ++it;
            }
        }
    }

    // the line's own key
    own = SourcesOf(out, line);
    // Only the first key is replaced; further keys, mouse buttons and controller inputs stay. A
    // line without a key gets the new one in front, where KeysText lists it first.
    if (line.slot == ControlSlot::Button) {
        auto first = std::find_if(own->begin(), own->end(), [](const InputSource& s) { return s.kind == Kind::Key; });
        if (first != own->end())
            first->name = key;
        else
            own->insert(own->begin(), InputSource::Key(key));
        return out;
    }
    // Always finds a pair: its presence was checked above, and the exchange erases only single
    // keys.
    auto pair = std::find_if(own->begin(), own->end(), [](const InputSource& s) { return s.kind == Kind::KeyPair; });
    if (line.slot == ControlSlot::AxisPositive)
        pair->name = key;
    else
        pair->negative = key;
    return out;
}

// Each Chinese text must match, character for character, the one used in the tables or on the
// screen, or its English will not be found. The {} stands for the action's caption and has to stay
// in both languages, and the text for a failed save ends with a space in English because the error
// is appended directly.
void RegisterControlsTexts() {
    ew::texts::Register({
        {"按键设置", "Controls"},
        {"动作", "Action"},
        {"键盘和鼠标", "Keyboard and mouse"},
        {"手柄", "Controller"},
        {"恢复默认", "Reset to defaults"},
        {"返回", "Back"},
        {"点击一个动作，再按下新的键。", "Click an action, then press its new key."},
        {"按下一个键给“{}”（Esc 取消）", "Press a key for \"{}\" (Esc cancels)"},
        {"这个键留给游戏自己用，请换一个。", "That key is kept for the game itself; choose another."},
        {"这个键不能保存在按键文件里，请换一个。", "That key cannot be kept in the bindings file; choose another."},
        {"这个动作用鼠标和右摇杆，不用按键。", "This one follows the mouse and the right stick, not keys."},
        {"按键已保存。", "Saved."},
        {"请按键……", "Press a key..."},
        {"按键无法保存：", "The controls could not be saved: "},
        {"已恢复默认按键。", "The default controls are back."},
        {"前进", "Move forward"},
        {"后退", "Move back"},
        {"向左", "Move left"},
        {"向右", "Move right"},
        {"左右看", "Look left and right"},
        {"上下看", "Look up and down"},
        {"跳跃", "Jump"},
        {"挖掘", "Dig"},
        {"放置方块", "Place a block"},
        {"喷火", "Fire"},
        {"飞行（开/关）", "Fly (on/off)"},
        {"下坐骑", "Dismount"},
        {"方块菜单", "Block menu"},
        {"动作 1", "Action 1"},
        {"动作 2", "Action 2"},
        {"动作 3", "Action 3"},
        {"鼠标", "Mouse"},
        {"鼠标左键", "Left mouse button"},
        {"鼠标右键", "Right mouse button"},
        {"鼠标中键", "Middle mouse button"},
        {"鼠标键", "Mouse button"},
        {"空格键", "Space"},
        {"左 Shift", "Left Shift"},
        {"右 Shift", "Right Shift"},
        {"左 Ctrl", "Left Ctrl"},
        {"右 Ctrl", "Right Ctrl"},
        {"左 Alt", "Left Alt"},
        {"右 Alt", "Right Alt"},
        {"回车键", "Enter"},
        {"退格键", "Backspace"},
        {"上方向键", "Up"},
        {"下方向键", "Down"},
        {"左方向键", "Left"},
        {"右方向键", "Right"},
        {"左摇杆按下", "Left stick click"},
        {"右摇杆按下", "Right stick click"},
        {"左摇杆", "Left stick"},
        {"右摇杆", "Right stick"},
        {"十字键上", "D-pad up"},
        {"十字键下", "D-pad down"},
        {"十字键左", "D-pad left"},
        {"十字键右", "D-pad right"},
    });
}

}  // namespace shell
