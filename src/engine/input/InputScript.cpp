#include "engine/input/InputScript.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <sstream>

#include "engine/core/Log.h"
#include "engine/host/HostBridge.h"
#include "engine/input/Input.h"
#include "engine/input/KeyNames.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Scene.h"

namespace ew {
namespace {

bool ParseDouble(const std::string& s, double& out) {
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && p == s.data() + s.size() && std::isfinite(out);
}

// Axis and mouse values are 32-bit floats in the game: a number that does not fit one (too large,
// or so small it would vanish to zero) is a mistake in the script, said at its line.
bool ParseFloat(const std::string& s, float& out) {
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && p == s.data() + s.size() && std::isfinite(out);
}

// Why `text` is no value of `what`, or empty when it is one.
std::string FloatProblem(const std::string& text, const char* what) {
    float f;
    if (ParseFloat(text, f)) return {};
    double d;
    if (!ParseDouble(text, d)) return std::string(what) + " must be a number, got '" + text + "'";
    return std::string(what) + " " + text + " is outside the range of a 32-bit float (magnitudes from 1.2e-38 to 3.4e38, or 0)";
}

float FloatOf(const std::string& text) {
    float f = 0;
    ParseFloat(text, f);  // checked when the script was parsed
    return f;
}

const char* const kBuiltIns[] = {"hold", "release", "press", "axis", "mouse", "toggle", "key", "host"};

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f'; }

// Words of a line. A word in double quotes may hold spaces and '#' ("Main Menu"); elsewhere '#'
// starts a comment. A quote only opens a word and closes it, so a stray one is a mistake rather
// than a guess at what was meant.
bool SplitWords(const std::string& line, std::vector<std::string>& words, std::string& why) {
    std::size_t i = 0;
    const std::size_t n = line.size();
    while (i < n) {
        if (IsSpace(line[i])) {
            ++i;
            continue;
        }
        if (line[i] == '#') break;
        if (line[i] == '"') {
            std::size_t close = line.find('"', i + 1);
            if (close == std::string::npos) {
                why = "a quoted name is not closed";
                return false;
            }
            if (close + 1 < n && !IsSpace(line[close + 1]) && line[close + 1] != '#') {
                why = "a quoted name must be followed by a space";
                return false;
            }
            words.push_back(line.substr(i + 1, close - i - 1));
            i = close + 1;
            continue;
        }
        std::size_t end = i;
        for (; end < n && !IsSpace(line[end]) && line[end] != '#'; ++end) {
            if (line[end] == '"') {
                why = "a quote must start a word";
                return false;
            }
        }
        words.push_back(line.substr(i, end - i));
        i = end;
    }
    return true;
}

template <class Map>
std::string Names(const Map& map) {
    std::string out;
    for (const auto& [name, sources] : map) out.append(out.empty() ? "" : ", ").append(name);
    return out.empty() ? "none" : out;
}

}  // namespace

InputScript::InputScript() {
    actions_["hold"] = {1, 1, {}};
    actions_["release"] = {1, 1, {}};
    actions_["press"] = {1, 1, {}};
    actions_["axis"] = {2, 2, {}};
    actions_["mouse"] = {2, 2, {}};
    actions_["toggle"] = {2, 2, {}};
    actions_["key"] = {1, 1, {}};
    actions_["host"] = {2, 3, {}};
}

void InputScript::AddAction(const std::string& name, ScriptAction action) {
    for (const char* b : kBuiltIns) {
        if (name == b) return;
    }
    actions_[name] = std::move(action);
}

bool InputScript::Parse(std::string_view text, std::string* error) {
    commands_.clear();
    next_ = 0;
    failure_.clear();
    pendingReleases_.clear();
    pendingKeyUps_.clear();
    std::istringstream in{std::string(text)};
    std::string line;
    int lineNo = 0;
    double last = 0;
    auto fail = [&](const std::string& why) {
        if (error) *error = "line " + std::to_string(lineNo) + ": " + why;
        commands_.clear();
        return false;
    };
    while (std::getline(in, line)) {
        ++lineNo;
        std::vector<std::string> w;
        std::string bad;
        if (!SplitWords(line, w, bad)) return fail(bad);
        if (w.empty()) continue;
        ScriptCommand c;
        c.line = lineNo;
        if (!ParseDouble(w[0], c.time) || c.time < 0) return fail("expected a time in seconds, got '" + w[0] + "'");
        if (c.time < last) return fail("time " + w[0] + " goes backwards");
        last = c.time;
        if (w.size() < 2) return fail("missing action after the time");
        c.action = w[1];
        auto it = actions_.find(c.action);
        if (it == actions_.end()) return fail("unknown action '" + c.action + "'");
        c.args.assign(w.begin() + 2, w.end());
        int n = static_cast<int>(c.args.size());
        if (n < it->second.minArgs || n > it->second.maxArgs) {
            // built with append: g++ 12 warns falsely (-Wrestrict) on "literal" + std::string here
            std::string why = "'";
            why.append(c.action).append("' takes ").append(std::to_string(it->second.minArgs));
            if (it->second.maxArgs != it->second.minArgs) why.append("-").append(std::to_string(it->second.maxArgs));
            why.append(" argument(s), got ").append(std::to_string(n));
            return fail(why);
        }
        if (c.action == "axis") {
            if (std::string why = FloatProblem(c.args[1], "the axis value"); !why.empty()) return fail(why);
        }
        if (c.action == "mouse") {
            for (const std::string& a : c.args) {
                if (std::string why = FloatProblem(a, "a mouse move"); !why.empty()) return fail(why);
            }
        }
        if (c.action == "key" && !IsKeyName(c.args[0])) {
            return fail("unknown key '" + c.args[0] +
                        "' (keys are named as the keyboard reports them: a, 1, space, left shift, escape, f1, keypad 1 ...)");
        }
        if (c.action == "toggle" && c.args[1] != "on" && c.args[1] != "off") return fail("toggle needs on or off");
        commands_.push_back(std::move(c));
    }
    return true;
}

void InputScript::Fail(const std::string& why) {
    if (failed()) return;  // the first failure is the one that explains the rest
    failure_ = running_ ? "line " + std::to_string(running_->line) + ": " + why : why;
    if (failure_.empty()) failure_ = "failed";
}

void InputScript::Run(const ScriptCommand& c, const Scene* scene) {
    const auto& a = c.args;
    if (c.action == "hold" || c.action == "release" || c.action == "press") {
        if (names_) {
            // a toggle pressed as a button would report a press without switching the toggle
            if (names_->toggles.count(a[0])) {
                return Fail(c.action + " " + a[0] + ": a toggle, switched with toggle " + a[0] + " on|off");
            }
            if (!names_->buttons.count(a[0])) {
                return Fail(c.action + " " + a[0] + ": the game has no button of that name (buttons: " +
                            Names(names_->buttons) + ")");
            }
        }
        if (c.action == "release") {
            Input::ReleaseButton(a[0]);
        } else {
            Input::PressButton(a[0]);
            if (c.action == "press") pendingReleases_.push_back(a[0]);
        }
    } else if (c.action == "axis") {
        if (names_ && !names_->axes.count(a[0])) {
            return Fail("axis " + a[0] + ": the game has no axis of that name (axes: " + Names(names_->axes) + ")");
        }
        Input::SetAxis(a[0], FloatOf(a[1]));
    } else if (c.action == "mouse") {
        Input::AddMouseDelta(FloatOf(a[0]), FloatOf(a[1]));
    } else if (c.action == "toggle") {
        if (names_ && !names_->toggles.count(a[0])) {
            return Fail("toggle " + a[0] + ": the game has no toggle of that name (toggles: " + Names(names_->toggles) +
                        ")");
        }
        Input::SetToggle(a[0], a[1] == "on");
    } else if (c.action == "key") {
        WindowEvent e;
        e.type = WindowEventType::KeyDown;
        e.key = a[0];
        Input::QueueEvent(e);
        pendingKeyUps_.push_back(a[0]);
    } else if (c.action == "host") {
        // the bridge delivers to the object of that name at the next frame start, or drops the
        // message with a warning: a script must hear of it now
        if (scene && !scene->Find(a[0])) return Fail("host " + a[0] + " " + a[1] + ": no active object of that name");
        HostBridge::Post(a[0], a[1], a.size() > 2 ? a[2] : "");
    } else {
        auto it = actions_.find(c.action);
        if (it != actions_.end() && it->second.run) it->second.run(a);
    }
}

void ScriptedInputPlayer::Update() {
    if (script.failed()) return;
    const Engine& e = engine();
    timeNotScaled_ += static_cast<double>(std::min(e.unscaledDeltaTime(), e.maximumDeltaTime) - e.deltaTime());
    script.RunUntil(e.time() + timeNotScaled_, &engine().scene());
    if (script.failed()) {
        Log::Error("script: " + script.failure());
        engine().RequestQuit();
    }
}

bool InputScript::RunUntil(double time, const Scene* scene) {
    // presses from the previous frame are let go first, so each lasts exactly one frame
    for (const auto& name : pendingReleases_) Input::ReleaseButton(name);
    pendingReleases_.clear();
    for (const auto& key : pendingKeyUps_) {
        WindowEvent e;
        e.type = WindowEventType::KeyUp;
        e.key = key;
        Input::QueueEvent(e);
    }
    pendingKeyUps_.clear();
    while (!failed() && next_ < commands_.size() && commands_[next_].time <= time + 1e-9) {
        running_ = &commands_[next_++];
        Run(*running_, scene);
        running_ = nullptr;
    }
    return !finished();
}

}  // namespace ew
