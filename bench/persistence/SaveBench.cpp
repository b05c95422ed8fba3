// Save and load of a chunk whose 7,000 cells were all changed by the player: the time of the
// chunk save (collect, encode, atomic write with its flushes), of the encode alone, of the load
// (read, decode, lay the blocks into the cells) and the file size. Prints medians; asserts nothing.
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <vector>

#include "blocks/BlockObj.h"
#include "engine/core/Log.h"
#include "engine/fs/DataFolder.h"
#include "engine/scene/Engine.h"
#include "persistence/Save.h"
#include "persistence/SaveFiles.h"
#include "world/Chunk.h"
#include "world/World.h"

namespace {

using Clock = std::chrono::steady_clock;
using ew::MoxVoxel::Chunk;

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

template <class F>
double TimeMs(F&& f) {
    auto t0 = Clock::now();
    f();
    return std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
}

}  // namespace

int main(int argc, char** argv) {
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 50;
    namespace fs = std::filesystem;
    const fs::path data = fs::temp_directory_path() / ("ew-save-bench-" + std::to_string(::getpid()));
    fs::create_directories(data);
    ew::DataFolder::SetOverride(data);
    {
        ew::Engine engine;
        auto* world = engine.scene().CreateObject("World")->AddComponent<ew::World>();
        world->CreateChunk(0, 0, 0);
        Chunk* chunk = world->chunks.Find(ew::WorldPos(0, 0, 0));
        // every cell changed, cycling through the catalogue (kinds without a class yet place air, and
        // say so: muted here)
        ew::Log::SetConsoleMuted(true);
        int i = 0;
        for (int x = 0; x < Chunk::chunkSizeX; ++x)
            for (int y = 0; y < Chunk::chunkSizeY; ++y)
                for (int z = 0; z < Chunk::chunkSizeZ; ++z, ++i) {
                    chunk->Cell(x, y, z) = ew::BlockObj::CreateBlock(static_cast<ew::BlockObj::BlockType>(1 + i % 116));
                }

        ew::Log::SetConsoleMuted(false);
        std::vector<double> save, encode, load;
        std::size_t bytes = 0;
        for (int r = 0; r < runs; ++r) {
            save.push_back(TimeMs([&] { Serialization::SaveChunk(*chunk); }));
            encode.push_back(TimeMs([&] { bytes = Serialization::EncodeSave(ew::Save(*chunk)).size(); }));
        }
        world->chunks.Remove(ew::WorldPos(0, 0, 0));
        for (int r = 0; r < runs; ++r) {
            world->CreateChunk(0, 0, 0);  // no generator: an empty chunk, then the file over it
            Chunk* c = world->chunks.Find(ew::WorldPos(0, 0, 0));
            for (auto& cell : c->blocks)
                cell.reset();
            load.push_back(TimeMs([&] { Serialization::Load(*c); }));
            if (c->NonEmptyCells() != Chunk::kCellCount)
                std::fprintf(stderr, "load lost cells\n");
            world->chunks.Remove(ew::WorldPos(0, 0, 0));
            engine.scene().DestroyImmediate(c->gameObject());
        }
        std::printf("chunk save file, %d cells changed, %d runs (medians)\n", Chunk::kCellCount, runs);
        std::printf("  file size            %zu bytes (%.1f bytes per block)\n", bytes,
                    static_cast<double>(bytes) / Chunk::kCellCount);
        std::printf("  SaveChunk            %.3f ms (collect + encode + atomic write with fsync)\n", Median(save));
        std::printf("  encode only          %.3f ms\n", Median(encode));
        std::printf("  Load                 %.3f ms (read + decode + into the cells)\n", Median(load));
    }
    ew::DataFolder::SetOverride({});
    fs::remove_all(data);
    return 0;
}
