// The player's facing as the shaped block kinds read it when they are created. The blocks layer
// cannot see the player, so the game scene installs `yaw` (a function returning the first-person
// controller's yaw in degrees) in its engine's services; until it does, the facing is north (0).
#pragma once

#include <functional>

namespace ew {

struct PlayerFacing {
    // Installed by the game scene; empty reads as 0 degrees.
    std::function<float()> yaw;

    // The facing of the running game (see Services::Current).
    static PlayerFacing& Current();

    // The yaw mapped into [0, 360), whatever sign or range the source reports.
    static float Yaw();
    // yaw / 90 rounded to the nearest integer, ties to even: 0 to 4 (4 turns like 0).
    static int QuarterTurns();
    // QuarterTurns() * 90: the turn of stairs, roofs, ladders and wall torches (0 to 360).
    static int RoundedYRot() { return QuarterTurns() * 90; }
};

}  // namespace ew
