// What both runners set up around the game: the engine with input, the host bridge and the
// physics world; the three scenes registered (start screen, "Loading", game scene); the game
// scene loaded at once or the start screen shown; and --script installed on the game scene.
#pragma once

#include <memory>
#include <string>

#include "app/scene/GameScene.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/Engine.h"

namespace ew::app {

struct Options;

class GameSetup {
public:
    GameSetup(const Options& options, bool windowed);
    ~GameSetup();
    GameSetup(const GameSetup&) = delete;
    GameSetup& operator=(const GameSetup&) = delete;

    // Shows the start screen, or builds the game scene at once. False, with the reason, when the
    // script cannot be read.
    bool Start(bool startScreen, std::string* error);

    Engine& engine() { return engine_; }
    // The game scene most recently built (empty before the first).
    GameScene& game() { return game_; }
    bool gameBuilt() const { return gameBuilt_; }

private:
    const Options& options_;
    Engine engine_;
    PhysicsWorld physics_;
    GameScene game_;
    bool gameBuilt_ = false;
};

}  // namespace ew::app
