// The two services the world calls while it creates and destroys chunks. The world knows neither
// terrain generation nor save files; the scene hands it one implementation of each.
#pragma once

namespace ew {

namespace MoxVoxel {
class Chunk;
}

// Fills a freshly created, registered chunk (its world and worldPos are set). Writes go through
// the chunk's SetBlock, which sets its `update` flag.
class ChunkGenerator {
public:
    virtual ~ChunkGenerator() = default;
    virtual void ChunkGen(MoxVoxel::Chunk& chunk) = 0;
};

// Stored player changes of chunks. Load runs after generation and SetBlocksUnmodified and puts
// stored blocks straight into the cells (raising the height records); it returns whether a file
// was read. SaveChunk runs before a chunk is destroyed and on SaveAll.
class ChunkStore {
public:
    virtual ~ChunkStore() = default;
    virtual bool Load(MoxVoxel::Chunk& chunk) = 0;
    virtual void SaveChunk(MoxVoxel::Chunk& chunk) = 0;
};

// The default store: nothing is kept.
class NullChunkStore final : public ChunkStore {
public:
    bool Load(MoxVoxel::Chunk&) override { return false; }
    void SaveChunk(MoxVoxel::Chunk&) override {}
};

}  // namespace ew
