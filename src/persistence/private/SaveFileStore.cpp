// The save-file chunk store.
#include "persistence/SaveFileStore.h"

#include <exception>
#include <string>

#include "engine/core/Log.h"
#include "persistence/SaveFiles.h"
#include "world/Chunk.h"

namespace ew {
namespace {

std::string Where(const MoxVoxel::Chunk& chunk) {
    return Serialization::FileName(chunk.worldPos);
}

}  // namespace

bool SaveFileStore::Load(MoxVoxel::Chunk& chunk) {
    try {
        return Serialization::Load(chunk);
    } catch (const std::exception& e) {
        Log::Error("SaveFileStore: cannot load " + Where(chunk) + ": " + e.what() + "; keeping the generated terrain");
        return false;
    }
}

void SaveFileStore::SaveChunk(MoxVoxel::Chunk& chunk) {
    try {
        Serialization::SaveChunk(chunk);
    } catch (const std::exception& e) {
        Log::Error("SaveFileStore: cannot save " + Where(chunk) + ": " + e.what() + "; the previous file is kept");
    }
}

}  // namespace ew
