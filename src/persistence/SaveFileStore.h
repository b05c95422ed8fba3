// The world's chunk store on the save files. Whatever goes wrong with a file, the game goes on:
// a failed load leaves the generated terrain, a failed save is logged and the old file stays.
#pragma once

#include "world/ChunkHooks.h"

namespace ew {

class SaveFileStore final : public ChunkStore {
public:
    bool Load(MoxVoxel::Chunk& chunk) override;
    void SaveChunk(MoxVoxel::Chunk& chunk) override;
};

}  // namespace ew
