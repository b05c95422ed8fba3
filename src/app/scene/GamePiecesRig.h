// Pieces of the game scene that sit on the player and the interface and that nothing else wires:
// the compass on the interface, whose needle turns toward the world's start (where a new world
// puts the player) as the player turns; the swing of the hand when the player digs, played by an
// animator on the arm from the player's "Dig" trigger; the application focus tracker; and the
// service mailbox line on the pause panel. Build them with the rest of the scene, while it is
// inactive, after the player rig and the interface.
#pragma once

namespace ew {
class Compass;
class CompassNeedleGraphic;
class GameObject;
class Scene;
struct PlayerRig;
namespace anim {
class Animator;
}
}  // namespace ew

namespace rewards {
class EmailWork;
}

namespace shell {
class DetectFocus;
}

namespace ew::app {

// The names the scene gives them (the tests and scripts look for these).
inline constexpr const char* kCompassName = "Compass";
inline constexpr const char* kDigState = "Dig";
inline constexpr const char* kArmIdleState = "Idle";

struct GamePieces {
    Compass* compass = nullptr;
    CompassNeedleGraphic* needle = nullptr;
    GameObject* compassPointer = nullptr;  // under the player's body: turns with it
    anim::Animator* arm = nullptr;
    shell::DetectFocus* focus = nullptr;
    rewards::EmailWork* mailbox = nullptr;  // on the pause panel; null when the scene has none
};

// `hud` is the game's screen canvas object (it holds the pause panel).
GamePieces BuildGamePieces(Scene& scene, const PlayerRig& player, GameObject* hud);

}  // namespace ew::app
