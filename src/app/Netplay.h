// Playing together, as the command line or the start screen asks for it: `--host [PORT]` (Host)
// serves the world the game plays, `--join HOST[:PORT]` (Join) mirrors a server's world, and
// `emberwild-server` serves a world with no player of its own. The sessions live in the engine's
// services (netplay/ServerSession.h, netplay/ClientSession.h); this file ties them to a built
// scene and adds them to the state dump.
#pragma once

#include <string>

#include "app/scene/GameScene.h"

class DayNightCycle;

namespace ew {
class CreatureManager;
class Engine;
class PhysicsWorld;
}  // namespace ew

namespace ew::app {

struct Options;

// Starts the session the options ask for on a game scene just built; false (logged) when the
// port cannot be bound or the address is not one. Without --host or --join it does nothing.
bool StartNetplay(Engine& engine, GameScene& game, const Options& options);

// The options with the start screen's Host or Join laid over them (the command line's --host and
// --join come first).
Options WithNetplayChoice(Engine& engine, const Options& options);

// On a game scene just built: starts the session of the options or of the start screen's choice,
// now when one is made, else at the choice (the start screen builds the game scene in the
// background before the player chooses). One session per game: a second start does nothing.
void StartNetplayWhenChosen(Engine& engine, GameScene& game, const Options& options);

// `"players": [...], "connection": {...},` for the state dump, or empty without a session.
std::string DumpNetplay(Engine& engine);

// What the dedicated server runs: the world of --world with its sky and its creatures (simulated
// and saved as in a game), stepped without a game manager.
struct ServerScene {
    WorldScene world;
    DayNightCycle* sky = nullptr;
    CreatureManager* creatures = nullptr;
};
ServerScene BuildServerScene(Engine& engine, PhysicsWorld& physics, const Options& options);

// The dedicated server: the world of --world in --data-dir, served on --port until the process
// is told to stop (SIGINT, SIGTERM) or --frames have run; frames are paced to real time.
int RunServer(const Options& options);

// The server's command line: --data-dir DIR [--port PORT] [--world NAME] [--max-players N]
// [--frames N] [--dump FILE].
int ServerMain(int argc, char** argv);

}  // namespace ew::app
