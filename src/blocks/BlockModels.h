// Block models made in code, one template per kind that has a block class ("Blocks/" + kind
// name): the model the menu icon renders and the player holds in the hand. A model is the kind's
// own faces as a lone block draws them (cubes, plant crosses, a torch's stick); a cube whose six
// tiles are one strip of the atlas is made for the first strip and moved to its own by a
// BlockMatMover, the way one cube model serves every colour. Kinds whose look is a scene object of
// their own (doors, trapdoors, ladders, wall torches, poop, rainbows) carry a copy of it, scaled
// into one cell, when the scene has registered those objects' templates.
//
// The icon camera looks down at the icon stage (0, 1000, 0) from the south-west at a 30-degree
// fall, so a unit block fills most of its square picture; its background is see-through.
#pragma once

#include <string>

#include "blocks/BlockObj.h"

namespace ew {
class Camera;
class Scene;
struct Template;
}  // namespace ew

namespace ew {

std::string BlockModelPath(BlockObj::BlockType type);

// The kind's model template, registered in `scene` on first need; nullptr for kinds without a
// block class (air, teleport, none).
const Template* BlockModelTemplate(Scene& scene, BlockObj::BlockType type);

// The menu's icon camera ("Icon Camera"), inactive until an icon is made.
Camera* CreateIconCamera(Scene& scene);

}  // namespace ew
