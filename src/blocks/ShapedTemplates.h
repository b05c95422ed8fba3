// Templates of the shaped block kinds' scene objects, made in code: the ladder, the six doors and
// the trapdoor, the torch flame, the wall torch, poop, the rainbow and the fire.
#pragma once

namespace ew {
class Scene;
}

namespace ew {

// Registers "Objects/Ladder", "Objects/Door", "Objects/DoorBlue", "Objects/DoorGreen",
// "Objects/DoorPink", "Objects/DoorPurple", "Objects/DoorYellow", "Objects/Trapdoor",
// "Objects/Flame", "Objects/WallTorch", "Objects/Poop", "Objects/Rainbow" and "Objects/Fire".
void RegisterShapedTemplates(Scene& scene);

}  // namespace ew
