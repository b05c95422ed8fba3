// The world's chunk store on the save files. Whatever goes wrong with a file, the game goes on:
// a failed load leaves the generated terrain, a failed save is logged and the old file stays.
// Before it first reads or writes a world's folder it sweeps the temporary files that saves
// stopped by a crash left there (Serialization::SweepInterruptedSaves).
#pragma once

#include <set>
#include <string>

#include "world/ChunkHooks.h"

namespace ew {

class SaveFileStore final : public ChunkStore {
public:
    bool Load(MoxVoxel::Chunk& chunk) override;
    void SaveChunk(MoxVoxel::Chunk& chunk) override;

private:
    void SweepOnce(const MoxVoxel::Chunk& chunk);
    std::set<std::string, std::less<>> swept_;  // world names
};

}  // namespace ew
