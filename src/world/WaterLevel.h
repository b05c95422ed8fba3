// The sea level, shared by terrain generation, chunk edits and everything that asks whether a
// cell is at the water surface. It is 10 in every game; it is a value of the running game (kept
// in its engine's services) rather than a constant only so that tests can move the sea out of
// the way or within reach. Read it once per piece of work.
#pragma once

namespace ew {

struct SeaLevel {
    float waterHeight = 10.0f;
};

// The sea level of the running game (see Services::Current).
float WaterHeight();
inline constexpr int waterHeightAddition = 3;

}  // namespace ew
