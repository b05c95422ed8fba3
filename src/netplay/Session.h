// What a session of playing together is tied to in the running game: the world it serves or
// mirrors, the local player (none on a dedicated server), the day and night cycle and the chunk
// streaming around the player. The game scene hands these in when it starts a session.
#pragma once

#include <string>

#include "engine/math/MathUtil.h"

class DayNightCycle;

namespace ew {
class GameObject;
class LoadChunks;
class World;
}  // namespace ew

namespace ew::netplay {

struct SessionLinks {
    World* world = nullptr;
    GameObject* player = nullptr;
    DayNightCycle* dayNight = nullptr;
    LoadChunks* streaming = nullptr;
};

// Another player as this end sees them.
struct PlayerView {
    std::string name;
    Vector3 position{0, 0, 0};
};

}  // namespace ew::netplay
