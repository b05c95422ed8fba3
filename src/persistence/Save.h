// The root object of every save file: the changed blocks of one chunk (keyed by their local cell)
// or the creatures of one world (keyed by their saved cell). Dictionaries are kept as pair lists
// in stored order, which is the order the files hold them in.
#pragma once

#include <memory>
#include <utility>
#include <vector>

#include "creatures/record/Creature.h"
#include "world/Block.h"
#include "world/WorldPos.h"

namespace ew {

namespace MoxVoxel {
class Chunk;
}

// No stored kind points at another block yet. Fences (their neighbours) and fires (the block they
// wrap) will: a Save that holds them must then break those references when it goes, or the
// shared pointers keep each other alive.
class Save {
public:
    std::vector<std::pair<WorldPos, BlockRef>> blocks;
    std::vector<std::pair<WorldPos, std::shared_ptr<Creature>>> creatures;

    // Both dictionaries empty.
    Save() = default;
    // The chunk's changed blocks, x outer, then y, then z; a burning block is kept as a new air
    // block, so a fire never outlives the chunk that held it.
    explicit Save(const MoxVoxel::Chunk& chunk);

    // Adds creatures under their worldPos in list order; a position already taken keeps the
    // creature that came first.
    void SaveCreatures(const std::vector<std::shared_ptr<Creature>>& creatureList);
};

}  // namespace ew
