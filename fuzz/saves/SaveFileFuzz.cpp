// Fuzzes a chunk file the way the game uses one: decoded and checked (the game's own refusals),
// laid over a generated chunk through the world's chunk store, meshed twice (the second time as
// a rebuild, with posts already registered), saved again, and freed with its world. Any bytes
// give a refusal or a chunk; what the game writes back must decode again.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <exception>
#include <memory>
#include <span>
#include <vector>

#include "blocks/CubeBlocks.h"
#include "engine/core/Log.h"
#include "engine/scene/Engine.h"
#include "persistence/SaveFiles.h"
#include "world/Chunk.h"
#include "world/ChunkHooks.h"
#include "world/World.h"

namespace {

using ew::MoxVoxel::Chunk;

// Ground up to height 2, so that stored blocks meet solid and empty neighbours.
class Ground final : public ew::ChunkGenerator {
public:
    void ChunkGen(Chunk& chunk) override {
        for (int x = 0; x < Chunk::chunkSizeX; ++x) {
            for (int z = 0; z < Chunk::chunkSizeZ; ++z) {
                for (int y = 0; y <= 2; ++y) chunk.SetBlock(x, y, z, ew::NewBlock<ew::BlockGrass>(), false);
                chunk.RaiseHeight(x, 2, z);
            }
        }
    }
};

// The fuzz input as the chunk's file; the save on unload is encoded and must decode again.
class InputStore final : public ew::ChunkStore {
public:
    std::shared_ptr<ew::Save> input;
    bool Load(Chunk& chunk) override {
        if (!input) return false;
        Serialization::MergeIntoChunk(chunk, *input, "fuzz input");
        return true;
    }
    void SaveChunk(Chunk& chunk) override {
        ew::Save save(chunk);
        std::vector<std::uint8_t> bytes = Serialization::EncodeSave(save);
        try {
            std::shared_ptr<ew::Save> back = Serialization::DecodeSave(bytes);
            Serialization::ReleaseSave(*back);
        } catch (const std::exception&) {
            std::abort();  // the game could not read what it wrote
        }
    }
};

void Mesh(ew::World& world) {
    for (const auto& [pos, chunk] : world.chunks.Entries()) chunk->UpdateChunkFromUser();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    ew::Log::SetConsoleMuted(true);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    auto store = std::make_shared<InputStore>();
    try {
        store->input = Serialization::DecodeSave(std::span<const std::uint8_t>(data, size));
    } catch (const std::exception&) {
        return 0;  // a clear refusal is the expected answer to a bad file
    }
    ew::Engine engine;
    auto* world = engine.scene().CreateObject("World")->AddComponent<ew::World>();
    world->generator = std::make_shared<Ground>();
    world->store = store;
    world->CreateChunk(0, 0, 0);
    store->input.reset();
    world->CreateChunk(10, 0, 0);  // a neighbour: faces and fence links across the border
    Mesh(*world);
    Mesh(*world);
    world->DestroyChunk(0, 0, 0);
    return 0;
}
