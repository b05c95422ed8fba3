// Chunk cells, edits, and the rebuild of its four meshes.
#include "world/Chunk.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <utility>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "engine/scene/GameObject.h"
#include "world/BasicBlocks.h"
#include "world/WaterLevel.h"
#include "world/World.h"

namespace ew::MoxVoxel {
namespace {

bool IsAir(const Block* b) { return b == nullptr || dynamic_cast<const BlockAir*>(b) != nullptr; }

// A collision mesh. It carries no normals: the physics reads only positions and triangles, and
// normals would cost 12 bytes per vertex of every loaded chunk and a pass over its triangles.
std::shared_ptr<Mesh> MeshFrom(const std::vector<Vector3>& vertices, const std::vector<int>& triangles) {
    auto mesh = std::make_shared<Mesh>();
    mesh->vertices = vertices;
    mesh->triangles = triangles;
    return mesh;
}

// A drawn mesh. It carries no normals either: the renderer works them out when it uploads a mesh
// without them (the same area-weighted normals), so a loaded chunk does not keep 12 bytes per
// vertex that only the upload reads.
void Fill(Mesh& mesh, const MeshData& data) {
    mesh.Clear();
    mesh.vertices = data.vertices;
    mesh.triangles = data.triangles;
    mesh.uv = data.uv;
}

// Whether everything drawn collides and nothing else does: the collider lists are the render
// lists. Then the collider takes the drawn mesh itself instead of a copy (the physics reads only
// its vertices and triangles, and builds its shape again when the mesh's version moves).
bool CollidesAsDrawn(const MeshData& d) {
    return d.colliderVertices == d.vertices && d.colliderTriangles == d.triangles;
}

void ClearData(MeshData& m) {
    m.vertices.clear();
    m.triangles.clear();
    m.uv.clear();
    m.colliderVertices.clear();
    m.colliderTriangles.clear();
    m.useRenderDataForCol = true;
}

// The cell store: blocks of kCellCount bytes, kept when a chunk goes. Builds with sanitizers take
// every block from the heap and give it back, so that a read of a destroyed chunk's cells shows.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kKeepCellBlocks = false;
#else
constexpr bool kKeepCellBlocks = true;
#endif

struct CellStore {
    std::vector<std::uint8_t*> free;
    std::size_t made = 0;
};

CellStore& Cells() {
    // never destroyed: a chunk may go during exit
    static auto* store = new CellStore();
    return *store;
}

std::uint8_t* TakeCellBlock() {
    CellStore& s = Cells();
    std::uint8_t* block;
    if (!kKeepCellBlocks || s.free.empty()) {
        block = new std::uint8_t[Chunk::kCellCount];
        ++s.made;
    } else {
        block = s.free.back();
        s.free.pop_back();
    }
    std::memset(block, 0, Chunk::kCellCount);
    return block;
}

void GiveCellBlock(std::uint8_t* block) {
    CellStore& s = Cells();
    if (!kKeepCellBlocks) {
        delete[] block;
        --s.made;
        return;
    }
    s.free.push_back(block);
}

std::vector<Chunk::RebuildBuffers*>& FreeBuffers() {
    static auto* list = new std::vector<Chunk::RebuildBuffers*>();
    return *list;
}

}  // namespace

void Chunk::RebuildBuffers::Reset() {
    for (MeshData* m : {&opaque, &water, &transparent, &noWalk}) ClearData(*m);
    o = &opaque;
    w = &water;
    t = &transparent;
    n = &noWalk;
    metWater = metTransparent = metNoWalk = false;
    solidTop = -1;
    readFor = nullptr;
    for (auto& n : readNeighbours) n = nullptr;
    cellsMoved = false;
    queuedFaces = 0;
    queuedFor = nullptr;
}

void Chunk::BuffersReturn::operator()(RebuildBuffers* r) const {
    auto& free = FreeBuffers();
    // a few sets cover the rebuilds that run at once; more would only hold memory
    if (free.size() >= 4) {
        delete r;
        return;
    }
    r->Reset();
    free.push_back(r);
}

Chunk::PooledBuffers Chunk::AcquireBuffers() {
    auto& free = FreeBuffers();
    if (free.empty()) return PooledBuffers(new RebuildBuffers());
    RebuildBuffers* r = free.back();
    free.pop_back();
    return PooledBuffers(r);
}

Chunk::Chunk() : cells_(TakeCellBlock()) {}

Chunk::~Chunk() { GiveCellBlock(cells_); }

Chunk::CellStorage Chunk::CellStorageStats() {
    const CellStore& s = Cells();
    return {s.made * kCellCount, s.free.size() * kCellCount};
}

void Chunk::Awake() {
    filter = GetComponent<MeshFilter>();
    col = GetComponent<MeshCollider>();
    if (filter && !filter->mesh) filter->mesh = std::make_shared<Mesh>();
}

void Chunk::Update() {
    if (update) {
        update = false;
        UpdateChunk();
    } else if (updateFromUser) {
        updateFromUser = false;
        UpdateChunkFromUser();
    }
}

BlockRef Chunk::GetBlock(int x, int y, int z) {
    if (InRange(x, y, z)) return palette_[KindAt(Index(x, y, z))].block;
    if (world) return world->GetBlock(worldPos.x + x, worldPos.y + y, worldPos.z + z);
    return NewBlock<BlockAir>();
}

void Chunk::CacheNeighbours() {
    neighboursCached_ = world != nullptr;
    if (!world) return;
    neighbours_[0] = world->chunks.Find(WorldPos(worldPos.x - chunkSizeX, worldPos.y, worldPos.z));
    neighbours_[1] = world->chunks.Find(WorldPos(worldPos.x + chunkSizeX, worldPos.y, worldPos.z));
    neighbours_[2] = world->chunks.Find(WorldPos(worldPos.x, worldPos.y, worldPos.z - chunkSizeZ));
    neighbours_[3] = world->chunks.Find(WorldPos(worldPos.x, worldPos.y, worldPos.z + chunkSizeZ));
}

Block* Chunk::PeekOutside(int x, int y, int z) {
    if (neighboursCached_ && InRangeY(y)) {
        Chunk* n = nullptr;
        if (InRangeZ(z)) {
            if (x >= -chunkSizeX && x < 0) {
                n = neighbours_[0];
                x += chunkSizeX;
            } else if (x >= chunkSizeX && x < 2 * chunkSizeX) {
                n = neighbours_[1];
                x -= chunkSizeX;
            } else {
                return world->PeekBlock(worldPos.x + x, worldPos.y + y, worldPos.z + z);
            }
        } else if (InRangeX(x)) {
            if (z >= -chunkSizeZ && z < 0) {
                n = neighbours_[2];
                z += chunkSizeZ;
            } else if (z >= chunkSizeZ && z < 2 * chunkSizeZ) {
                n = neighbours_[3];
                z -= chunkSizeZ;
            } else {
                return world->PeekBlock(worldPos.x + x, worldPos.y + y, worldPos.z + z);
            }
        } else {
            return world->PeekBlock(worldPos.x + x, worldPos.y + y, worldPos.z + z);
        }
        return n ? n->PeekBlock(x, y, z) : nullptr;
    }
    if (world) return world->PeekBlock(worldPos.x + x, worldPos.y + y, worldPos.z + z);
    return nullptr;
}

void Chunk::SetBlock(int x, int y, int z, BlockRef block, bool onlyIfEmpty) {
    if (!InRange(x, y, z)) {
        if (world) world->SetBlock(worldPos.x + x, worldPos.y + y, worldPos.z + z, std::move(block), onlyIfEmpty);
        return;
    }
    const int i = Index(x, y, z);
    if (!onlyIfEmpty || cells_[static_cast<std::size_t>(i)] == 0) PutBlock(i, std::move(block));
    update = true;
}

std::uint16_t Chunk::NewEntry(BlockRef block) {
    std::uint16_t i;
    if (!freeEntries_.empty()) {
        i = freeEntries_.back();
        freeEntries_.pop_back();
    } else {
        i = static_cast<std::uint16_t>(palette_.size());
        palette_.emplace_back();
    }
    Entry& e = palette_[i];
    e.block = std::move(block);
    e.uses = 0;
    return i;
}

std::uint16_t Chunk::EntryFor(BlockRef block) {
    for (std::uint16_t k = 1; k <= kSharedSlots; ++k) {
        if (palette_[k].block == block) return k;
    }
    return NewEntry(std::move(block));
}

void Chunk::PutCounted(int index, std::uint16_t kind) {
    const std::uint16_t old = KindAt(index);
    if (old == kind) return;
    if (kind < kOverflowCell && old < kOverflowCell) {
        cells_[static_cast<std::size_t>(index)] = static_cast<std::uint8_t>(kind);
    } else {
        SetOverflowing(index, kind);
    }
    ++cellsVersion_;
    if (!IsShared(kind)) ++palette_[kind].uses;
    if (!IsShared(old)) Release(old);
}

std::uint16_t Chunk::OverflowKind(int index) const {
    const auto cell = static_cast<std::uint16_t>(index);
    auto it = std::lower_bound(overflow_.begin(), overflow_.end(), cell,
                               [](const auto& e, std::uint16_t c) { return e.first < c; });
    return it != overflow_.end() && it->first == cell ? it->second : 0;
}

void Chunk::SetOverflowing(int index, std::uint16_t kind) {
    const auto cell = static_cast<std::uint16_t>(index);
    auto it = std::lower_bound(overflow_.begin(), overflow_.end(), cell,
                               [](const auto& e, std::uint16_t c) { return e.first < c; });
    const bool listed = it != overflow_.end() && it->first == cell;
    if (kind < kOverflowCell) {
        if (listed) overflow_.erase(it);
        cells_[static_cast<std::size_t>(index)] = static_cast<std::uint8_t>(kind);
        return;
    }
    if (listed) {
        it->second = kind;
    } else {
        overflow_.insert(it, {cell, kind});
    }
    cells_[static_cast<std::size_t>(index)] = kOverflowCell;
}

std::size_t Chunk::PaletteSize() const {
    std::size_t n = 0;
    for (const Entry& e : palette_) n += e.block ? 1 : 0;
    return n;
}

void Chunk::RaiseHeight(int x, int y, int z) {
    maxHeight = std::max(maxHeight, y);
    if (InRangeX(x) && InRangeZ(z)) BlockHeight(x, z) = std::max(BlockHeight(x, z), y);
}

void Chunk::SetBlockFromUser(int x, int y, int z, BlockRef block) {
    if (!InRange(x, y, z)) {
        if (world) world->SetBlockFromUser(worldPos.x + x, worldPos.y + y, worldPos.z + z, std::move(block));
        return;
    }
    const int i = Index(x, y, z);
    Block* old = palette_[KindAt(i)].block.get();
    const bool newIsFire = block && block->isFire;
    if (!old) {
        PutBlock(i, std::move(block));
    } else if (IsAir(block.get()) || IsAir(old) || newIsFire || old->isFire ||
               static_cast<float>(y) == WaterHeight()) {
        // a fire keeps the block it covers inside itself, so that block is not destroyed
        if (!newIsFire) old->OnDestroy();
        PutBlock(i, std::move(block));
    } else if (old->IsGrass()) {
        old->OnDestroy();
        PutBlock(i, std::move(block));
        RaiseHeight(x, y, z);
    } else if (InRangeY(y + 1)) {
        // a solid block is in the way: the new one goes on top of it. Whatever stood there is
        // removed properly, so that a door, torch or fire above takes its scene object with it.
        const int above = Index(x, y + 1, z);
        Block* was = palette_[KindAt(above)].block.get();
        if (was && was != block.get()) was->OnDestroy();
        PutBlock(above, std::move(block));
        RaiseHeight(x, y + 1, z);
    }
    updateFromUser = true;
}

void Chunk::SetBlocksUnmodified() {
    // every block in a cell has its entry; a shared kind's entry stands for all its cells (it
    // is made when first stored, and generated terrain is all this runs after)
    for (std::size_t k = 1; k < palette_.size(); ++k) {
        Entry& e = palette_[k];
        if (e.block && (IsShared(static_cast<std::uint16_t>(k)) || e.uses > 0)) e.block->changed = false;
    }
}

void Chunk::NotifyUnloaded() {
    std::vector<BlockRef> held;
    for (std::size_t k = kSharedSlots + 1; k < palette_.size(); ++k) {
        if (palette_[k].block) held.push_back(palette_[k].block);
    }
    for (const BlockRef& b : held) b->OnChunkUnloaded();
}

int Chunk::NonEmptyCells() const {
    return static_cast<int>(std::count_if(cells_, cells_ + kCellCount, [](std::uint8_t c) { return c != 0; }));
}

void Chunk::UpdateChunk() { StartRoutine(UpdateChunkRoutine()); }

void Chunk::BeginRebuild() {
    if (maxHeight >= chunkSizeY) maxHeight = chunkSizeY - 1;
    rendered = true;
}

namespace {

constexpr int kTableSide = Chunk::kTableSide;
constexpr int kTableRows = Chunk::kTableRows;
constexpr int TableColumn(int x, int z) { return (x + 1) * kTableSide + (z + 1); }
constexpr int TableIndex(int x, int y, int z) { return TableColumn(x, z) * kTableRows + y; }
// column masks read 80 bytes from a column's start: the last column needs this much beyond the table
constexpr std::size_t kMaskRead = 80;
constexpr std::size_t kTablePad = kMaskRead - kTableRows;

using ColumnBits = Chunk::ColumnBits;
constexpr std::uint8_t kAllSides = 0x3F;
constexpr std::uint8_t kFilledFlag = 1;  // a block in the cell
constexpr std::uint8_t kCubeFlag = 2;    // a plain opaque cube in the cell
constexpr std::uint8_t kIdleFlag = 4;    // an opaque kind that meshes as nothing (air): no work at all

std::uint8_t CellFlags(const Chunk::KindInfo& info) {
    std::uint8_t f = kFilledFlag;
    if (info.plainOpaqueCube) f |= kCubeFlag;
    if (info.route == Chunk::KindInfo::opaque && info.shape == Block::MeshShape::nothing) f |= kIdleFlag;
    return f;
}

std::uint8_t SolidSides(Block& b) {
    std::uint8_t m = 0;
    for (int d = 0; d < 6; ++d) m |= static_cast<std::uint8_t>(b.IsSolid(static_cast<Block::Direction>(d)) ? 1 << d : 0);
    return m;
}

constexpr int Bit(Block::Direction d) { return 1 << static_cast<int>(d); }

// The order in which the base BlockData tests and draws the faces of a cube.
constexpr Block::Direction kFaceOrder[] = {Block::Direction::up,   Block::Direction::down,  Block::Direction::north,
                                           Block::Direction::east, Block::Direction::south, Block::Direction::west};

using FaceOffsets = Chunk::FaceOffsets;

// Faces of a set of exposed sides (std::popcount is a library call without -mpopcnt).
constexpr std::array<std::uint8_t, 64> kFaceCount = [] {
    std::array<std::uint8_t, 64> a{};
    for (unsigned i = 0; i < 64; ++i) a[i] = static_cast<std::uint8_t>(std::popcount(i));
    return a;
}();

// Bits from..to, both included (0 <= from, to < 127); none when to < from.
inline ColumnBits BitRange(int from, int to) {
    if (to < from) return 0;
    return ((ColumnBits(1) << (to + 1)) - 1) & ~((ColumnBits(1) << from) - 1);
}

inline int LowestBit(ColumnBits b) {
    const auto lo = static_cast<std::uint64_t>(b);
    return lo ? __builtin_ctzll(lo) : 64 + __builtin_ctzll(static_cast<std::uint64_t>(b >> 64));
}

// Bit i set where bytes[i] has all of `bits`, for i below 80 (80 bytes must be readable).
inline ColumnBits BytesWith(const std::uint8_t* bytes, std::uint8_t bits) {
#if defined(__SSE2__)
    const __m128i want = _mm_set1_epi8(static_cast<char>(bits));
    auto part = [&](int i) -> std::uint64_t {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + 16 * i));
        return static_cast<std::uint32_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(_mm_and_si128(v, want), want)));
    };
    const std::uint64_t low = part(0) | part(1) << 16 | part(2) << 32 | part(3) << 48;
    return static_cast<ColumnBits>(part(4)) << 64 | low;
#else
    ColumnBits out = 0;
    for (std::size_t i = 0; i < kMaskRead; ++i) {
        if ((bytes[i] & bits) == bits) out |= ColumnBits(1) << i;
    }
    return out;
#endif
}

}  // namespace

int Chunk::SolidSidesDuringRebuild(int x, int y, int z) const {
    const Rebuild* r = activeRebuild_;
    if (!r || y < 0 || y > r->solidTop) return -1;
    const bool inX = InRangeX(x), inZ = InRangeZ(z);
    // the box, and the border cells straight across one side (never the corners)
    if (!((inX && inZ) || (inX && (z == -1 || z == chunkSizeZ)) || (inZ && (x == -1 || x == chunkSizeX)))) return -1;
    return r->solid[static_cast<std::size_t>(TableIndex(x, y, z))];
}

bool Chunk::TablesCurrent(const Rebuild& r) const {
    if (r.readFor != this || r.solidTop < 0 || r.readVersions[4] != cellsVersion_) return false;
    for (int i = 0; i < 4; ++i) {
        if (r.readNeighbours[i] != (neighboursCached_ ? neighbours_[i] : nullptr)) return false;
        if (r.readNeighbours[i] && r.readVersions[i] != r.readNeighbours[i]->cellsVersion_) return false;
    }
    return true;
}

void Chunk::ReadQuads(Rebuild& r, const Block& b, KindInfo& info) {
    FaceOffsets offsets{};
    info.quadSides = 0;
    for (std::size_t o = 0; o < 6; ++o) {
        const Block::Direction d = kFaceOrder[o];
        std::array<Vector3, 4> k;
        if (!b.FaceQuad(d, k)) continue;
        info.quadSides = static_cast<std::uint8_t>(info.quadSides | Bit(d));
        for (std::size_t j = 0; j < 4; ++j) {
            offsets[o][3 * j] = k[j].x;
            offsets[o][3 * j + 1] = k[j].y;
            offsets[o][3 * j + 2] = k[j].z;
        }
    }
    info.quads = static_cast<std::uint16_t>(r.quadOffsets.size());
    r.quadOffsets.push_back(offsets);
}

void Chunk::ReadKinds(Rebuild& r, std::size_t from) {
    r.kinds.resize(palette_.size());
    r.uvs.resize(palette_.size());
    for (std::size_t k = std::max<std::size_t>(from, 1); k < palette_.size(); ++k) {
        Block* b = palette_[k].block.get();
        if (!b) continue;
        KindInfo& info = r.kinds[k];
        info.route = b->IsWater()             ? KindInfo::water
                     : !b->IsTransparent()    ? KindInfo::opaque
                     : b->ShouldCollide()     ? KindInfo::transparent
                                              : KindInfo::noWalk;
        info.shape = b->Shape();
        info.solid = SolidSides(*b);
        info.plainOpaqueCube = info.route == KindInfo::opaque && info.shape == Block::MeshShape::cube;
        if (info.shape == Block::MeshShape::cube) {
            info.hx = b->halfVoxSizeX;
            info.hy = b->halfVoxSizeY;
        }
        if (info.shape == Block::MeshShape::cube || info.shape == Block::MeshShape::quads) {
            for (int d = 0; d < 6; ++d) r.uvs[k][static_cast<std::size_t>(d)] = b->FaceUVs(static_cast<Block::Direction>(d));
        }
        if (info.shape == Block::MeshShape::quads) ReadQuads(r, *b, info);
    }
}

void Chunk::ReadTables(Rebuild& r) {
    if (TablesCurrent(r)) return;
    r.cellsMoved = false;
    // what each palette entry is, asked once instead of once per cell
    r.quadOffsets.clear();
    ReadKinds(r, 1);

    // the solid sides of every cell a face test may look at: up to the highest scanned row + 1
    int top = 0;
    for (int h : BlockHeights) top = std::max(top, std::min(h, chunkSizeY - 1));
    const int rows = std::min(top + 1, chunkSizeY - 1);
    const ColumnBits cellRows = BitRange(0, rows), tableRows = BitRange(0, rows + 1);
    r.solid.resize(static_cast<std::size_t>(kTableSide * kTableSide * kTableRows) + kTablePad);
    // per palette entry: its solid sides, and its cell flags above them
    r.cellLook.resize(palette_.size());
    for (std::size_t k = 0; k < palette_.size(); ++k) {
        const bool held = k && palette_[k].block;
        r.cellLook[k] = held ? static_cast<std::uint16_t>(r.kinds[k].solid | CellFlags(r.kinds[k]) << 8) : 0;
    }
    const std::uint16_t* look = r.cellLook.data();
    std::uint8_t flags[kMaskRead] = {};  // what the cells of one column hold, up to `rows`
    for (int x = 0; x < chunkSizeX; ++x) {
        for (int z = 0; z < chunkSizeZ; ++z) {
            const int first = Index(x, 0, z);
            const std::uint8_t* cells = &cells_[static_cast<std::size_t>(first)];
            std::uint8_t* out = &r.solid[static_cast<std::size_t>(TableIndex(x, 0, z))];
            if (overflow_.empty()) {
                for (int y = 0; y <= rows; ++y) {
                    const std::uint16_t l = look[cells[y * chunkSizeZ]];
                    out[y] = static_cast<std::uint8_t>(l);
                    flags[y] = static_cast<std::uint8_t>(l >> 8);
                }
            } else {
                for (int y = 0; y <= rows; ++y) {
                    const std::uint16_t l = look[KindAt(first + y * chunkSizeZ)];
                    out[y] = static_cast<std::uint8_t>(l);
                    flags[y] = static_cast<std::uint8_t>(l >> 8);
                }
            }
            out[rows + 1] = 0;  // above the table (the top of the world, or never read)
            const int column = x * chunkSizeZ + z;
            r.filledCells[static_cast<std::size_t>(column)] = BytesWith(flags, kFilledFlag) & cellRows;
            r.cubeCells[static_cast<std::size_t>(column)] = BytesWith(flags, kCubeFlag) & cellRows;
            r.idleCells[static_cast<std::size_t>(column)] = BytesWith(flags, kIdleFlag) & cellRows;
            r.fullCells[static_cast<std::size_t>(TableColumn(x, z))] = BytesWith(out, kAllSides) & tableRows;
        }
    }
    // the border, from the four side neighbours (none loaded: air, not solid)
    auto border = [&](int side, const Chunk* n, int fromX, int fromZ, int toX, int toZ, int stepX, int stepZ) {
        r.readNeighbours[side] = n;
        r.readVersions[side] = n ? n->cellsVersion_ : 0;
        if (n) {
            r.borderMasks.assign(n->palette_.size(), -1);
            r.borderMasks[0] = 0;  // the empty cell
        }
        std::int16_t* masks = r.borderMasks.data();
        auto sidesOf = [&](std::uint16_t c) {
            std::int16_t& sides = masks[c];
            if (sides < 0) sides = SolidSides(*n->palette_[c].block);
            return static_cast<std::uint8_t>(sides);
        };
        for (int i = 0; i < chunkSizeX; ++i) {
            const int column = TableColumn(toX + stepX * i, toZ + stepZ * i);
            std::uint8_t* out = &r.solid[static_cast<std::size_t>(column * kTableRows)];
            if (!n) {
                std::fill(out, out + rows + 2, std::uint8_t{0});
                r.fullCells[static_cast<std::size_t>(column)] = 0;
                continue;
            }
            const int first = Index(fromX + stepX * i, 0, fromZ + stepZ * i);
            const std::uint8_t* cells = &n->cells_[static_cast<std::size_t>(first)];
            if (n->overflow_.empty()) {
                for (int y = 0; y <= rows; ++y) out[y] = sidesOf(cells[y * chunkSizeZ]);
            } else {
                for (int y = 0; y <= rows; ++y) out[y] = sidesOf(n->KindAt(first + y * chunkSizeZ));
            }
            out[rows + 1] = 0;
            r.fullCells[static_cast<std::size_t>(column)] = BytesWith(out, kAllSides) & tableRows;
        }
    };
    Chunk* const* nb = neighbours_;
    const bool cached = neighboursCached_;
    border(0, cached ? nb[0] : nullptr, chunkSizeX - 1, 0, -1, 0, 0, 1);  // west: its x = 9
    border(1, cached ? nb[1] : nullptr, 0, 0, chunkSizeX, 0, 0, 1);       // east: its x = 0
    border(2, cached ? nb[2] : nullptr, 0, chunkSizeZ - 1, 0, -1, 1, 0);  // south: its z = 9
    border(3, cached ? nb[3] : nullptr, 0, 0, 0, chunkSizeZ, 1, 0);       // north: its z = 0
    r.readFor = this;
    r.readVersions[4] = cellsVersion_;
    // the row above the table is known only at the top of the world (air above it)
    r.solidTop = rows == chunkSizeY - 1 ? chunkSizeY : rows;
}

namespace {

// The exposed sides of a plain cube at height y of a table column, in the order the faces are
// tested (bit d for Direction d); the bottom layer shows only its top.
inline unsigned ExposedSides(const std::uint8_t* column, int y) {
    using D = Block::Direction;
    unsigned e = (column[y + 1] & Bit(D::down)) ? 0u : 1u << static_cast<int>(D::up);
    if (y == 0) return e;
    if (!(column[y - 1] & Bit(D::up))) e |= 1u << static_cast<int>(D::down);
    if (!(column[y + kTableRows] & Bit(D::south))) e |= 1u << static_cast<int>(D::north);
    if (!(column[y + kTableSide * kTableRows] & Bit(D::west))) e |= 1u << static_cast<int>(D::east);
    if (!(column[y - kTableRows] & Bit(D::north))) e |= 1u << static_cast<int>(D::south);
    if (!(column[y - kTableSide * kTableRows] & Bit(D::east))) e |= 1u << static_cast<int>(D::west);
    return e;
}


template <class T>
T* Grow(std::vector<T>& v, std::size_t n) {
    const std::size_t at = v.size();
    if (v.capacity() < at + n) v.reserve(std::max(v.capacity() * 2, at + n));
    v.resize(at + n);
    return v.data() + at;
}

// The corners of each side of a box around the origin as offsets, in drawing order. A corner
// centre + (-h) is exactly the float centre - h, so centre + offset gives the very corners
// FaceCorners(centre - half, centre + half) gives.

FaceOffsets OffsetsFor(float hx, float hy) {
    FaceOffsets out{};
    const Vector3 half(hx, hy, hx);
    for (std::size_t o = 0; o < 6; ++o) {
        const auto k = FaceCorners(kFaceOrder[o], -half, half);
        for (std::size_t j = 0; j < 4; ++j) {
            out[o][3 * j] = k[j].x;
            out[o][3 * j + 1] = k[j].y;
            out[o][3 * j + 2] = k[j].z;
        }
    }
    return out;
}

// Nearly every kind is a unit cube; the others get their offsets worked out in `scratch`.
const FaceOffsets& OffsetsOf(const Chunk::KindInfo& info, FaceOffsets& scratch) {
    static const FaceOffsets unit = OffsetsFor(0.5f, 0.5f);
    if (info.hx == 0.5f && info.hy == 0.5f) return unit;
    scratch = OffsetsFor(info.hx, info.hy);
    return scratch;
}

// The faces of one cube at (x, y, z) with the given sides exposed, as the base BlockData draws them
// (AddQuad and FaceUVs per face, in the order up, down, north, east, south, west), written at v,
// uv and t; `a` is the index of the first vertex. Returns the number of faces.
inline int WriteCube(Vector3* v, Vector2* uv, int* t, int a, const FaceOffsets& offsets, const Chunk::FaceUVTable& uvs,
                     unsigned exposed, int x, int y, int z) {
    const float fx = static_cast<float>(x), fy = static_cast<float>(y), fz = static_cast<float>(z);
#if defined(__SSE2__)
    // four corners are twelve floats: three lanes of four, the centre repeated across them
    const __m128 c0 = _mm_setr_ps(fx, fy, fz, fx), c1 = _mm_setr_ps(fy, fz, fx, fy), c2 = _mm_setr_ps(fz, fx, fy, fz);
    const __m128i quad = _mm_setr_epi32(0, 1, 2, 0);
#else
    const float centre[12] = {fx, fy, fz, fx, fy, fz, fx, fy, fz, fx, fy, fz};
#endif
    // bit o for the o-th face in drawing order: up and down (bits 4 and 5 of `exposed`) first
    unsigned order = ((exposed >> 4) & 3u) | (exposed & 15u) << 2;
    int i = 0;
    while (order) {
        const auto o = static_cast<std::size_t>(__builtin_ctz(order));
        order &= order - 1;
        const float* off = offsets[o].data();
        const int b = a + 4 * i;
        int* q = t + 6 * i;
#if defined(__SSE2__)
        auto* out = reinterpret_cast<float*>(v + 4 * i);
        _mm_storeu_ps(out, _mm_add_ps(c0, _mm_loadu_ps(off)));
        _mm_storeu_ps(out + 4, _mm_add_ps(c1, _mm_loadu_ps(off + 4)));
        _mm_storeu_ps(out + 8, _mm_add_ps(c2, _mm_loadu_ps(off + 8)));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(q), _mm_add_epi32(_mm_set1_epi32(b), quad));
#else
        float corners[12];
        for (std::size_t j = 0; j < 12; ++j) corners[j] = centre[j] + off[j];
        std::memcpy(v + 4 * i, corners, sizeof corners);
        q[0] = b;
        q[1] = b + 1;
        q[2] = b + 2;
        q[3] = b;
#endif
        q[4] = b + 2;
        q[5] = b + 3;
        std::memcpy(uv + 4 * i, uvs[static_cast<std::size_t>(kFaceOrder[o])].data(), 4 * sizeof(Vector2));
        ++i;
    }
    return i;
}

// Copies the vertices and triangles just written from index v0 and t0 into the collider lists,
// which hold `shift` vertices more (or fewer) than the render lists.
void MirrorIntoCollider(MeshData& m, std::size_t v0, std::size_t t0, int shift) {
    m.colliderVertices.insert(m.colliderVertices.end(), m.vertices.begin() + static_cast<std::ptrdiff_t>(v0), m.vertices.end());
    if (shift == 0) {
        m.colliderTriangles.insert(m.colliderTriangles.end(), m.triangles.begin() + static_cast<std::ptrdiff_t>(t0),
                                   m.triangles.end());
        return;
    }
    const std::size_t n = m.triangles.size() - t0;
    int* ct = Grow(m.colliderTriangles, n);
    for (std::size_t i = 0; i < n; ++i) ct[i] = m.triangles[t0 + i] + shift;
}

// The faces of one cube or quads kind straight into a buffer (the cubes of the routes other than
// opaque, and plants), as the base BlockData would: it marks the buffer as colliding as drawn.
void EmitFaces(MeshData& m, const FaceOffsets& offsets, const Chunk::FaceUVTable& uvs, unsigned exposed, int x, int y,
               int z) {
    m.useRenderDataForCol = true;
    const std::size_t faces = kFaceCount[exposed & kAllSides];
    if (faces == 0) return;
    const std::size_t v0 = m.vertices.size(), t0 = m.triangles.size();
    const int shift = static_cast<int>(m.colliderVertices.size()) - static_cast<int>(v0);
    Vector3* v = Grow(m.vertices, 4 * faces);
    Vector2* uv = Grow(m.uv, 4 * faces);
    int* t = Grow(m.triangles, 6 * faces);
    WriteCube(v, uv, t, static_cast<int>(v0), offsets, uvs, exposed, x, y, z);
    MirrorIntoCollider(m, v0, t0, shift);
}

}  // namespace

void Chunk::QueueCube(Rebuild& r, int x, int y, int z, std::uint16_t kind, unsigned exposed) {
    const int faces = kFaceCount[exposed & kAllSides];
    if (r.queuedFor != r.o || r.queuedFaces + faces > Rebuild::kQueuedFaces) {
        FlushCubes(r);
        r.queuedFor = r.o;
    }
    // nothing writes to the buffer before the queue is flushed: its first index is known now
    const auto q = static_cast<std::size_t>(r.queuedFaces);
    FaceOffsets scratch;
    WriteCube(&r.queuedVertices[4 * q], &r.queuedUVs[4 * q], &r.queuedTriangles[6 * q],
              static_cast<int>(r.o->vertices.size() + 4 * q), OffsetsOf(r.kinds[kind], scratch), r.uvs[kind], exposed, x,
              y, z);
    r.queuedFaces += faces;
}

void Chunk::FlushCubes(Rebuild& r) {
    if (r.queuedFaces == 0) return;
    MeshData& m = *r.queuedFor;
    m.useRenderDataForCol = true;
    const auto vertices = static_cast<std::ptrdiff_t>(4 * r.queuedFaces);
    const auto triangles = static_cast<std::ptrdiff_t>(6 * r.queuedFaces);
    const int shift = static_cast<int>(m.colliderVertices.size()) - static_cast<int>(m.vertices.size());
    const Vector3* v = r.queuedVertices.data();
    const int* t = r.queuedTriangles.data();
    m.vertices.insert(m.vertices.end(), v, v + vertices);
    m.colliderVertices.insert(m.colliderVertices.end(), v, v + vertices);
    m.uv.insert(m.uv.end(), r.queuedUVs.data(), r.queuedUVs.data() + vertices);
    m.triangles.insert(m.triangles.end(), t, t + triangles);
    if (shift == 0) {
        m.colliderTriangles.insert(m.colliderTriangles.end(), t, t + triangles);
    } else {
        int* ct = Grow(m.colliderTriangles, static_cast<std::size_t>(triangles));
        for (std::ptrdiff_t i = 0; i < triangles; ++i) ct[i] = t[i] + shift;
    }
    r.queuedFaces = 0;
}

void Chunk::AddCell(Rebuild& r, int x, int y, int z) {
    const std::uint16_t k = KindAt(Index(x, y, z));
    if (k >= r.kinds.size()) ReadKinds(r, r.kinds.size());  // made by a block while the scan ran
    const KindInfo& info = r.kinds[k];
    MeshData** buffer = nullptr;
    switch (info.route) {
        case KindInfo::water:
            if (!waterChunk) CreateWaterChunk();
            r.metWater = true;
            buffer = &r.w;
            break;
        case KindInfo::opaque: buffer = &r.o; break;
        case KindInfo::transparent:
            if (!transparentChunk) CreateTransparencyChunk();
            hadTransparency = true;
            r.metTransparent = true;
            buffer = &r.t;
            break;
        case KindInfo::noWalk:
            if (!transparentNoWalkChunk) CreateTransparencyNoWalkChunk();
            hadNoWalkTransparency = true;
            r.metNoWalk = true;
            buffer = &r.n;
            break;
    }
    if (info.shape == Block::MeshShape::nothing) return;
    // the cubes queued for this buffer go first
    if (r.queuedFaces && *buffer == r.queuedFor) FlushCubes(r);
    switch (info.shape) {
        case Block::MeshShape::nothing: return;
        case Block::MeshShape::custom: *buffer = &palette_[k].block->BlockData(this, x, y, z, **buffer); return;
        case Block::MeshShape::cube: {
            const unsigned exposed = ExposedSides(&r.solid[static_cast<std::size_t>(TableIndex(x, 0, z))], y);
            FaceOffsets scratch;
            EmitFaces(**buffer, OffsetsOf(info, scratch), r.uvs[k], exposed, x, y, z);
            return;
        }
        case Block::MeshShape::quads: {
            const unsigned exposed = ExposedSides(&r.solid[static_cast<std::size_t>(TableIndex(x, 0, z))], y);
            EmitFaces(**buffer, r.quadOffsets[info.quads], r.uvs[k], exposed & info.quadSides, x, y, z);
            return;
        }
    }
}

// One column of a rebuild, from y = `from` up to `top`; returns the height after the last cell
// done, which is top + 1 unless `budget` non-empty cells ran out first (then `budget` is 0). A
// negative budget is no limit.
int Chunk::AddColumn(Rebuild& r, int x, int z, int from, int top, int& budget) {
    if (r.cellsMoved) return AddColumnCellByCell(r, x, z, from, top, budget);
    const int tc = TableColumn(x, z);
    const auto& full = r.fullCells;
    const ColumnBits own = full[static_cast<std::size_t>(tc)];
    // cubes whose six neighbours are solid all round; below the bottom layer counts as solid
    const ColumnBits buried = (own >> 1) & ((own << 1) | 1) & full[static_cast<std::size_t>(tc + 1)] &
                              full[static_cast<std::size_t>(tc - 1)] & full[static_cast<std::size_t>(tc + kTableSide)] &
                              full[static_cast<std::size_t>(tc - kTableSide)];
    const auto column = static_cast<std::size_t>(x * chunkSizeZ + z);
    const ColumnBits cubes = r.cubeCells[column];
    const ColumnBits filled = r.filledCells[column] & BitRange(from, top);
    // with a budget every non-empty cell counts; without, only the cells that may draw are visited
    const ColumnBits idle = r.idleCells[column];
    ColumnBits visit = budget < 0 ? filled & ~((cubes & buried) | idle) : filled;
    const int first = Index(x, 0, z);
    const std::uint8_t* solid = &r.solid[static_cast<std::size_t>(tc * kTableRows)];
    while (visit) {
        const int y = LowestBit(visit);
        visit &= visit - 1;
        const ColumnBits bit = ColumnBits(1) << y;
        if (cubes & bit) {
            // most cells: buried ground, nothing to draw and nothing to route
            if (!(buried & bit)) {
                if (const unsigned exposed = ExposedSides(solid, y)) {
                    QueueCube(r, x, y, z, KindAt(first + y * chunkSizeZ), exposed);
                }
            }
        } else if (!(idle & bit)) {
            AddCell(r, x, y, z);
            if (cellsVersion_ != r.readVersions[4]) {
                // the block changed cells of this chunk: read them as they are from here on
                r.cellsMoved = true;
                if (--budget == 0) return y + 1;
                return AddColumnCellByCell(r, x, z, y + 1, top, budget);
            }
        }
        if (--budget == 0) return y + 1;
    }
    return top + 1;
}

int Chunk::AddColumnCellByCell(Rebuild& r, int x, int z, int from, int top, int& budget) {
    const int first = Index(x, 0, z);
    const std::uint8_t* column = &r.solid[static_cast<std::size_t>(TableIndex(x, 0, z))];
    for (int y = from; y <= top; ++y) {
        const std::uint16_t k = KindAt(first + y * chunkSizeZ);
        if (!k) continue;
        if (k < r.kinds.size() && r.kinds[k].plainOpaqueCube) {
            if (const unsigned exposed = ExposedSides(column, y)) QueueCube(r, x, y, z, k, exposed);
        } else {
            AddCell(r, x, y, z);
        }
        if (--budget == 0) return y + 1;
    }
    return top + 1;
}

void Chunk::Upload(Rebuild& r) {
    lastOpaqueQuads_ = r.opaque.vertices.size() / 4;
    RenderMesh(*r.o, *r.t, r.metTransparent);
    if (r.metWater) {
        RenderWater(*r.w);
        hadWater = true;
    } else if (hadWater) {
        // the last water block went: do not leave a stale water sheet drawn
        RenderWater(*r.w);
        hadWater = false;
    }
    if (r.metTransparent) {
        RenderTransparency(*r.t);
    } else if (hadTransparency) {
        RenderTransparency(*r.t);
        hadTransparency = false;
    }
    if (r.metNoWalk) {
        RenderNoWalkTransparency(*r.n);
    } else if (hadNoWalkTransparency) {
        RenderNoWalkTransparency(*r.n);
        hadNoWalkTransparency = false;
    }
}

void Chunk::UpdateChunkFromUser() {
    PooledBuffers r = AcquireBuffers();
    BuildMeshData(*r);
    Upload(*r);
}

void Chunk::ReserveFor(Rebuild& r) const {
    const std::size_t quads = std::max<std::size_t>(lastOpaqueQuads_ + lastOpaqueQuads_ / 8, 64);
    if (r.opaque.vertices.capacity() < quads * 4) r.opaque.Reserve(quads);
}

void Chunk::BuildMeshData(Rebuild& r) {
    BeginRebuild();
    ReserveFor(r);
    CacheNeighbours();
    ReadTables(r);
    activeRebuild_ = &r;
    int unlimited = -1;
    for (int x = 0; x < chunkSizeX; ++x) {
        for (int z = 0; z < chunkSizeZ; ++z) AddColumn(r, x, z, 0, std::min(BlockHeight(x, z), chunkSizeY - 1), unlimited);
    }
    FlushCubes(r);
    activeRebuild_ = nullptr;
    neighboursCached_ = false;
}

Routine Chunk::UpdateChunkRoutine() {
    BeginRebuild();
    PooledBuffers buffers = AcquireBuffers();
    Rebuild& r = *buffers;
    ReserveFor(r);
    CacheNeighbours();
    ReadTables(r);
    int count = 0;
    activeRebuild_ = &r;
    for (int x = 0; x < chunkSizeX; ++x) {
        for (int z = 0; z < chunkSizeZ; ++z) {
            int y = 0;
            while (true) {
                // the column's height is read again after each wait, as a fresh loop test would
                const int top = std::min(BlockHeight(x, z), chunkSizeY - 1);
                int budget = std::max(chunksPerFrame - count, 1);
                const int start = budget;
                y = AddColumn(r, x, z, y, top, budget);
                if (budget != 0) {
                    count += start - budget;
                    break;
                }
                // the queued faces go to their buffer before anything else can run
                FlushCubes(r);
                activeRebuild_ = nullptr;
                neighboursCached_ = false;
                co_await EndOfFrame{};
                // cells here or next door may have changed, and neighbours come and go
                CacheNeighbours();
                ReadTables(r);
                activeRebuild_ = &r;
                count = 0;
            }
        }
    }
    FlushCubes(r);
    activeRebuild_ = nullptr;
    neighboursCached_ = false;
    Upload(r);
    buffers.reset();
    co_await EndOfFrame{};
}

void Chunk::RenderMesh(MeshData& meshData, MeshData& transparentData, bool hasTransparency) {
    if (filter) {
        if (!filter->mesh) filter->mesh = std::make_shared<Mesh>();
        Fill(*filter->mesh, meshData);
    }
    if (!col) return;
    if (!hasTransparency) {
        if (filter && filter->mesh && CollidesAsDrawn(meshData)) {
            col->SetMesh(filter->mesh);
        } else {
            col->SetMesh(MeshFrom(meshData.colliderVertices, meshData.colliderTriangles));
        }
        return;
    }

    const Matrix4 toCollider = col->transform().worldToLocalMatrix();
    auto combined = std::make_shared<Mesh>();
    auto append = [&](const MeshData& part, const Matrix4& m) {
        int base = static_cast<int>(combined->vertices.size());
        for (const Vector3& v : part.colliderVertices) combined->vertices.push_back(Vector3(m * Vector4(v, 1.0f)));
        for (int t : part.colliderTriangles) combined->triangles.push_back(t + base);
    };
    combined->vertices.reserve(transparentData.colliderVertices.size() + meshData.colliderVertices.size());
    combined->triangles.reserve(transparentData.colliderTriangles.size() + meshData.colliderTriangles.size());
    Transform* transparentHolder = transparentFilter ? &transparentFilter->transform() : &transform();
    append(transparentData, toCollider * transparentHolder->localToWorldMatrix());
    append(meshData, toCollider * (filter ? filter->transform() : transform()).localToWorldMatrix());
    col->SetMesh(std::move(combined));
}

void Chunk::RenderWater(MeshData& meshData) {
    if (MeshFilter* f = waterFilter.Get()) Fill(*f->mesh, meshData);
}

void Chunk::RenderTransparency(MeshData& meshData) {
    if (MeshFilter* f = transparentFilter.Get()) Fill(*f->mesh, meshData);
}

void Chunk::RenderNoWalkTransparency(MeshData& meshData) {
    MeshFilter* f = transparentNoWalkFilter.Get();
    if (!f) return;
    Fill(*f->mesh, meshData);
    if (MeshCollider* c = transparentNoWalkCollider.Get()) {
        c->SetMesh(CollidesAsDrawn(meshData) ? f->mesh : MeshFrom(meshData.colliderVertices, meshData.colliderTriangles));
    }
}

GameObject* Chunk::CreateChild(const Template* t, const char* name, const char* material, bool withCollider) {
    GameObject* child = nullptr;
    if (t) child = scene().Instantiate(t, transform().position(), transform().rotation(), gameObject());
    if (!child) {
        child = scene().CreateObject(name, gameObject());
        child->AddComponent<MeshFilter>();
        child->AddComponent<MeshRenderer>()->material = material;
        if (withCollider) child->AddComponent<MeshCollider>();
    }
    child->transform().localPosition = Vector3(0);
    child->transform().localRotation = Quaternion(1, 0, 0, 0);
    if (MeshFilter* f = child->GetComponent<MeshFilter>(); f && !f->mesh) f->mesh = std::make_shared<Mesh>();
    return child;
}

void Chunk::CreateWaterChunk() {
    GameObject* child = CreateChild(waterTemplate, "Water", kWaterMaterial, false);
    waterChunk = child->handle();
    if (auto* f = child->GetComponent<MeshFilter>()) waterFilter = f->handle<MeshFilter>();
}

void Chunk::CreateTransparencyChunk() {
    GameObject* child = CreateChild(transparentTemplate, "Transparent", kTransparentMaterial, false);
    transparentChunk = child->handle();
    if (auto* f = child->GetComponent<MeshFilter>()) transparentFilter = f->handle<MeshFilter>();
}

void Chunk::CreateTransparencyNoWalkChunk() {
    GameObject* child = CreateChild(transparentNoWalkTemplate, "NoWalk", kNoWalkMaterial, true);
    transparentNoWalkChunk = child->handle();
    if (auto* f = child->GetComponent<MeshFilter>()) transparentNoWalkFilter = f->handle<MeshFilter>();
    if (auto* c = child->GetComponent<MeshCollider>()) transparentNoWalkCollider = c->handle<MeshCollider>();
}

}  // namespace ew::MoxVoxel
