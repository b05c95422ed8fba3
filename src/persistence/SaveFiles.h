// The save-file half of the Serialization facade: one file per changed chunk and one creature
// file per world, each an [MS-NRBF] graph rooted at a Save, in the world's save folder
// (data folder / "voxelGameSaves" / world name /).
//
// Writes go to a temporary file in the same folder that is flushed and renamed over the old one,
// so a crash mid-save leaves the previous file. A file that cannot be read or decoded is logged
// and moved aside (its name + ".corrupt-" + UTC time stamp, never deleted), and the caller goes on
// as if there were no file: a chunk keeps its generated terrain. Problems outside the files
// themselves (a world name that is not a safe folder name, a folder that cannot be made, a failed
// write) throw, and the chunk store turns them into log lines.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "creatures/record/Creature.h"
#include "persistence/prefs/Serialization.h"
#include "persistence/Save.h"
#include "world/WorldPos.h"

namespace ew {
class World;
namespace MoxVoxel {
class Chunk;
}
}  // namespace ew

namespace Serialization {

inline constexpr std::string_view creatureFileName = "creature.bin";

// The save folder of a world, ending in "/", created with its parents when missing. Throws
// std::invalid_argument for a world name that is not a single safe path segment.
std::string SaveLocation(std::string_view worldName);

// x + "," + y + "," + z + ".bin" from a chunk origin.
std::string FileName(const ew::WorldPos& chunkLocation);

// Writes the chunk's changed blocks; a chunk without any writes nothing and keeps an older file.
void SaveChunk(const ew::MoxVoxel::Chunk& chunk);

// Lays the chunk's stored blocks over its cells. True if a file was read; false if there was none
// or it was set aside as unreadable.
bool Load(ew::MoxVoxel::Chunk& chunk);

// Writes "creature.bin"; an empty list writes nothing and keeps an older file.
void SaveCreatures(const std::vector<std::shared_ptr<ew::Creature>>& creatures, const ew::World& world);
void SaveCreatures(const std::vector<std::shared_ptr<ew::Creature>>& creatures, std::string_view worldName);

// The stored creatures in stored order; none when there is no (readable) creature file.
std::optional<std::vector<std::shared_ptr<ew::Creature>>> LoadCreatures(const ew::World& world);
std::optional<std::vector<std::shared_ptr<ew::Creature>>> LoadCreatures(std::string_view worldName);

// --- the pieces, for the save tool and tests ---

// Encodes a Save as the platform serialiser does.
std::vector<std::uint8_t> EncodeSave(const ew::Save& save);
// Decodes a Save; throws ew::nrbf::FormatError or MappingError.
std::shared_ptr<ew::Save> DecodeSave(std::span<const std::uint8_t> bytes);

// Drops what a decoded Save still holds, first cutting the links between its blocks (fences that
// point at each other, a fire and the block it wraps), which reference counting alone would never
// free. Blocks already moved into a chunk are not touched.
void ReleaseSave(ew::Save& save);
// Reads and decodes a file. On any failure the file is logged and moved aside, and the result is
// null; a missing file is null without a log line.
std::shared_ptr<ew::Save> ReadSaveFile(const std::filesystem::path& path);
// Renames a bad file to its name + ".corrupt-YYYYMMDDTHHMMSSZ" (+ "-N" if that is taken); returns
// the new path, or empty when the rename failed (logged).
std::filesystem::path MoveAside(const std::filesystem::path& path);

}  // namespace Serialization
