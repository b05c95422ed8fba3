// The dragon menu's pictures: a creature copy placed far above the world at (0, 2000, 0), turned
// to (0, 150, 0) so that it shows three quarters of its face, and a camera aimed at that point
// drawing it once into a 256 × 256 texture with a see-through background.
#pragma once

#include <memory>

#include "engine/math/MathUtil.h"

namespace ew {
class Camera;
class GameObject;
class RenderTexture;
}  // namespace ew

namespace ew::creature_art {

inline constexpr int kMenuPictureSize = 256;
inline const Vector3 kMenuPicturePlace{0, 2000, 0};
inline const Vector3 kMenuPictureTurn{0, 150, 0};

// Aims the camera at the picture place from the side the creature looks to, framing a whole
// dragon, and clears to transparent. The camera may stay inactive: pictures are drawn on demand.
void SetUpMenuCamera(Camera& camera);

// Places `creature` at the picture place, poses animators that have not stepped yet in their
// first state, draws `camera` once into a new texture and returns it (null when there is no
// renderer: headless runs draw no pictures).
std::shared_ptr<RenderTexture> DrawMenuPicture(Camera& camera, GameObject& creature);

}  // namespace ew::creature_art
