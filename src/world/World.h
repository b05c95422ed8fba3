// The world: owns the loaded chunks (by origin) and answers block reads and writes in world
// coordinates. Creating a chunk clones the chunk template, generates its terrain through the
// generator hook, marks the generated blocks unmodified and lets the store hook lay the stored
// blocks over them. Destroying a chunk saves it first. Writes on a chunk border also flag the
// neighbour chunk across that border for a rebuild.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Scene.h"
#include "world/Block.h"
#include "world/ChunkDictionary.h"
#include "world/ChunkHooks.h"
#include "world/Structure.h"
#include "world/WorldPos.h"

namespace ew {

namespace MoxVoxel {
class Chunk;
class Cloud;
}

class World : public Component {
public:
    ChunkDictionary chunks;
    const Template* chunkTemplate = nullptr;  // null: a bare chunk object (tests)
    const Template* cloudTemplate = nullptr;
    std::string worldName = "world2";
    std::vector<Structure> Trees;
    std::vector<Structure> PineTrees;
    std::vector<Structure> Grass;
    std::vector<Structure> Seaweed;

    std::shared_ptr<ChunkGenerator> generator;  // null: chunks stay empty
    std::shared_ptr<ChunkStore> store = std::make_shared<NullChunkStore>();
    // Fills a new voxel cloud (the scene hands in CloudGen); empty leaves it empty.
    std::function<void(MoxVoxel::Cloud&)> cloudFiller;
    // Edits from the user (the player, fires, creatures) pass these. `takeUserEdit` answers true
    // when it took the edit elsewhere (a network client sends it to the server, which owns the
    // world); the world then stays as it is. `onUserEdit` hears of every user edit made here.
    std::function<bool(const WorldPos&, const BlockRef&)> takeUserEdit;
    std::function<void(const WorldPos&)> onUserEdit;

    // The origin of the chunk holding a world position: floor(p / size) * size per axis, the
    // division done in 32-bit float.
    static WorldPos ChunkOrigin(int x, int y, int z);

    MoxVoxel::Chunk* GetChunk(int x, int y, int z) const;
    BlockRef GetBlock(int x, int y, int z) const;
    BlockRef GetBlock(const WorldPos& p) const { return GetBlock(p.x, p.y, p.z); }
    // Like GetBlock, but null instead of a fresh air block where no chunk is loaded.
    Block* PeekBlock(int x, int y, int z) const;
    void SetBlock(int x, int y, int z, BlockRef block, bool onlyIfEmpty);
    void SetBlockFromUser(int x, int y, int z, BlockRef block);
    void SetBlockFromUser(const WorldPos& p, BlockRef block) { SetBlockFromUser(p.x, p.y, p.z, std::move(block)); }
    void UpdateIfEqual(int value1, int value2, const WorldPos& pos);
    void UpdateIfEqualFromUser(int value1, int value2, const WorldPos& pos);

    void CreateChunk(int x, int y, int z);
    void DestroyChunk(int x, int y, int z);
    void SaveAll();
    // Clones the cloud template at (x, y + 40, z) and fills it; returns the cloud (null without one).
    MoxVoxel::Cloud* CreateCloud(int x, int y, int z);

private:
    template <class Flag>
    void FlagNeighbours(int x, int y, int z, const MoxVoxel::Chunk& c, Flag flag);
};

}  // namespace ew
