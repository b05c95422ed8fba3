// Collecting a chunk's changed blocks and a world's creatures into a Save.
#include "persistence/Save.h"

#include <unordered_set>

#include "engine/core/Log.h"
#include "world/BasicBlocks.h"
#include "world/Chunk.h"

namespace ew {

using MoxVoxel::Chunk;

// Gathers what a chunk or world must store into the Save's two pair lists. Kept blocks and
// creatures are shared with their owner rather than copied, so a later change to one shows in the
// Save too.
Save::Save(const Chunk& chunk) {
    for (int x = 0; x < Chunk::chunkSizeX; ++x) {
        for (int y = 0; y < Chunk::chunkSizeY; ++y) {
            for (int z = 0; z < Chunk::chunkSizeZ; ++z) {
                const BlockRef& block = chunk.Cell(x, y, z);
                if (!block || !block->changed) continue;
                if (block->isFire) blocks.emplace_back(WorldPos(x, y, z), NewBlock<BlockAir>());
                else blocks.emplace_back(WorldPos(x, y, z), block);
            }
        }
    }
}

void Save::SaveCreatures(const std::vector<std::shared_ptr<Creature>>& creatureList) {
    std::unordered_set<WorldPos, WorldPosHash> taken;
    // Seeding from the entries already held lets a second call add to the first without storing a
    // position twice.
    for (const auto& p : creatures) taken.insert(p.first);
    for (const auto& creature : creatureList) {
        if (!creature) {
            Log::Warning("Save: a creature list held an empty entry; it was left out");
            continue;
        }
        // The insert both tests and claims the position, so duplicates within this list are
        // dropped as well.
        if (!taken.insert(creature->worldPos).second) continue;
        creatures.emplace_back(creature->worldPos, creature);
    }
}

}  // namespace ew
