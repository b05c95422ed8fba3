// The start screen (title, the list of worlds, play, settings and contact, host and join, and the
// host's pages: more games, the privacy policy, the service mailbox, the data erase) and the
// small "Loading" scene, as scene definitions for the scene manager. The game scene is registered
// separately (GameScene.h).
#pragma once

namespace ew {
class Engine;
}

namespace ew {

inline constexpr const char* kStartSceneName = "Start";

// Registers "Start" and "Loading" with the engine's scene manager.
void RegisterStartupScenes(Engine& engine);

}  // namespace ew
