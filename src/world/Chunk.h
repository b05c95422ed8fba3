// A chunk: a 10 x 70 x 10 box of block cells on a scene object, with the highest filled cell of
// each column, and the four meshes it builds from its blocks: opaque (with the main collider),
// water, transparent (merged into the main collider) and no-walk (with a collider of its own).
// The three extra meshes live on child objects made from templates on first need.
//
// Rebuilds: `update` asks for a spread-out rebuild (a routine that processes chunksPerFrame
// non-empty cells, then waits for the end of the frame); `updateFromUser` asks for an immediate
// one. Reads and writes outside the box are forwarded to the world, so block code can look across
// chunk borders. Cells are indexed [x, y, z] in local coordinates; iterate them with Cell().
//
// Cell storage: a cell is a byte, the index into the chunk's palette of block references (0 is the
// empty cell; 255 says that the index, 255 or more, is kept in a short list beside the cells), 7 KB
// for the box instead of a 16-byte reference per cell. Most cells of generated
// terrain hold kinds without state of their own (sand, stone, grass, water, air...): the generator
// stores one shared object per such kind and chunk (SharedKind) in all of its cells, so a chunk
// makes and frees a score of objects instead of thousands. Every other block (whatever the player
// places, the kinds that keep scene objects or links, anything stored through Cell() or SetBlock)
// gets an entry of its own, so identity, `changed`, fence links and a fire's wrapped block stay
// per object. Shared objects are generated terrain, never changed afterwards: their `changed` is
// cleared with the rest by SetBlocksUnmodified and nothing writes to them. Palette entries live
// in a deque, so a reference read through Cell() stays valid while other cells change.
//
// Meshing: a rebuild first reads every palette entry's routing and solid sides once, then fills a
// table of the solid sides of every cell it may look at (the box up to the highest column plus
// one, and a one-cell border read from the four side neighbours), with a bit per cell and column
// for the cells that are filled, plain opaque cubes, air, and solid all round. The scan skips
// buried cubes and air by those bits, so it visits only the cells that may draw. Face tests read
// the table (NeighbourIsSolid too, while the rebuild runs); plain cubes and `quads` kinds (plants)
// are emitted straight from per-kind corner and texture tables, the opaque cubes queued and
// appended a batch at a time; the other shaped kinds still run their own BlockData.
//
// Uploads: a drawn mesh keeps no normals (the renderer makes them when it uploads), and a
// collider whose lists are its mesh's lists (everything drawn collides, nothing else does: all
// generated terrain) holds that very mesh instead of a copy.
#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <vector>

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

    class CellRef;
    class CellRange;

    // Cell access without any bookkeeping; (x, y, z) must be inside the box. The non-const form
    // is a handle that reads and assigns like a BlockRef.
    CellRef Cell(int x, int y, int z);
    const BlockRef& Cell(int x, int y, int z) const { return palette_[KindAt(Index(x, y, z))].block; }
    int& BlockHeight(int x, int z) { return BlockHeights[x * chunkSizeZ + z]; }
    int BlockHeight(int x, int z) const { return BlockHeights[x * chunkSizeZ + z]; }
    static constexpr int Index(int x, int y, int z) { return (x * chunkSizeY + y) * chunkSizeZ + z; }

    // Palette index of the chunk's shared object of a kind without state of its own, made by
    // `make` on first use. `slot` (below kSharedSlots) names the kind; the generator owns the slots.
    // Shared kinds have the palette entries 1 to kSharedSlots, which count no uses and stay
    // until the chunk goes.
    static constexpr int kSharedSlots = 32;
    std::uint16_t SharedKind(int slot, BlockRef (*make)()) {
        const auto i = static_cast<std::uint16_t>(slot + 1);
        if (!(sharedMade_ >> slot & 1u)) {
            palette_[i].block = make();
            sharedMade_ |= std::uint64_t{1} << slot;
        }
        return i;
    }
    // Makes `block` the shared object of `slot` in a chunk none of whose cells holds that slot
    // yet: a copy of a chunk made elsewhere (received from a server) shares its objects as the
    // original did.
    std::uint16_t ShareKind(int slot, BlockRef block) {
        const auto i = static_cast<std::uint16_t>(slot + 1);
        palette_[i].block = std::move(block);
        sharedMade_ |= std::uint64_t{1} << slot;
        return i;
    }
    // Stores a palette index (0 empties the cell), replacing or only into an empty cell, with
    // SetBlock's bookkeeping (the `update` flag); (x, y, z) must be inside the box.
    void PutKind(int x, int y, int z, std::uint16_t kind, bool onlyIfEmpty) { PutKindAt(Index(x, y, z), kind, onlyIfEmpty); }
    bool IsEmptyCell(int x, int y, int z) const { return IsEmptyAt(Index(x, y, z)); }
    // The same by cell index (Index(x, y, z)), for generators that walk a column.
    void PutKindAt(int index, std::uint16_t kind, bool onlyIfEmpty) {
        if (!onlyIfEmpty || cells_[static_cast<std::size_t>(index)] == 0) Put(index, kind);
        update = true;
    }
    bool IsEmptyAt(int index) const { return cells_[static_cast<std::size_t>(index)] == 0; }

    // Counts cell writes; rebuilds compare it to find out whether what they read is still current.
    std::uint32_t cellsVersion() const { return cellsVersion_; }
    // Distinct block objects held (shared kinds count once), for figures.
    std::size_t PaletteSize() const;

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

    // Cells come from a store of cell blocks that keeps the blocks of destroyed chunks for the
    // next ones (streaming makes and destroys chunks all the time), so that a new chunk does not
    // fault in fresh pages for its cells when one went before it. Main thread only.
    Chunk();
    ~Chunk() override;
    struct CellStorage {
        std::size_t reservedBytes = 0;  // cell blocks made
        std::size_t freeBytes = 0;      // kept for the next chunks
    };
    static CellStorage CellStorageStats();

    void Awake() override;
    void Update() override;

    // Local coordinates; outside the box the world answers (air where nothing is loaded).
    BlockRef GetBlock(int x, int y, int z);
    // The same without making an air object: null stands for empty or air-outside-the-world.
    Block* PeekBlock(int x, int y, int z) {
        if (InRange(x, y, z)) return palette_[KindAt(Index(x, y, z))].block.get();
        return PeekOutside(x, y, z);
    }
    // The solid sides of the cell at chunk-local (x, y, z) as the running rebuild read them
    // (bit d for Direction d), or -1 when no rebuild runs or the cell lies outside its table.
    int SolidSidesDuringRebuild(int x, int y, int z) const;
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
    // OnChunkUnloaded of every block with an entry of its own (the world unloads the chunk).
    void NotifyUnloaded();

    // What a rebuild knows of one palette entry: its route, how it meshes, its solid sides and,
    // for plain cubes, its half sizes and face texture coordinates.
    struct KindInfo {
        enum Route : std::uint8_t { opaque, water, transparent, noWalk };
        Route route = opaque;
        Block::MeshShape shape = Block::MeshShape::custom;
        std::uint8_t solid = 0;
        bool plainOpaqueCube = false;  // route opaque, shape cube: nothing to do unless a face shows
        std::uint8_t quadSides = 0;    // shape quads: the sides whose builders add a quad
        std::uint16_t quads = 0;       // shape quads: its corners in RebuildBuffers::quadOffsets
        float hx = 0.5f, hy = 0.5f;
    };
    using FaceUVTable = std::array<std::array<Vector2, 4>, 6>;
    // The corners of a kind's faces as offsets from a cell's centre: four corners of three floats
    // for each side, in drawing order (up, down, north, east, south, west).
    using FaceOffsets = std::array<std::array<float, 12>, 6>;

    // One bit per height of a table column (bit y for cell y; 72 rows need more than 64 bits).
    __extension__ typedef unsigned __int128 ColumnBits;
    static constexpr int kTableSide = chunkSizeX + 2;  // the box and a one-cell border (x and z alike)
    static constexpr int kTableRows = chunkSizeY + 2;

    // The four buffers of one rebuild, and the buffer each route continues with (a block may hand
    // back another buffer than it was given), with the tables the rebuild reads.
    struct RebuildBuffers {
        MeshData opaque, water, transparent, noWalk;
        MeshData* o = &opaque;
        MeshData* w = &water;
        MeshData* t = &transparent;
        MeshData* n = &noWalk;
        bool metWater = false;
        bool metTransparent = false;
        bool metNoWalk = false;
        // solid sides of the box and its border: [(x + 1) * 12 + (z + 1)] * 72 + y, y up to solidTop
        std::vector<std::uint8_t> solid;
        int solidTop = -1;
        std::vector<KindInfo> kinds;             // by palette index of the chunk
        std::vector<FaceUVTable> uvs;            // the same, for plain cubes and quads
        std::vector<FaceOffsets> quadOffsets;    // of the kinds meshed as quads
        std::vector<std::int16_t> borderMasks;   // scratch: a neighbour's entries' solid sides
        std::vector<std::uint16_t> cellLook;     // scratch: an entry's solid sides and cell flags
        // Per table column, the cells solid on all six sides; per box column (x * 10 + z) the
        // non-empty cells, the plain opaque cubes and the opaque kinds that mesh as nothing (air)
        // among them. A cube whose six neighbours are all solid on every side shows nothing, so
        // the scan visits only the other cells.
        std::array<ColumnBits, kTableSide * kTableSide> fullCells{};
        std::array<ColumnBits, chunkSizeX * chunkSizeZ> filledCells{}, cubeCells{}, idleCells{};
        // Set when a block's BlockData changed this chunk's cells while the scan ran: the rest of
        // the rebuild then reads every cell as it goes, until the tables are read again.
        bool cellsMoved = false;
        // Faces of plain opaque cubes written ahead in scan order, and appended to their buffer in
        // one go (each list grows once, with no zero-filled room) before anything else writes to it.
        static constexpr int kQueuedFaces = 128;
        std::array<Vector3, 4 * kQueuedFaces> queuedVertices;
        std::array<Vector2, 4 * kQueuedFaces> queuedUVs;
        std::array<int, 6 * kQueuedFaces> queuedTriangles;
        int queuedFaces = 0;
        MeshData* queuedFor = nullptr;
        // what the tables were read from: the chunk's and its neighbours' write counts
        const Chunk* readFor = nullptr;
        const Chunk* readNeighbours[4] = {};
        std::uint32_t readVersions[5] = {};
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
    struct Entry {
        BlockRef block;
        std::uint32_t uses = 0;
    };
    static constexpr bool IsShared(std::uint16_t kind) { return kind <= kSharedSlots; }

    std::uint16_t NewEntry(BlockRef block);
    // The entry for storing `block` in one more cell: a shared kind's own entry, else a new one.
    std::uint16_t EntryFor(BlockRef block);
    void Put(int index, std::uint16_t kind) {
        std::uint8_t& cell = cells_[static_cast<std::size_t>(index)];
        // the generator's stores: shared kinds and the empty cell, which count no uses
        if (IsShared(kind) && IsShared(cell)) {
            if (cell == kind) return;
            cell = static_cast<std::uint8_t>(kind);
            ++cellsVersion_;
            return;
        }
        PutCounted(index, kind);
    }
    void PutCounted(int index, std::uint16_t kind);
    void Release(std::uint16_t kind) {
        Entry& e = palette_[kind];
        if (--e.uses == 0) {
            freeEntries_.push_back(kind);
            BlockRef gone = std::move(e.block);  // destroyed after the entry is free again
        }
    }
    void PutBlock(int index, BlockRef block) { Put(index, block ? EntryFor(std::move(block)) : 0); }

    Block* PeekOutside(int x, int y, int z);
    // During a rebuild the four side neighbours are looked up once instead of per border cell;
    // the spread-out rebuild looks them up again after every wait (chunks may go meanwhile).
    void CacheNeighbours();
    Chunk* neighbours_[4] = {};  // west, east, south, north
    bool neighboursCached_ = false;
    std::size_t lastOpaqueQuads_ = 256;  // sizes the next rebuild's opaque buffer
    void ReserveFor(RebuildBuffers& r) const;
    void BeginRebuild();
    // Reads the palette entries and the solid-sides table; again only when something changed.
    void ReadTables(Rebuild& r);
    // What the palette entries from `from` on are (route, shape, solid sides, cube tables).
    void ReadKinds(Rebuild& r, std::size_t from);
    static void ReadQuads(Rebuild& r, const Block& b, KindInfo& info);
    bool TablesCurrent(const Rebuild& r) const;
    void AddCell(Rebuild& r, int x, int y, int z);
    int AddColumn(Rebuild& r, int x, int z, int from, int top, int& budget);
    // AddColumn reading every cell as it goes (after a block changed cells mid-scan).
    int AddColumnCellByCell(Rebuild& r, int x, int z, int from, int top, int& budget);
    void QueueCube(Rebuild& r, int x, int y, int z, std::uint16_t kind, unsigned exposed);
    static void FlushCubes(Rebuild& r);
    void Upload(Rebuild& r);
    GameObject* CreateChild(const Template* t, const char* name, const char* material, bool withCollider);

    // A byte per cell: the palette index, or kOverflowCell for the entries from 255 on (a chunk
    // holding that many distinct blocks, which only building does), whose index is then kept in
    // overflow_. Half the bytes of a 16-bit index, and half the pages a new chunk touches.
    static constexpr std::uint8_t kOverflowCell = 255;
    std::uint16_t KindAt(int index) const {
        const std::uint8_t c = cells_[static_cast<std::size_t>(index)];
        return c != kOverflowCell ? c : OverflowKind(index);
    }
    std::uint16_t OverflowKind(int index) const;
    void SetOverflowing(int index, std::uint16_t kind);  // a store where the old or new index is 255 or more
    std::uint8_t* cells_;  // kCellCount bytes from the cell store
    std::vector<std::pair<std::uint16_t, std::uint16_t>> overflow_;  // (cell, palette index), by cell
    std::uint64_t sharedMade_ = 0;  // bit s: the shared object of slot s is made
    std::deque<Entry> palette_ = std::deque<Entry>(kSharedSlots + 1);  // 0: the empty cell; then the shared kinds
    std::vector<std::uint16_t> freeEntries_;
    std::uint32_t cellsVersion_ = 0;
    const Rebuild* activeRebuild_ = nullptr;  // the tables NeighbourIsSolid may read

    friend class CellRef;

public:
    // One cell, read and assigned like the BlockRef it holds.
    class CellRef {
    public:
        CellRef(Chunk& chunk, int index) : chunk_(&chunk), index_(index) {}
        const BlockRef& ref() const { return chunk_->palette_[chunk_->KindAt(index_)].block; }
        operator const BlockRef&() const { return ref(); }
        Block* get() const { return ref().get(); }
        Block* operator->() const { return ref().get(); }
        Block& operator*() const { return *ref(); }
        explicit operator bool() const { return chunk_->cells_[static_cast<std::size_t>(index_)] != 0; }
        CellRef& operator=(BlockRef block) {
            chunk_->PutBlock(index_, std::move(block));
            return *this;
        }
        CellRef& operator=(const CellRef& other) { return *this = BlockRef(other.ref()); }
        CellRef& operator=(std::nullptr_t) { return *this = BlockRef(); }
        void reset() { *this = BlockRef(); }
        friend bool operator==(const CellRef& a, std::nullptr_t) { return !a; }
        friend bool operator==(const CellRef& a, const CellRef& b) { return a.get() == b.get(); }
        template <class T>
        friend bool operator==(const CellRef& a, const std::shared_ptr<T>& b) {
            return a.get() == b.get();
        }

    private:
        Chunk* chunk_;
        int index_;
    };

    // All cells in index order (each a CellRef), for range-for loops.
    class CellRange {
    public:
        class iterator {
        public:
            iterator(Chunk& c, int i) : chunk_(&c), index_(i) {}
            CellRef& operator*() {
                cell_.emplace(*chunk_, index_);
                return *cell_;
            }
            iterator& operator++() {
                ++index_;
                return *this;
            }
            bool operator!=(const iterator& o) const { return index_ != o.index_; }

        private:
            std::optional<CellRef> cell_;
            Chunk* chunk_;
            int index_;
        };
        explicit CellRange(Chunk& c) : chunk_(&c) {}
        iterator begin() { return iterator(*chunk_, 0); }
        iterator end() { return iterator(*chunk_, kCellCount); }

    private:
        Chunk* chunk_;
    };

    // The cells as a range: `for (auto& b : chunk.blocks)`.
    CellRange blocks{*this};
};

inline Chunk::CellRef Chunk::Cell(int x, int y, int z) { return CellRef(*this, Index(x, y, z)); }

}  // namespace MoxVoxel
}  // namespace ew
