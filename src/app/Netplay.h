// Playing together, as the command line asks for it: `--host [PORT]` serves the world the game
// plays, `--join HOST[:PORT]` mirrors a server's world, and `emberwild-server` serves a world
// with no player of its own. The sessions live in the engine's services (netplay/ServerSession.h,
// netplay/ClientSession.h); this file ties them to a built scene and adds them to the state dump.
#pragma once

#include <string>

#include "app/scene/GameScene.h"

namespace ew {
class Engine;
}

namespace ew::app {

struct Options;

// Starts the session the options ask for on a game scene just built; false (logged) when the
// port cannot be bound or the address is not one. Without --host or --join it does nothing.
bool StartNetplay(Engine& engine, GameScene& game, const Options& options);

// `"players": [...], "connection": {...},` for the state dump, or empty without a session.
std::string DumpNetplay(Engine& engine);

// The dedicated server: the world of --world in --data-dir, served on --port until the process
// is told to stop (SIGINT, SIGTERM) or --frames have run; frames are paced to real time.
int RunServer(const Options& options);

// The server's command line: --data-dir DIR [--port PORT] [--world NAME] [--max-players N]
// [--frames N] [--dump FILE].
int ServerMain(int argc, char** argv);

}  // namespace ew::app
