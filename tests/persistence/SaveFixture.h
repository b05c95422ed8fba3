// A world on a fresh data folder with flat generated ground (grass up to height 4) and the
// save-file store, for the save-file tests.
#pragma once

#include <unistd.h>

#include <filesystem>
#include <string>

#include "blocks/CubeBlocks.h"
#include "engine/fs/DataFolder.h"
#include "engine/scene/Engine.h"
#include "persistence/SaveFileStore.h"
#include "persistence/SaveFiles.h"
#include "world/Chunk.h"
#include "world/World.h"

namespace ew::test {

inline constexpr int kGroundHeight = 4;

class FlatGround : public ChunkGenerator {
public:
    void ChunkGen(MoxVoxel::Chunk& chunk) override {
        for (int x = 0; x < MoxVoxel::Chunk::chunkSizeX; ++x) {
            for (int z = 0; z < MoxVoxel::Chunk::chunkSizeZ; ++z) {
                for (int y = 0; y <= kGroundHeight; ++y)
                    chunk.SetBlock(x, y, z, NewBlock<BlockGrass>(), false);
                chunk.RaiseHeight(x, kGroundHeight, z);
            }
        }
    }
};

// Points the data folder at a new temporary folder for the test's lifetime.
class TempDataFolder {
public:
    TempDataFolder() {
        static int serial = 0;
        path_ = std::filesystem::temp_directory_path() /
                ("ew-saves-" + std::to_string(::getpid()) + "-" + std::to_string(++serial));
        std::filesystem::remove_all(path_);
        std::filesystem::create_directories(path_);
        DataFolder::SetOverride(path_);
    }
    ~TempDataFolder() {
        DataFolder::SetOverride({});
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

struct SaveWorld {
    TempDataFolder data;
    Engine engine;
    World* world;

    explicit SaveWorld(std::string name = "world2") {
        world = engine.scene().CreateObject("World")->AddComponent<World>();
        world->worldName = std::move(name);
        world->generator = std::make_shared<FlatGround>();
        world->store = std::make_shared<SaveFileStore>();
    }
    MoxVoxel::Chunk* Make(int x, int z) {
        world->CreateChunk(x, 0, z);
        return world->chunks.Find(WorldPos(x, 0, z));
    }
    // Unload and load again: the chunk's file is written, then read over fresh terrain.
    MoxVoxel::Chunk* Reload(int x, int z) {
        world->DestroyChunk(x, 0, z);
        return Make(x, z);
    }
    std::filesystem::path Folder() const { return Serialization::SaveLocation(world->worldName); }
    std::filesystem::path ChunkFile(int x, int z) const {
        return Folder() / Serialization::FileName(WorldPos(x, 0, z));
    }
};

}  // namespace ew::test
