// Chunk and creature files: paths, atomic writes, reads that set bad files aside.
#include "persistence/SaveFiles.h"

#include <algorithm>
#include <chrono>
#include <ctime>
#include <map>
#include <stdexcept>
#include <system_error>
#include <unordered_set>

#include "blocks/BlockLinks.h"
#include "blocks/FenceBlocks.h"
#include "blocks/FireBlocks.h"

#include "engine/core/Log.h"
#include "engine/fs/DataFolder.h"
#include "engine/fs/FileIO.h"
#include "persistence/SaveClasses.h"
#include "world/Chunk.h"
#include "world/World.h"
#include "world/WorldName.h"

namespace Serialization {
namespace fs = std::filesystem;
using ew::Log;
using ew::MoxVoxel::Chunk;

namespace {

// Moves chunks and creatures between the running world and files in one folder per world. Saving
// builds a Save, serializes it through the class map and writes it atomically. Loading decodes the
// bytes, refuses block graphs that the game could not have made, and moves what is left into the
// chunk; a file that cannot be read is renamed and then treated as absent. Because blocks can link
// to each other in cycles, a Save holding blocks has to go through ReleaseSave rather than just
// being dropped.
std::string_view WorldNameOf(const Chunk& chunk) {
    if (!chunk.world)
        throw std::logic_error("Serialization: the chunk belongs to no world");
    return chunk.world->worldName;
}

// The static buffer is shared by all calls without a lock, so two threads must not write saves at
// the same time.
void WriteSave(const fs::path& path, const ew::Save& save) {
    // one buffer for every save of the run: a chunk file is written on each unload
    static std::vector<std::uint8_t> buffer;
    ew::SaveClassMap().SerializeInto(save, buffer);
    ew::WriteFileAtomic(path, std::string_view(reinterpret_cast<const char*>(buffer.data()), buffer.size()));
}

// Resolution is one second, which is why MoveAside still has to number its names. The text is 16
// characters, well within the buffer, and has no colons or slashes that could upset a file name.
std::string UtcStamp() {
    std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm tm{};
    gmtime_r(&now, &tm);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%dT%H%M%SZ", &tm);
    return text;
}

}  // namespace

// The name is checked before it becomes part of a path, and a bad one throws. The folder is
// created even when the caller only wants to read. The trailing slash matters: callers append the
// file name by plain string concatenation.
std::string SaveLocation(std::string_view worldName) {
    if (std::string problem = ew::WorldNameProblem(worldName); !problem.empty()) {
        throw std::invalid_argument("Serialization: " + problem);
    }
    fs::path folder = ew::DataFolder::Path() / std::string(saveFolderName) / std::string(worldName);
    fs::create_directories(folder);
    return folder.string() + "/";
}

// Position 16, 0, -32 gives "16,0,-32.bin".
std::string FileName(const ew::WorldPos& chunkLocation) {
    return std::to_string(chunkLocation.x) + "," + std::to_string(chunkLocation.y) + "," +
           std::to_string(chunkLocation.z) + ".bin";
}

std::vector<std::uint8_t> EncodeSave(const ew::Save& save) {
    return ew::SaveClassMap().Serialize(save);
}

// A refused Save is released before the throw, since blocks linked in a cycle would otherwise keep
// each other alive after the pointer goes.
std::shared_ptr<ew::Save> DecodeSave(std::span<const std::uint8_t> bytes) {
    std::shared_ptr<ew::Save> save = ew::SaveClassMap().Deserialize<ew::Save>(bytes);
    if (std::string why = RefusalOf(*save); !why.empty()) {
        ReleaseSave(*save);
        throw SaveRefused(why);
    }
    return save;
}

// An empty result means the save is accepted. An explicit stack replaces recursion, so a long
// chain of linked blocks cannot exhaust the call stack.
std::string RefusalOf(const ew::Save& save) {
    // every block reachable from the stored ones, each once, without recursion
    std::vector<std::pair<ew::Block*, const ew::WorldPos*>> stack;
    std::unordered_set<const ew::Block*> seen;
    for (const auto& [pos, block] : save.blocks) {
        // Blocks are marked as seen when pushed, not when popped, so a block stored twice or
        // linked in a cycle enters the stack once and the walk ends.
        if (block && seen.insert(block.get()).second) stack.emplace_back(block.get(), &pos);
    }
    std::vector<ew::Block*> links;
    while (!stack.empty()) {
        auto [block, key] = stack.back();
        stack.pop_back();
        if (auto* fire = dynamic_cast<ew::BlockFire*>(block)) {
            // by its class: the stored isFire flag is whatever the file says
            if (dynamic_cast<ew::BlockFire*>(fire->overrideBlock.get())) {
                const std::string where = "at " + std::to_string(key->x) + "," + std::to_string(key->y) + "," +
                                          std::to_string(key->z);
                return std::string(fire->overrideBlock.get() == fire ? "a fire that burns itself"
                                                                     : "a fire wrapped around another fire") +
                       " (reached from the block " + where + "); the game never makes one";
            }
        }
        links.clear();
        ew::LinkedBlocks(*block, links);
        for (ew::Block* next : links) {
            // A linked block inherits the key of the stored block it was reached from, so the
            // message can name a position in the file.
            if (seen.insert(next).second) stack.emplace_back(next, key);
        }
    }
    return {};
}

void ReleaseSave(ew::Save& save) {
    // what only the Save and the links among its blocks hold goes, cycles included; blocks a
    // chunk took keep their links
    std::vector<ew::BlockRef> blocks;
    blocks.reserve(save.blocks.size());
    for (auto& [pos, block] : save.blocks) {
        if (block) blocks.push_back(std::move(block));
    }
    save.blocks.clear();
    ew::ReleaseUnreachable(blocks);
    save.creatures.clear();
}

// Recovers the final file name from a temporary one, or returns an empty string. For
// ".1,2,3.bin.tmp-7" the marker is found at index 10, and the 9 characters after the leading dot
// give "1,2,3.bin". What follows the marker is not checked.
std::string InterruptedSaveTarget(std::string_view fileName) {
    constexpr std::string_view kTemp = ".tmp-";
    if (fileName.size() < 2 || fileName[0] != '.') return {};
    const std::size_t at = fileName.rfind(kTemp);
    // At least one character must stand between the leading dot and the marker; this also keeps
    // the length at - 1 above zero.
    if (at == std::string_view::npos || at < 2) return {};
    std::string_view target = fileName.substr(1, at - 1);
    // Five characters is the shortest name with something before ".bin".
    if (target.size() < 5 || target.substr(target.size() - 4) != ".bin") return {};
    return std::string(target);
}

namespace {

// Does a full trial decode, including the refusal check, and discards the result; a missing file
// counts as not readable.
bool ReadsAsSave(const fs::path& path) {
    std::optional<std::string> bytes = ew::TryReadWholeFile(path);
    if (!bytes) return false;
    try {
        std::shared_ptr<ew::Save> save =
            DecodeSave(std::span(reinterpret_cast<const std::uint8_t*>(bytes->data()), bytes->size()));
        ReleaseSave(*save);
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

}  // namespace

// Groups leftover temporary files by the save they were meant to become, then goes through each
// group; the result counts the files renamed or removed. With an unreadable real file and
// temporaries A (newest, broken), B (whole) and C, A is removed, B takes the real name and C is
// removed, giving 3. Do not run it while a save into the same folder is under way, as that save's
// temporary file could match too.
int SweepInterruptedSaves(std::string_view worldName) {
    const fs::path folder = SaveLocation(worldName);
    struct Temp {
        fs::path path;
        fs::file_time_type written;
    };
    std::map<std::string, std::vector<Temp>> byTarget;
    std::error_code ec;
    // The error_code overloads end the loop on a listing error instead of throwing; files gathered
    // up to then are still handled.
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        std::string target = InterruptedSaveTarget(it->path().filename().string());
        std::error_code ignored;
        if (target.empty() || !it->is_regular_file(ignored)) continue;
        byTarget[target].push_back({it->path(), it->last_write_time(ignored)});
    }
    int handled = 0;
    for (auto& [name, temps] : byTarget) {
        // newest first: the newest whole save is the one worth keeping
        std::sort(temps.begin(), temps.end(), [](const Temp& a, const Temp& b) { return a.written > b.written; });
        const fs::path real = folder / name;
        // A readable real file wins over every temporary, even a newer one. Once a temporary has
        // taken its place the flag is set, so the older ones are just removed.
        bool realGood = ReadsAsSave(real);
        for (const Temp& t : temps) {
            std::error_code rec;
            if (!realGood && ReadsAsSave(t.path)) {
                // The unreadable file is moved first because the rename below would replace it.
                if (fs::exists(real, rec)) MoveAside(real);
                fs::rename(t.path, real, rec);
                if (!rec) {
                    Log::Warning("Serialization: " + name + " was being saved when the game stopped; kept the newer copy '" +
                                 t.path.filename().string() + "' as " + name);
                    realGood = true;
                    ++handled;
                    continue;
                }
            }
            fs::remove(t.path, rec);
            if (rec) {
                Log::Warning("Serialization: could not remove the unfinished save '" + t.path.string() + "': " + rec.message());
            } else {
                Log::Info("Serialization: removed the unfinished save '" + t.path.filename().string() + "'");
                ++handled;
            }
        }
    }
    return handled;
}

// Returns the new path, or an empty one if the rename failed; ReadSaveFile uses that to word its
// message. Names tried are the stamped base, then base-2, base-3 and so on.
fs::path MoveAside(const fs::path& path) {
    const std::string base = path.string() + ".corrupt-" + UtcStamp();
    fs::path target = base;
    std::error_code ec;
    // A failed existence check counts as a taken name. The cap ends the loop if that never clears,
    // and the rename is then tried with the last name.
    for (int n = 2; fs::exists(target, ec) || ec; ++n) {
        if (n > 1000)
            break;
        target = base + "-" + std::to_string(n);
    }
    fs::rename(path, target, ec);
    if (ec) {
        Log::Error("Serialization: could not move the unreadable file '" + path.string() + "' aside: " + ec.message());
        return {};
    }
    return target;
}

// Null stands for both an absent and an unreadable file. The unreadable one is renamed so that the
// next save under this name does not overwrite it.
std::shared_ptr<ew::Save> ReadSaveFile(const fs::path& path) {
    std::error_code ec;
    if (!fs::exists(path, ec))
        return nullptr;
    try {
        std::string bytes = ew::ReadWholeFile(path);
        return DecodeSave(std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()));
    } catch (const std::exception& e) {
        fs::path aside = MoveAside(path);
        Log::Error("Serialization: cannot read the save file '" + path.string() + "' (" + e.what() + ")" +
                   (aside.empty() ? std::string() : "; moved it to '" + aside.filename().string() + "'"));
        return nullptr;
    }
}

void SaveChunk(const Chunk& chunk) {
    ew::Save save(chunk);
    // With no blocks to store nothing is written, and a file from an earlier save stays as it is.
    if (save.blocks.empty())
        return;
    WriteSave(SaveLocation(WorldNameOf(chunk)) + FileName(chunk.worldPos), save);
}

// Empties the Save: blocks inside the chunk are moved into their cells, so ReleaseSave afterwards
// deals with just those out of range. A null entry inside the chunk is moved too and leaves its
// cell null.
void MergeIntoChunk(Chunk& chunk, ew::Save& save, std::string_view source) {
    std::vector<ew::BlockRef> placed;
    placed.reserve(save.blocks.size());
    for (auto& [p, block] : save.blocks) {
        if (!Chunk::InRange(p.x, p.y, p.z)) {
            Log::Warning("Serialization: '" + std::string(source) + "' stores a block at " + std::to_string(p.x) + "," +
                         std::to_string(p.y) + "," + std::to_string(p.z) + ", outside the chunk; it was left out");
            continue;
        }
        // Copied before the move below empties the entry; AdoptLoaded needs these references after
        // the map has been cleared.
        if (block) placed.push_back(block);
        chunk.Cell(p.x, p.y, p.z) = std::move(block);
        chunk.RaiseHeight(p.x, p.y, p.z);
    }
    ReleaseSave(save);  // what was left out
    // posts read back may be linked round in a cycle: watched, so it goes when nothing holds it
    ew::BlockFence::AdoptLoaded(placed);
}

// False means no usable file, and the cells are left untouched. A chunk without a world or with a
// bad world name throws instead.
bool Load(Chunk& chunk) {
    const fs::path path = SaveLocation(WorldNameOf(chunk)) + FileName(chunk.worldPos);
    std::shared_ptr<ew::Save> save = ReadSaveFile(path);
    if (!save) {
        ew::BlockFence::AdoptLoaded({});  // still frees what earlier loads left unused
        return false;
    }
    MergeIntoChunk(chunk, *save, path.string());
    return true;
}

// An empty list writes nothing, so an earlier creature file is not cleared by it.
void SaveCreatures(const std::vector<std::shared_ptr<ew::Creature>>& creatures, std::string_view worldName) {
    if (creatures.empty())
        return;
    ew::Save save;
    save.SaveCreatures(creatures);
    WriteSave(SaveLocation(worldName) + std::string(creatureFileName), save);
}

void SaveCreatures(const std::vector<std::shared_ptr<ew::Creature>>& creatures, const ew::World& world) {
    SaveCreatures(creatures, world.worldName);
}

// No value means there was no readable file, while an empty vector means a file without creatures.
// The positions used as keys are dropped.
std::optional<std::vector<std::shared_ptr<ew::Creature>>> LoadCreatures(std::string_view worldName) {
    std::shared_ptr<ew::Save> save = ReadSaveFile(SaveLocation(worldName) + std::string(creatureFileName));
    if (!save)
        return std::nullopt;
    std::vector<std::shared_ptr<ew::Creature>> out;
    out.reserve(save->creatures.size());
    for (auto& [p, creature] : save->creatures) {
        if (creature)
            out.push_back(std::move(creature));
    }
    return out;
}

std::optional<std::vector<std::shared_ptr<ew::Creature>>> LoadCreatures(const ew::World& world) {
    return LoadCreatures(world.worldName);
}

}  // namespace Serialization
