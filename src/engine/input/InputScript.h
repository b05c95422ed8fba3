// Scripted input for headless runs and reproductions (--script FILE).
//
// One command a line: a time in seconds of game time, an action, and its arguments.
//   # comments and blank lines are ignored
//   0.0  hold Jump            press a named button and keep it held
//   0.5  release Jump         let it go
//   0.6  press Dig            press and release in the next frame
//   1.0  axis Vertical 1      set a virtual axis (kept until set again)
//   1.0  mouse 30 -10         move the mouse by pixels (look)
//   2.0  toggle Fly on        set a toggle button (on|off), reported as a press or release
//   2.5  key escape           press a key for one frame
//   3.0  host ADManager Video_CallBack [ARG]   a message from the host application
// The game adds its own actions (click OBJECT, equip KIND, dump FILE, quit) with AddAction.
// Times must not go backwards. A malformed line is reported with its line number.
#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/Component.h"

namespace ew {

struct ScriptCommand {
    double time = 0;
    std::string action;
    std::vector<std::string> args;
    int line = 0;
};

struct ScriptAction {
    int minArgs = 0;
    int maxArgs = 0;
    std::function<void(const std::vector<std::string>&)> run;  // empty for the built-in actions
};

class InputScript {
public:
    InputScript();

    // Registers an action of the game; the built-in ones cannot be replaced.
    void AddAction(const std::string& name, ScriptAction action);

    // Parses `text`; false with "line N: ..." in *error on the first bad line.
    bool Parse(std::string_view text, std::string* error);
    const std::vector<ScriptCommand>& commands() const { return commands_; }

    // Runs every command due at `time`; returns false once the script is finished.
    bool RunUntil(double time);
    bool finished() const { return next_ >= commands_.size() && pendingReleases_.empty(); }

private:
    void Run(const ScriptCommand& c);

    std::map<std::string, ScriptAction, std::less<>> actions_;
    std::vector<ScriptCommand> commands_;
    std::size_t next_ = 0;
    std::vector<std::string> pendingReleases_;  // "press" and "key" let go one frame later
    std::vector<std::string> pendingKeyUps_;
};

// Plays an InputScript in the frame loop (every frame, before the other components).
class ScriptedInputPlayer : public Component {
public:
    InputScript script;
    void Update() override;
};

}  // namespace ew
