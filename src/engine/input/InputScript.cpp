#include "engine/input/InputScript.h"

#include <charconv>
#include <cmath>
#include <sstream>

#include "engine/host/HostBridge.h"
#include "engine/input/Input.h"
#include "engine/scene/Engine.h"

namespace ew {
namespace {

bool ParseDouble(const std::string& s, double& out) {
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && p == s.data() + s.size() && std::isfinite(out);
}

const char* const kBuiltIns[] = {"hold", "release", "press", "axis", "mouse", "toggle", "key", "host"};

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
        if (auto hash = line.find('#'); hash != std::string::npos) line.resize(hash);
        std::istringstream words(line);
        std::vector<std::string> w;
        for (std::string s; words >> s;) w.push_back(s);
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
        double number;
        if (c.action == "axis" && !ParseDouble(c.args[1], number)) return fail("axis value must be a number");
        if (c.action == "mouse" && (!ParseDouble(c.args[0], number) || !ParseDouble(c.args[1], number))) {
            return fail("mouse needs two numbers");
        }
        if (c.action == "toggle" && c.args[1] != "on" && c.args[1] != "off") return fail("toggle needs on or off");
        commands_.push_back(std::move(c));
    }
    return true;
}

void InputScript::Run(const ScriptCommand& c) {
    const auto& a = c.args;
    if (c.action == "hold") {
        Input::PressButton(a[0]);
    } else if (c.action == "release") {
        Input::ReleaseButton(a[0]);
    } else if (c.action == "press") {
        Input::PressButton(a[0]);
        pendingReleases_.push_back(a[0]);
    } else if (c.action == "axis") {
        Input::SetAxis(a[0], std::stof(a[1]));
    } else if (c.action == "mouse") {
        Input::AddMouseDelta(std::stof(a[0]), std::stof(a[1]));
    } else if (c.action == "toggle") {
        Input::SetToggle(a[0], a[1] == "on");
    } else if (c.action == "key") {
        WindowEvent e;
        e.type = WindowEventType::KeyDown;
        e.key = a[0];
        Input::QueueEvent(e);
        pendingKeyUps_.push_back(a[0]);
    } else if (c.action == "host") {
        HostBridge::Post(a[0], a[1], a.size() > 2 ? a[2] : "");
    } else {
        auto it = actions_.find(c.action);
        if (it != actions_.end() && it->second.run) it->second.run(a);
    }
}

void ScriptedInputPlayer::Update() { script.RunUntil(engine().time()); }

bool InputScript::RunUntil(double time) {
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
    while (next_ < commands_.size() && commands_[next_].time <= time + 1e-9) Run(commands_[next_++]);
    return !finished();
}

}  // namespace ew
