// A chunk: a 10 x 70 x 10 box of block cells on a scene object, with the highest filled cell of
// each column, and the four meshes it builds from its blocks: opaque (with the main collider),
// water, transparent (merged into the main collider) and no-walk (with a collider of its own).
// The three extra meshes live on child objects made from templates on first need.
//
// Rebuilds: `update` asks for a spread-out rebuild (a routine that processes chunksPerFrame
// non-empty cells, then waits for the end of the frame); `updateFromUser` asks for an immediate
// one. Reads and writes outside the box are forwarded to the world, so block code can look across
// chunk borders. Cells are indexed [x, y, z] in local coordinates; iterate them with Cell().
#pragma once

#include <array>
#include <memory>

#include "engine/core/Routine.h"
#include "engine/scene/Collider.h"
#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"
#include "engine/scene/Mesh.h"
#include "engine/scene/Scene.h"
#include "world/Block.h"
#include "world/WorldPos.h"

namespace ew {

class World;

namespace MoxVoxel {

class Chunk : public Component {
public:
    static constexpr int chunkSizeX = 10;
    static constexpr int chunkSizeY = 70;
    static constexpr int chunkSizeZ = 10;
    static constexpr int kCellCount = chunkSizeX * chunkSizeY * chunkSizeZ;

    // Material names of the four meshes, read by the renderer.
    static constexpr const char* kOpaqueMaterial = "Opaque";
    static constexpr const char* kWaterMaterial = "Water";
    static constexpr const char* kTransparentMaterial = "Transparent";
    static constexpr const char* kNoWalkMaterial = "NoWalk";

    static bool InRangeX(int index) { return index >= 0 && index < chunkSizeX; }
    static bool InRangeY(int index) { return index >= 0 && index < chunkSizeY; }
    static bool InRangeZ(int index) { return index >= 0 && index < chunkSizeZ; }
    static bool InRange(int x, int y, int z) { return InRangeX(x) && InRangeY(y) && InRangeZ(z); }

    // Cell access without any bookkeeping; (x, y, z) must be inside the box.
    BlockRef& Cell(int x, int y, int z) { return blocks[Index(x, y, z)]; }
    const BlockRef& Cell(int x, int y, int z) const { return blocks[Index(x, y, z)]; }
    int& BlockHeight(int x, int z) { return BlockHeights[x * chunkSizeZ + z]; }
    int BlockHeight(int x, int z) const { return BlockHeights[x * chunkSizeZ + z]; }
    static constexpr int Index(int x, int y, int z) { return (x * chunkSizeY + y) * chunkSizeZ + z; }

    std::array<BlockRef, kCellCount> blocks{};
    std::array<int, chunkSizeX * chunkSizeZ> BlockHeights{};
    int maxHeight = 0;
    bool rendered = true;
    bool update = false;
    bool updateFromUser = false;
    int chunksPerFrame = 100;
    World* world = nullptr;
    WorldPos worldPos;
    bool hadTransparency = false;
    bool hadNoWalkTransparency = false;
    // Our own addition: lets a rebuild that met no water empty a water mesh that showed some.
    bool hadWater = false;

    MeshFilter* filter = nullptr;
    MeshCollider* col = nullptr;
    const Template* waterTemplate = nullptr;
    const Template* transparentTemplate = nullptr;
    const Template* transparentNoWalkTemplate = nullptr;
    Handle<GameObject> waterChunk;
    Handle<GameObject> transparentChunk;
    Handle<GameObject> transparentNoWalkChunk;
    Handle<MeshFilter> waterFilter;
    Handle<MeshFilter> transparentFilter;
    Handle<MeshFilter> transparentNoWalkFilter;
    Handle<MeshCollider> transparentNoWalkCollider;

    void Awake() override;
    void Update() override;

    // Local coordinates; outside the box the world answers (air where nothing is loaded).
    BlockRef GetBlock(int x, int y, int z);
    // The same without making an air object: null stands for empty or air-outside-the-world.
    Block* PeekBlock(int x, int y, int z) {
        if (InRange(x, y, z)) return blocks[Index(x, y, z)].get();
        return PeekOutside(x, y, z);
    }
    void SetBlock(int x, int y, int z, BlockRef block, bool onlyIfEmpty);
    void SetBlockFromUser(int x, int y, int z, BlockRef block);

    void UpdateChunk();
    void UpdateChunkFromUser();
    Routine UpdateChunkRoutine();

    void RenderMesh(MeshData& meshData, MeshData& transparentData, bool hasTransparency);
    void RenderWater(MeshData& meshData);
    void RenderTransparency(MeshData& meshData);
    void RenderNoWalkTransparency(MeshData& meshData);

    void CreateWaterChunk();
    void CreateTransparencyChunk();
    void CreateTransparencyNoWalkChunk();

    void SetBlocksUnmodified();

    // The four buffers of one rebuild, and the buffer each route continues with (a block may hand
    // back another buffer than it was given).
    struct RebuildBuffers {
        MeshData opaque, water, transparent, noWalk;
        MeshData* o = &opaque;
        MeshData* w = &water;
        MeshData* t = &transparent;
        MeshData* n = &noWalk;
        bool metWater = false;
        bool metTransparent = false;
        bool metNoWalk = false;
        RebuildBuffers() = default;
        RebuildBuffers(const RebuildBuffers&) = delete;
        RebuildBuffers& operator=(const RebuildBuffers&) = delete;
        void Reset();  // empty, keeping the lists' capacity
    };
    // Rebuild buffers come from a small main-thread pool and go back after the upload, so a
    // rebuild does not allocate its lists afresh (uploads copy the data into the meshes).
    struct BuffersReturn {
        void operator()(RebuildBuffers* r) const;
    };
    using PooledBuffers = std::unique_ptr<RebuildBuffers, BuffersReturn>;
    static PooledBuffers AcquireBuffers();
    // Rebuild steps 1 to 3 in one go: the mesh data of all four meshes, nothing uploaded.
    void BuildMeshData(RebuildBuffers& r);

    // Raises maxHeight and the column's recorded height to at least y (column in local coordinates).
    void RaiseHeight(int x, int y, int z);
    int NonEmptyCells() const;

private:
    using Rebuild = RebuildBuffers;
    Block* PeekOutside(int x, int y, int z);
    // During a rebuild the four side neighbours are looked up once instead of per border cell;
    // the spread-out rebuild looks them up again after every wait (chunks may go meanwhile).
    void CacheNeighbours();
    Chunk* neighbours_[4] = {};  // west, east, south, north
    bool neighboursCached_ = false;
    std::size_t lastOpaqueQuads_ = 256;  // sizes the next rebuild's opaque buffer
    void ReserveFor(RebuildBuffers& r) const;
    void BeginRebuild();
    void AddCell(Rebuild& r, Block& block, int x, int y, int z);
    void Upload(Rebuild& r);
    GameObject* CreateChild(const Template* t, const char* name, const char* material, bool withCollider);
};

}  // namespace MoxVoxel
}  // namespace ew
