/*
 * Looks the sea level up in the current services on each call.
 */
#include "world/WaterLevel.h"

#include "engine/scene/Services.h"

namespace ew {

float WaterHeight() { return Services::Current().Get<SeaLevel>().waterHeight; }

}  // namespace ew
