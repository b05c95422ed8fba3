// The executable's entry: parses the command line and runs the game, headless or in a window.
#pragma once

#include <exception>
#include <string>

namespace ew {
class Engine;
}

namespace ew::app {

// The exit code of a run that an error stopped (after the quit save); 2 is a usage or script
// mistake, 1 a file that could not be written.
inline constexpr int kExitInternalError = 3;

// Never lets an exception end the process unreported: one that escapes the game is printed and
// gives kExitInternalError.
int RunMain(int argc, char** argv);
int RunMainUnguarded(int argc, char** argv);

// What the runners do when an exception escapes a frame: report it, still run the game's quit
// (which saves the world and the player's place, as any quit does), and return kExitInternalError.
int EndAfterUncaught(Engine& engine, std::exception_ptr error);

// Why the --script path cannot be played (missing, a folder, unreadable), or empty. A pipe is
// fine (--script <(generate-steps)).
std::string ScriptFileProblem(const std::string& path);

}  // namespace ew::app
