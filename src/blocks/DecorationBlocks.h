// Torches and decorations, whose look is (wholly or partly) a scene object made on first meshing:
// the standing torch (a thin stick whose top carries a flame and a point light), the wall torch
// (an invisible cell holding a lit torch turned to the placer), poop and the rainbow. None burns.
#pragma once

#include "engine/scene/GameObject.h"
#include "engine/scene/Handle.h"
#include "world/Block.h"

namespace ew {

// The light both torches carry.
inline constexpr float kTorchLightIntensity = 2.0f;
inline constexpr float kTorchLightRange = 9.0f;

class BlockTorch : public Block {
public:
    EW_BLOCK_KIND(BlockTorch)
    static constexpr const char* kTemplate = "Objects/Flame";
    Handle<GameObject> torchLight;  // not stored

    BlockTorch() { halfVoxSizeX = 0.1f; }

    MeshData& FaceDataUp(MoxVoxel::Chunk* chunk, int x, int y, int z, MeshData& meshData) override;
    bool IsSolid(Direction) override { return false; }
    Tile TexturePosition(Direction direction) override { return StripTile(0, 12, direction); }
    void OnDestroy() override;
};

// A cell that is drawn by its scene object: see-through, walked through, hiding nothing, with
// the blank strip (42, 19) for the faces it draws.
class ObjectCellBlock : public Block {
public:
    bool IsTransparent() override { return true; }
    bool ShouldCollide() override { return false; }
    bool IsSolid(Direction) override { return false; }
    Tile TexturePosition(Direction direction) override { return StripTile(42, 19, direction); }
};

class BlockTorchWall : public ObjectCellBlock {
public:
    EW_BLOCK_KIND(BlockTorchWall)
    static constexpr const char* kTemplate = "Objects/WallTorch";
    Handle<GameObject> wallTorchObject;  // not stored
    int yRot = 0;                        // stored: 0, 90, 180, 270 or 360

    BlockTorchWall();
    explicit BlockTorchWall(int turnDegrees);

    MeshData& BlockData(MoxVoxel::Chunk* chunk, int x, int y, int z, MeshData& meshData) override;
    void OnDestroy() override;
};

class BlockPoop : public ObjectCellBlock {
public:
    EW_BLOCK_KIND(BlockPoop)
    static constexpr const char* kTemplate = "Objects/Poop";
    Handle<GameObject> poopObject;  // not stored

    BlockPoop() { halfVoxSizeX = 0.5f; }

    MeshData& BlockData(MoxVoxel::Chunk* chunk, int x, int y, int z, MeshData& meshData) override;
    void OnDestroy() override;
};

class BlockRainbow : public ObjectCellBlock {
public:
    EW_BLOCK_KIND(BlockRainbow)
    static constexpr const char* kTemplate = "Objects/Rainbow";
    Handle<GameObject> rainbowObject;  // not stored
    int yRot = 0;                      // stored: facing quarter turns * 90 - 90

    BlockRainbow();
    explicit BlockRainbow(int yRotDegrees);

    MeshData& FaceDataUp(MoxVoxel::Chunk* chunk, int x, int y, int z, MeshData& meshData) override;
    void OnDestroy() override;
};

}  // namespace ew
