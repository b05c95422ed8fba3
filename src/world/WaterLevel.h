// The sea level, shared by terrain generation, chunk edits and everything that asks whether a
// cell is at the water surface. Terrain generation owns it (TerrainGen::waterHeight refers here);
// it lives in the world layer because chunk edits read it too.
#pragma once

namespace ew {

inline float waterHeight = 10.0f;
inline constexpr int waterHeightAddition = 3;

}  // namespace ew
