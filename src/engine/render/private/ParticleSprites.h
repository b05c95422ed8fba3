// The renderer's built-in particle sprite sheet: one white 32 × 32 shape per ParticleShape,
// side by side, with soft alpha edges; particles tint it with their colour.
#pragma once

#include "engine/render/Image.h"

namespace ew {

inline constexpr int kParticleSpriteSize = 32;
Image PaintParticleSprites();

}  // namespace ew
