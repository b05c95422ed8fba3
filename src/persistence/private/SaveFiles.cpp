// Chunk and creature files: paths, atomic writes, reads that set bad files aside.
#include "persistence/SaveFiles.h"

#include "blocks/FireBlocks.h"

#include "blocks/FenceBlocks.h"

#include <chrono>
#include <ctime>
#include <stdexcept>
#include <system_error>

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

std::string_view WorldNameOf(const Chunk& chunk) {
    if (!chunk.world)
        throw std::logic_error("Serialization: the chunk belongs to no world");
    return chunk.world->worldName;
}

void WriteSave(const fs::path& path, const ew::Save& save) {
    // one buffer for every save of the run: a chunk file is written on each unload
    static std::vector<std::uint8_t> buffer;
    ew::SaveClassMap().SerializeInto(save, buffer);
    ew::WriteFileAtomic(path, std::string_view(reinterpret_cast<const char*>(buffer.data()), buffer.size()));
}

std::string UtcStamp() {
    std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm tm{};
    gmtime_r(&now, &tm);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%dT%H%M%SZ", &tm);
    return text;
}

}  // namespace

std::string SaveLocation(std::string_view worldName) {
    if (std::string problem = ew::WorldNameProblem(worldName); !problem.empty()) {
        throw std::invalid_argument("Serialization: " + problem);
    }
    fs::path folder = ew::DataFolder::Path() / std::string(saveFolderName) / std::string(worldName);
    fs::create_directories(folder);
    return folder.string() + "/";
}

std::string FileName(const ew::WorldPos& chunkLocation) {
    return std::to_string(chunkLocation.x) + "," + std::to_string(chunkLocation.y) + "," +
           std::to_string(chunkLocation.z) + ".bin";
}

std::vector<std::uint8_t> EncodeSave(const ew::Save& save) {
    return ew::SaveClassMap().Serialize(save);
}

std::shared_ptr<ew::Save> DecodeSave(std::span<const std::uint8_t> bytes) {
    return ew::SaveClassMap().Deserialize<ew::Save>(bytes);
}

void ReleaseSave(ew::Save& save) {
    // walk every block reachable through links, cutting each link once it has been followed
    std::vector<ew::BlockRef> pending;
    for (auto& [pos, block] : save.blocks) {
        if (block) pending.push_back(block);
    }
    while (!pending.empty()) {
        ew::BlockRef block = std::move(pending.back());
        pending.pop_back();
        if (auto* fence = dynamic_cast<ew::BlockFence*>(block.get())) {
            for (auto* link : {&fence->targetFence, &fence->previousFence, &fence->targetFence2}) {
                if (*link) pending.push_back(std::move(*link));
                link->reset();
            }
        } else if (auto* fire = dynamic_cast<ew::BlockFire*>(block.get())) {
            if (fire->overrideBlock) pending.push_back(std::move(fire->overrideBlock));
            fire->overrideBlock.reset();
        }
    }
    save.blocks.clear();
    save.creatures.clear();
}

fs::path MoveAside(const fs::path& path) {
    const std::string base = path.string() + ".corrupt-" + UtcStamp();
    fs::path target = base;
    std::error_code ec;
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
    if (save.blocks.empty())
        return;
    WriteSave(SaveLocation(WorldNameOf(chunk)) + FileName(chunk.worldPos), save);
}

bool Load(Chunk& chunk) {
    const fs::path path = SaveLocation(WorldNameOf(chunk)) + FileName(chunk.worldPos);
    std::shared_ptr<ew::Save> save = ReadSaveFile(path);
    if (!save)
        return false;
    for (auto& [p, block] : save->blocks) {
        if (!Chunk::InRange(p.x, p.y, p.z)) {
            Log::Warning("Serialization: '" + path.string() + "' stores a block at " + std::to_string(p.x) + "," +
                         std::to_string(p.y) + "," + std::to_string(p.z) + ", outside the chunk; it was left out");
            continue;
        }
        chunk.Cell(p.x, p.y, p.z) = std::move(block);
        chunk.RaiseHeight(p.x, p.y, p.z);
    }
    ReleaseSave(*save);  // what was left out
    return true;
}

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
