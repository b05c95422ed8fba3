// The save-file chunk store.
#include "persistence/SaveFileStore.h"

#include <exception>
#include <string>

#include "engine/core/Log.h"
#include "persistence/SaveFiles.h"
#include "world/Chunk.h"
#include "world/World.h"

namespace ew {
namespace {

// Runs chunk loads and saves through the Serialization functions and turns the exceptions they
// throw into log lines. Both paths sweep the chunk's world first, so a save cut short can be put
// back before its file is read or overwritten. A failed load returns false, and the chunk keeps
// its generated terrain.
std::string Where(const MoxVoxel::Chunk& chunk) {
    return Serialization::FileName(chunk.worldPos);
}

}  // namespace

void SaveFileStore::SweepOnce(const MoxVoxel::Chunk& chunk) {
    if (!chunk.world || swept_.count(chunk.world->worldName)) return;
    // Recorded before the attempt, so a sweep that throws is not tried again for each later chunk.
    swept_.insert(chunk.world->worldName);
    try {
        Serialization::SweepInterruptedSaves(chunk.world->worldName);
    } catch (const std::exception& e) {
        Log::Warning(std::string("SaveFileStore: cannot look for unfinished saves: ") + e.what());
    }
}

bool SaveFileStore::Load(MoxVoxel::Chunk& chunk) {
    SweepOnce(chunk);
    try {
        return Serialization::Load(chunk);
    } catch (const std::exception& e) {
        Log::Error("SaveFileStore: cannot load " + Where(chunk) + ": " + e.what() + "; keeping the generated terrain");
        return false;
    }
}

void SaveFileStore::SaveChunk(MoxVoxel::Chunk& chunk) {
    SweepOnce(chunk);
    try {
        Serialization::SaveChunk(chunk);
    } catch (const std::exception& e) {
        Log::Error("SaveFileStore: cannot save " + Where(chunk) + ": " + e.what() + "; the previous file is kept");
    }
}

}  // namespace ew
