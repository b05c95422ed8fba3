// What a run of the playable game adds around its scene: the scripted input of --script with the
// game's own script actions, and the player's part of the --dump state.
//
// Game actions of the script format (see README.md, "Scripted input"):
//   T click OBJECT     tap the interface object of that name (a message box answer, a button)
//   T equip KIND       hold the catalogue entry of that block kind (BlockObj::BlockType name)
//   T dump FILE        write the state dump to FILE now
//   T quit             end the run (the game saves as on any quit)
#pragma once

#include <string>

namespace ew {
class Engine;
}

namespace ew::app {

struct GameScene;

// Reads and checks the script and starts playing it. False with "FILE: line N: ..." in *error.
bool InstallScript(Engine& engine, GameScene& game, const std::string& path, std::string* error);

// The state dump of DumpGameState with the player's state added under "player".
std::string DumpGameSceneState(Engine& engine, const GameScene& game);

}  // namespace ew::app
