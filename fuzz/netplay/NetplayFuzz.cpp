// libFuzzer target for what a server sends a client of playing together, and what a client
// sends a server: the bytes are read as one of the session messages (the first byte picks
// which), and what reads cleanly is applied as the sessions apply it: a chunk is filled into a
// fresh chunk of a world and meshed, a changed cell and a placing edit decode their block.
// Nothing may crash or read out of bounds; what does not add up is only refused.
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/net/NetworkReader.h"
#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"
#include "netplay/ChunkCodec.h"
#include "netplay/Protocol.h"
#include "world/Chunk.h"
#include "world/World.h"

namespace {

using namespace ew;

struct Fixture {
    Engine engine;
    World* world = engine.scene().CreateObject("World")->AddComponent<World>();
    Fixture() { Log::SetConsoleMuted(true); }
};

template <class M>
bool Read(std::span<const std::uint8_t> bytes, M& m) {
    net::NetLimits limits;
    limits.maxCount = MoxVoxel::Chunk::kCellCount;
    net::NetworkReader r(bytes, limits);
    m.Deserialize(r);
    return r.ok() && r.atEnd();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static Fixture fixture;
    if (size < 1)
        return 0;
    const std::span<const std::uint8_t> bytes(data + 1, size - 1);
    std::vector<BlockRef> blocks;
    std::string why;
    switch (data[0] % 3) {
        case 0: {
            netplay::ChunkDataMsg m;
            if (!Read(bytes, m))
                break;
            fixture.world->CreateChunk(0, 0, 0);
            MoxVoxel::Chunk* chunk = fixture.world->chunks.Find(WorldPos(0, 0, 0));
            if (netplay::FillChunk(*chunk, m, why)) {
                MoxVoxel::Chunk::PooledBuffers buffers = MoxVoxel::Chunk::AcquireBuffers();
                chunk->BuildMeshData(*buffers);
            }
            fixture.world->DestroyChunk(0, 0, 0);
            break;
        }
        case 1: {
            netplay::BlockChangeMsg m;
            if (Read(bytes, m) && !m.block.empty())
                netplay::DecodeBlocks(m.block, 1, blocks, why);
            break;
        }
        default: {
            netplay::EditRequestMsg m;
            if (Read(bytes, m) && m.op == netplay::EditOp::Place)
                netplay::DecodeBlocks(m.block, 1, blocks, why);
            break;
        }
    }
    return 0;
}
