// The base of every block kind. A block answers a few questions about itself (which chunk mesh
// it goes to, which of its sides are solid, its atlas tiles) and writes its visible faces into a
// MeshData. The base draws a plain unit cube; the kinds in src/blocks override the virtual
// operations. Blocks are reference-counted (BlockRef): a chunk cell, a fire and the fence list
// may all keep one alive, and identity is pointer identity.
//
// Face and data operations take chunk-local coordinates, append to the MeshData they are given
// and return the buffer the caller continues with (normally the same one).
#pragma once

#include <array>
#include <memory>

#include "engine/math/MathUtil.h"
#include "world/BlockAlloc.h"
#include "world/MeshData.h"

namespace ew {

namespace MoxVoxel {
class Chunk;
}

// What a voxel cloud offers its blocks while they mesh themselves: neighbour reads in the cloud's
// own coordinates (positions outside it are answered by the world).
class BlockGrid {
public:
    virtual ~BlockGrid() = default;
    virtual BlockRef GetBlock(int x, int y, int z) = 0;
};

class Block {
public:
    enum class Direction : int { north = 0, east = 1, south = 2, west = 3, up = 4, down = 5 };

    struct Tile {
        int x = 0;
        int y = 0;
        int Y() const { return y; }
        void SetY(int value) { y = value; }
        friend bool operator==(const Tile&, const Tile&) = default;
    };

    // 1/60 as a 32-bit float: the atlas is 60 x 60 tiles.
    static constexpr float tileSizeX = 1.0f / 60.0f;
    static constexpr float tileSizeY = 1.0f / 60.0f;
    static constexpr int tilesInTextureY = 59;

    bool changed = true;
    bool isFire = false;
    float halfVoxSizeX = 0.5f;
    float halfVoxSizeY = 0.5f;

    Block() = default;
    virtual ~Block() = default;
    Block(const Block&) = delete;
    Block& operator=(const Block&) = delete;

    // The kind's class name, as save files and dumps name it ("BlockGrass").
    virtual const char* ClassName() const { return "Block"; }

    // How a chunk may mesh the block without calling BlockData: `cube` means exactly the base
    // BlockData with the base face builders (faces from FaceUVs and the half sizes), `nothing`
    // that BlockData adds nothing and leaves the buffer as it is, `quads` exactly the base
    // BlockData over face builders that each add the one quad FaceQuad gives, or nothing, with
    // the texture coordinates of FaceUVs (AddVertex four times, AddQuadTriangles, the UVs). A kind
    // that overrides BlockData or a face builder otherwise answers `custom` (the default for every
    // kind but the plain Block itself).
    enum class MeshShape : unsigned char { custom, nothing, cube, quads };
    virtual MeshShape Shape() const;
    // For `quads`: the corners the face builder of `side` adds, first to fourth, as offsets from
    // the cell's centre (a corner is centre + offset); false when that builder adds nothing.
    virtual bool FaceQuad(Direction side, std::array<Vector3, 4>& corners) const {
        (void)side;
        (void)corners;
        return false;
    }

    virtual bool IsWater() { return false; }
    virtual bool IsTransparent() { return false; }
    virtual bool ShouldCollide() { return true; }
    virtual bool IsGrass() { return false; }
    virtual bool IsFlammable() { return false; }

    virtual MeshData& FaceDataUp(MoxVoxel::Chunk* chunk, int x, int y, int z, MeshData& meshData);
    virtual MeshData& FaceDataDown(MoxVoxel::Chunk* chunk, int x, int y, int z, MeshData& meshData);
    virtual MeshData& FaceDataNorth(MoxVoxel::Chunk* chunk, int x, int y, int z, MeshData& meshData);
    virtual MeshData& FaceDataEast(MoxVoxel::Chunk* chunk, int x, int y, int z, MeshData& meshData);
    virtual MeshData& FaceDataSouth(MoxVoxel::Chunk* chunk, int x, int y, int z, MeshData& meshData);
    virtual MeshData& FaceDataWest(MoxVoxel::Chunk* chunk, int x, int y, int z, MeshData& meshData);

    // The visible faces of this block in a chunk mesh (the neighbour test decides, the virtual face
    // builders draw).
    virtual MeshData& BlockData(MoxVoxel::Chunk* chunk, int x, int y, int z, MeshData& meshData);
    // The same for a voxel cloud: no collider data and no bottom-layer rule.
    virtual MeshData& CloudData(BlockGrid* cloud, int x, int y, int z, MeshData& meshData);

    // Texture coordinates of a face, matched to its first..fourth vertex: (uR,vB) (uR,vT) (uL,vT) (uL,vB).
    virtual std::array<Vector2, 4> FaceUVs(Direction direction);

    virtual bool IsSolid(Direction direction) {
        (void)direction;
        return true;
    }
    virtual Tile TexturePosition(Direction direction) {
        (void)direction;
        return {0, 0};
    }
    // Called when an edit removes the block from its cell, and by a fire for the block it covers.
    virtual void OnDestroy() {}
    // Called for the blocks of a chunk the world unloads, after the chunk was saved (not for the
    // shared objects of generated terrain, which hold nothing).
    virtual void OnChunkUnloaded() {}

protected:
    void AddFaceUVs(Direction direction, MeshData& meshData);
    // One side of this block's box at chunk cell (x, y, z), with its texture coordinates.
    MeshData& CubeFace(Direction direction, int x, int y, int z, MeshData& meshData);
};

// Is the neighbour at chunk-local (x, y, z) present and solid on `side`? Neighbours outside the
// chunk are read through the world; a position in no loaded chunk counts as air (not solid).
bool NeighbourIsSolid(MoxVoxel::Chunk* chunk, int x, int y, int z, Block::Direction side);

// The four corners of the side `side` of the box from `lo` to `hi`, first to fourth: clockwise seen
// from outside, bottom corners first and fourth on the upright sides. Every cube-like face uses it.
inline std::array<Vector3, 4> FaceCorners(Block::Direction side, const Vector3& lo, const Vector3& hi) {
    using D = Block::Direction;
    switch (side) {
        case D::up: return {{{lo.x, hi.y, hi.z}, {hi.x, hi.y, hi.z}, {hi.x, hi.y, lo.z}, {lo.x, hi.y, lo.z}}};
        case D::down: return {{{lo.x, lo.y, lo.z}, {hi.x, lo.y, lo.z}, {hi.x, lo.y, hi.z}, {lo.x, lo.y, hi.z}}};
        case D::north: return {{{hi.x, lo.y, hi.z}, {hi.x, hi.y, hi.z}, {lo.x, hi.y, hi.z}, {lo.x, lo.y, hi.z}}};
        case D::east: return {{{hi.x, lo.y, lo.z}, {hi.x, hi.y, lo.z}, {hi.x, hi.y, hi.z}, {hi.x, lo.y, hi.z}}};
        case D::south: return {{{lo.x, lo.y, lo.z}, {lo.x, hi.y, lo.z}, {hi.x, hi.y, lo.z}, {hi.x, lo.y, lo.z}}};
        case D::west: return {{{lo.x, lo.y, hi.z}, {lo.x, hi.y, hi.z}, {lo.x, hi.y, lo.z}, {lo.x, lo.y, lo.z}}};
    }
    return {};
}

// The face of an atlas strip that starts at (x0, row): up, down, north, east, south, west.
Block::Tile StripTile(int x0, int row, Block::Direction direction);

}  // namespace ew

// Declares the class-name override of a block kind.
#define EW_BLOCK_KIND(Name) \
    const char* ClassName() const override { return #Name; }
