// Doors (six colours) and the trapdoor: invisible cells in the chunk's no-walk mesh whose look is
// a door object made from the kind's template when the top face is first meshed, turned to the
// placer's facing less a quarter turn. The blocks hold no open or closed state: any motion is the
// template's own.
#pragma once

#include "engine/scene/GameObject.h"
#include "engine/scene/Handle.h"
#include "world/Block.h"

namespace ew {

// The behaviour the seven kinds share; each kind names its template.
class DoorLikeBlock : public Block {
public:
    Handle<GameObject> doorObject;  // not stored
    int yRot = 0;                   // stored: facing quarter turns * 90 - 90

    DoorLikeBlock();                          // takes the player's facing
    explicit DoorLikeBlock(int yRotDegrees);  // a fixed turn (stored blocks, tests)

    virtual const char* TemplatePath() const = 0;

    bool IsTransparent() override { return true; }
    bool ShouldCollide() override { return false; }
    MeshData& FaceDataUp(MoxVoxel::Chunk* chunk, int x, int y, int z, MeshData& meshData) override;
    bool IsSolid(Direction) override { return false; }
    Tile TexturePosition(Direction direction) override { return StripTile(42, 19, direction); }
    void OnDestroy() override;

protected:
    virtual bool Tipped() const { return false; }
};

#define EW_DOOR_BLOCK(Name, Path)                                     \
    class Name : public DoorLikeBlock {                               \
    public:                                                           \
        EW_BLOCK_KIND(Name)                                           \
        using DoorLikeBlock::DoorLikeBlock;                           \
        const char* TemplatePath() const override { return Path; }    \
    };

EW_DOOR_BLOCK(BlockDoor, "Objects/Door")
EW_DOOR_BLOCK(BlockDoorBlue, "Objects/DoorBlue")
EW_DOOR_BLOCK(BlockDoorGreen, "Objects/DoorGreen")
EW_DOOR_BLOCK(BlockDoorPink, "Objects/DoorPink")
EW_DOOR_BLOCK(BlockDoorPurple, "Objects/DoorPurple")
EW_DOOR_BLOCK(BlockDoorYellow, "Objects/DoorYellow")

#undef EW_DOOR_BLOCK

// Lies flat: its copy is tipped a quarter turn about z and stands at the cell's centre. Burns.
class BlockTrapdoor : public DoorLikeBlock {
public:
    EW_BLOCK_KIND(BlockTrapdoor)
    using DoorLikeBlock::DoorLikeBlock;
    const char* TemplatePath() const override { return "Objects/Trapdoor"; }
    bool IsFlammable() override { return true; }

protected:
    bool Tipped() const override { return true; }
};

}  // namespace ew
