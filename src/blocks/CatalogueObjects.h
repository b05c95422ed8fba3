// The block menu's catalogue entries in the scene: one object with a BlockObj per kind that has
// its block class (see blocks/Catalogue.h), under the object "Block Catalogue".
#pragma once

#include <vector>

namespace ew {
class BlockObj;
class Scene;
}  // namespace ew

namespace ew {

std::vector<BlockObj*> BuildCatalogue(Scene& scene);

}  // namespace ew
