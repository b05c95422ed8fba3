// The sun and the moon: two soft discs on one sky object that the day and night cycle turns. Each
// disc stays just inside the camera's far clip, centred on the camera, so it is drawn at the same
// size whatever the quality level.
#pragma once

namespace ew {
class Camera;
class GameObject;
class Scene;

// The sky object "Sun and Moon" with its two discs; `camera` may be null (a fixed distance).
GameObject* BuildSunAndMoon(Scene& scene, Camera* camera);

}  // namespace ew
