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
#include <stdexcept>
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
// Decodes a Save the game can use; throws ew::nrbf::FormatError or MappingError for a stream
// that does not decode, and SaveRefused for one the game will not load. This is the one test the
// game, the save tool and the fuzz target share.
std::shared_ptr<ew::Save> DecodeSave(std::span<const std::uint8_t> bytes);

// A save file that decodes but holds what the game never writes and cannot run: a fire wrapped
// around another fire (a burning block does not burn again). A fire that leads back to itself, or
// two that name each other, would send every question asked of the cell round for ever.
// Fence links may form cycles (three posts in a row end up joined round), so those load.
class SaveRefused : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};
// Why the game refuses a decoded Save, or empty when it does not.
std::string RefusalOf(const ew::Save& save);

// Drops what a decoded Save still holds, first cutting the links between its blocks (fences that
// point at each other, a fire and the block it wraps), which reference counting alone would never
// free. Blocks already moved into a chunk, and whatever they link to, are not touched.
void ReleaseSave(ew::Save& save);
// Lays a decoded Save's blocks over the chunk's cells (keys outside the chunk are logged, naming
// `source`, and left out), then releases the rest of the Save. Load does this with the file.
void MergeIntoChunk(ew::MoxVoxel::Chunk& chunk, ew::Save& save, std::string_view source);

// Temporary files of saves that a crash or a kill stopped (".NAME.tmp-..."; see WriteFileAtomic).
// The game sweeps a world's folder once, before it reads the world: a temporary file goes when
// NAME itself reads as a save; when NAME is missing or unreadable and the temporary file holds a
// whole save, it becomes NAME (an unreadable NAME is moved aside first), since it is the newer
// one; a temporary file that is not a whole save goes. Returns the number of files handled.
int SweepInterruptedSaves(std::string_view worldName);
// The file a temporary file of a save was writing ("0,0,0.bin" for ".0,0,0.bin.tmp-1-2-3"), or
// empty for any other name.
std::string InterruptedSaveTarget(std::string_view fileName);
// Reads and decodes a file. On any failure the file is logged and moved aside, and the result is
// null; a missing file is null without a log line.
std::shared_ptr<ew::Save> ReadSaveFile(const std::filesystem::path& path);
// Renames a bad file to its name + ".corrupt-YYYYMMDDTHHMMSSZ" (+ "-N" if that is taken); returns
// the new path, or empty when the rename failed (logged).
std::filesystem::path MoveAside(const std::filesystem::path& path);

}  // namespace Serialization
