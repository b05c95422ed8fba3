// What a run of the playable game adds around its scene: the scripted input of --script with the
// game's own script actions, and the player's part of the --dump state.
//
// Game actions of the script format (see README.md, "Scripted input"):
//   T click OBJECT     tap the interface object of that name (a message box answer, a button)
//   T type [FIELD] TEXT  type TEXT (quoted when it has spaces) into the input field of that name,
//                      or without a name into the field that has the focus, then press Enter
//   T equip KIND       hold the catalogue entry of that block kind (BlockObj::BlockType name)
//   T dump FILE        write the state dump to FILE now
//   T quit             end the run (the game saves as on any quit)
// A click that reaches nothing of that name, a type with no such field (or, unnamed, no field with
// the focus), an equip without that entry or without a player, and a dump that cannot be written
// fail the script (see InputScript.h); the runners report it with ReportScriptFailure. The script
// lives across scene loads, so a script may go to the start screen and back (click "Main Menu",
// then the start screen's buttons).
#pragma once

#include <string>

namespace ew {
class Engine;
}

namespace ew::app {

struct GameScene;

// Reads and checks the script and starts playing it. False with "FILE: line N: ..." in *error.
bool InstallScript(Engine& engine, GameScene& game, const std::string& path, std::string* error);

// "line N: ..." of the installed script's failure; empty while it is sound or without a script.
std::string ScriptFailure(Engine& engine);
// With a failed script: prints "emberwild: PATH: line N: ..." to stderr and returns 2, the exit
// code of a bad script. Otherwise returns 0.
int ReportScriptFailure(Engine& engine, const std::string& path);

// The state dump of DumpGameState with the player's state added under "player"; only the engine
// state while another scene than the game is active.
std::string DumpGameSceneState(Engine& engine, const GameScene& game);

}  // namespace ew::app
