// Rounding of the player's yaw to quarter turns.
#include "blocks/PlayerFacing.h"

#include <cmath>

#include "engine/math/MathUtil.h"
#include "engine/scene/Services.h"

namespace ew {

PlayerFacing& PlayerFacing::Current() { return Services::Current().Get<PlayerFacing>(); }

float PlayerFacing::Yaw() {
    const PlayerFacing& facing = Current();
    float y = facing.yaw ? facing.yaw() : 0.0f;
    // NaN or infinity would survive fmod and reach the integer rounding.
    if (!std::isfinite(y)) return 0.0f;
    y = std::fmod(y, 360.0f);
    // fmod keeps the sign: -450 becomes -90, then 270.
    if (y < 0) y += 360.0f;
    return y;
}

// 45 degrees gives 0.5 and rounds to 0; 315 gives 3.5 and rounds to 4.
int PlayerFacing::QuarterTurns() { return math::RoundToInt(Yaw() / 90.0f); }

}  // namespace ew
