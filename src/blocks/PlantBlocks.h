// Plants: two crossed upright quads through the cell's centre instead of a cube. See-through,
// not walked on (they go to the no-walk mesh), and "grass", so a block placed onto a plant
// replaces it. The fairy flower and two seaweeds carry an effect object that is made when the
// base neighbour test first chooses their top face and removed with the block.
#pragma once

#include "engine/scene/GameObject.h"
#include "engine/scene/Handle.h"
#include "world/Block.h"

namespace ew {

class PlantBlock : public Block {
public:
    MeshShape Shape() const override { return MeshShape::quads; }
    // The upright quads through the cell's centre; the top and bottom add nothing.
    bool FaceQuad(Direction side, std::array<Vector3, 4>& corners) const override;
    bool IsTransparent() override { return true; }
    bool ShouldCollide() override { return false; }
    bool IsGrass() override { return true; }
    MeshData& FaceDataUp(MoxVoxel::Chunk*, int, int, int, MeshData& meshData) override { return meshData; }
    MeshData& FaceDataDown(MoxVoxel::Chunk*, int, int, int, MeshData& meshData) override { return meshData; }
    MeshData& FaceDataNorth(MoxVoxel::Chunk* chunk, int x, int y, int z, MeshData& meshData) override;
    MeshData& FaceDataEast(MoxVoxel::Chunk* chunk, int x, int y, int z, MeshData& meshData) override;
    MeshData& FaceDataSouth(MoxVoxel::Chunk* chunk, int x, int y, int z, MeshData& meshData) override;
    MeshData& FaceDataWest(MoxVoxel::Chunk* chunk, int x, int y, int z, MeshData& meshData) override;
    bool IsSolid(Direction) override { return false; }
};

// A plant with fixed side and top tiles.
template <int SideX, int SideY, int TopX, int TopY, bool Flammable>
class TiledPlant : public PlantBlock {
public:
    bool IsFlammable() override { return Flammable; }
    Tile TexturePosition(Direction direction) override {
        if (direction == Direction::up || direction == Direction::down) return {TopX, TopY};
        return {SideX, SideY};
    }
};

#define EW_PLANT_BLOCK(Name, ...)                 \
    class Name : public TiledPlant<__VA_ARGS__> { \
    public:                                       \
        EW_BLOCK_KIND(Name)                       \
    };

//             class           side     top      flammable
EW_PLANT_BLOCK(BlockFlower,    1, 14,   2, 14,   true)
EW_PLANT_BLOCK(BlockCrabGrass, 0, 14,   2, 14,   true)
EW_PLANT_BLOCK(BlockDaffodil,  6, 19,   6, 30,   true)
EW_PLANT_BLOCK(BlockWheat,     7, 19,   7, 30,   false)
EW_PLANT_BLOCK(BlockDaisy,     8, 19,   8, 30,   true)
EW_PLANT_BLOCK(BlockBluebell,  9, 19,   9, 30,   true)
EW_PLANT_BLOCK(BlockCorn,      10, 19,  10, 30,  true)
EW_PLANT_BLOCK(BlockRose,      11, 19,  11, 30,  true)
EW_PLANT_BLOCK(BlockSeaweed,   5, 14,   2, 14,   false)

#undef EW_PLANT_BLOCK

// A plant that carries an effect object (a copy of a template, under a holder object on the
// chunk, 0.6 above the cell's centre).
template <int SideX, int SideY, bool Flammable>
class EffectPlant : public TiledPlant<SideX, SideY, 2, 14, Flammable> {
public:
    virtual const char* EffectTemplate() const = 0;
    virtual const char* EffectObjectName() const = 0;

    // the top face makes the effect object, so a chunk asks BlockData itself
    Block::MeshShape Shape() const override { return Block::MeshShape::custom; }

    MeshData& FaceDataUp(MoxVoxel::Chunk* chunk, int x, int y, int z, MeshData& meshData) override;
    void OnDestroy() override;

    Handle<GameObject> holder;
};

class BlockFairyFlower : public EffectPlant<1, 14, true> {
public:
    EW_BLOCK_KIND(BlockFairyFlower)
    const char* EffectTemplate() const override { return "Particles/Fairy"; }
    const char* EffectObjectName() const override { return "FAIRY"; }
    Handle<GameObject>& fairyParticles() { return holder; }
};

class BlockSeaweedFish : public EffectPlant<5, 14, false> {
public:
    EW_BLOCK_KIND(BlockSeaweedFish)
    const char* EffectTemplate() const override { return "Particles/Fish"; }
    const char* EffectObjectName() const override { return "Fish"; }
    Handle<GameObject>& fishParticles() { return holder; }
};

class BlockSeaweedSeahorse : public EffectPlant<5, 14, false> {
public:
    EW_BLOCK_KIND(BlockSeaweedSeahorse)
    const char* EffectTemplate() const override { return "Particles/Seahorse"; }
    const char* EffectObjectName() const override { return "Seahorse"; }
    Handle<GameObject>& seahorseParticles() { return holder; }
};

}  // namespace ew
