// Scripted input for headless runs and reproductions (--script FILE).
//
// One command a line: a time in seconds of game time, an action, and its arguments.
//   # comments and blank lines are ignored
//   0.0  hold Jump            press a named button and keep it held
//   0.5  release Jump         let it go
//   0.6  press Dig            press and release in the next frame
//   1.0  axis Vertical 1      set a virtual axis (kept until set again)
//   1.0  axis "Mouse X" 0.5   a name with spaces is written in double quotes
//   1.0  mouse 30 -10         move the mouse by pixels (look)
//   2.0  toggle Fly on        set a toggle button (on|off), reported as a press or release
//   2.5  key escape           press a key for one frame
//   3.0  host ADManager Video_CallBack [ARG]   a message from the host application
// The game adds its own actions (click OBJECT, type [FIELD] TEXT, equip KIND, dump FILE, quit)
// with AddAction.
// Times must not go backwards. A malformed line is reported with its line number.
//
// A script is a test: a step that cannot happen must not pass unnoticed. Given the game's names
// (SetInputNames), a button, toggle or axis the game does not read fails the script, since a
// virtual press of any name is taken and simply never read; a host message needs an active
// object of that name; a game action that cannot do its step calls Fail. The first failure ends
// the script with "line N: ..." in failure(); the player logs it and asks the engine to quit, and
// the runner turns it into the exit code. Key names (`key NAME`) must be names the keyboard
// reports (KeyNames.h), and axis and mouse values must fit a 32-bit float: both are checked when
// the script is parsed.
#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/input/InputBindings.h"
#include "engine/scene/Component.h"

namespace ew {

class Scene;

struct ScriptCommand {
    double time = 0;
    std::string action;
    std::vector<std::string> args;
    int line = 0;
};

struct ScriptAction {
    int minArgs = 0;
    int maxArgs = 0;
    // Empty for the built-in actions. A step that cannot be done calls InputScript::Fail.
    std::function<void(const std::vector<std::string>&)> run;
};

class InputScript {
public:
    InputScript();

    // Registers an action of the game; the built-in ones cannot be replaced.
    void AddAction(const std::string& name, ScriptAction action);
    // The buttons, toggles and axes the game reads (its bindings table; the sources do not
    // matter). Without it every name is taken.
    void SetInputNames(InputBindings names) { names_ = std::move(names); }

    // Parses `text`; false with "line N: ..." in *error on the first bad line.
    bool Parse(std::string_view text, std::string* error);
    const std::vector<ScriptCommand>& commands() const { return commands_; }

    // Runs every command due at `time`; returns false once the script is finished or failed.
    // With a scene, a host message to an object that is not active there fails the script.
    bool RunUntil(double time, const Scene* scene = nullptr);
    bool finished() const {
        return failed() || (next_ >= commands_.size() && pendingReleases_.empty() && pendingKeyUps_.empty());
    }

    // Ends the script: the command being run could not do its step. Nothing after it plays.
    void Fail(const std::string& why);
    bool failed() const { return !failure_.empty(); }
    // "line N: ACTION: why" of the first failure; empty while the script is sound.
    const std::string& failure() const { return failure_; }

private:
    void Run(const ScriptCommand& c, const Scene* scene);

    std::map<std::string, ScriptAction, std::less<>> actions_;
    std::optional<InputBindings> names_;
    std::vector<ScriptCommand> commands_;
    std::size_t next_ = 0;
    const ScriptCommand* running_ = nullptr;
    std::string failure_;
    std::vector<std::string> pendingReleases_;  // "press" and "key" let go one frame later
    std::vector<std::string> pendingKeyUps_;
};

// Plays an InputScript in the frame loop (every frame, before the other components). A failed
// script is logged as an error and the engine is asked to quit. Its clock is the game's time
// with the stretches the game spent paused (time scale 0) added back, so a script that pauses
// the game still reaches the line that resumes it; unpaused it is the game's time exactly.
class ScriptedInputPlayer : public Component {
public:
    InputScript script;
    void Update() override;

private:
    double timeNotScaled_ = 0;  // game time the time scale took away
};

}  // namespace ew
