// The block catalogue entry: the kind enumeration (BlockType, 119 values, also the unlock keys
// and the kind names of block models), the menu categories, and the entry component whose
// GetEquippedBlock makes a fresh block of the entry's kind on every call.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/scene/Component.h"
#include "engine/scene/Scene.h"
#include "world/Block.h"

namespace ew {

class Camera;
class RenderTexture;
namespace ui {
class RawImage;
}

class BlockObj : public Component {
public:
    enum class BlockType : std::int32_t {
        Air = 0,
        Leaves = 1,
        Bark = 2,
        GrassPlant = 3,
        FlowerPlant = 4,
        GrassBlock = 5,
        Sand = 6,
        Torch = 7,
        Fence = 8,
        Stone = 9,
        Glass = 10,
        Door = 11,
        Trapdoor = 12,
        Fairy = 13,
        Rainbow = 14,
        Stairs = 15,
        Ladder = 16,
        Poop = 17,
        HalfRoof = 18,
        Roof = 19,
        AutumLeaves = 20,
        SandBrick = 21,
        SandCobble = 22,
        Wood = 23,
        StoneCobble = 24,
        StoneBrick = 25,
        Crate = 26,
        DoorBlue = 27,
        DoorGreen = 28,
        DoorYellow = 29,
        DoorPink = 30,
        DoorPurple = 31,
        MetalSilver = 32,
        BrickSilver = 33,
        BaseSilver = 34,
        MetalPink = 35,
        BrickPink = 36,
        BasePink = 37,
        MetalRed = 38,
        BrickRed = 39,
        BaseRed = 40,
        Daffodil = 41,
        Wheat = 42,
        Daisy = 43,
        Bluebell = 44,
        Corn = 45,
        Rose = 46,
        MetalOrange = 47,
        BrickOrange = 48,
        BaseOrange = 49,
        MetalYellow = 50,
        BrickYellow = 51,
        BaseYellow = 52,
        MetalGreen = 53,
        BrickGreen = 54,
        BaseGreen = 55,
        MetalBlue = 56,
        BrickBlue = 57,
        BaseBlue = 58,
        MetalIndigo = 59,
        BrickIndigo = 60,
        BaseIndigo = 61,
        MetalPurple = 62,
        BrickPurple = 63,
        BasePurple = 64,
        MetalPeach = 65,
        BrickPeach = 66,
        BasePeach = 67,
        MetalBrown = 68,
        BrickBrown = 69,
        BaseBrown = 70,
        MulticolourHor = 71,
        MulticolourVer = 72,
        WoolBlack = 73,
        WoolRed = 74,
        WoolOrange = 75,
        WoolYellow = 76,
        WoolBlue = 77,
        CrosshatchWhite = 78,
        CrosshatchGreen = 79,
        CrosshatchBlue = 80,
        CrosshatchOrange = 81,
        CrosshatchBrown = 82,
        CrosshatchPurple = 83,
        CrosshatchPink = 84,
        CrosshatchJade = 85,
        CrosshatchRed = 86,
        CrosshatchBurgundy = 87,
        SparkleRed = 88,
        SparkleOrange = 89,
        SparkleYellow = 90,
        SparkleGreen = 91,
        SparkleBlue = 92,
        SparkleIndigo = 93,
        SparklePurple = 94,
        SparklePink = 95,
        SparkleBlack = 96,
        Seaweed = 97,
        SeaweedSeahorse = 98,
        SeaweedFish = 99,
        Water = 100,
        WallTorch = 101,
        GemGreen = 102,
        GemPurple = 103,
        GemWhite = 104,
        GemRed = 105,
        GemBlue = 106,
        GemOrange = 107,
        Lava = 108,
        Obsidian = 109,
        ScaleBlack = 110,
        ScaleRed = 111,
        ScaleBlue = 112,
        ScaleOrange = 113,
        ScaleGreen = 114,
        Gravel = 115,
        GravelGrass = 116,
        Teleport = 117,
        None = 118
    };
    static constexpr int kBlockTypeCount = 119;

    enum class BlockCategory : std::int32_t { Basic = 0, Special = 1, Flower = 2, House = 3, None = 4 };

    BlockType type = BlockType::Air;
    BlockCategory category = BlockCategory::None;
    BlockRef block;                     // carried with the entry; requests do not use it
    const Template* model = nullptr;    // the kind's model, for the menu icon and the hand
    std::string menuIcon;
    std::string blockName;
    std::int32_t videosToUnlock = 0;
    std::shared_ptr<RenderTexture> rt;  // the menu icon, made on the first request (BlockMenuIcon.cpp)

    // Sets `rawImage`'s texture to the entry's icon, first rendering `model` with `renderCam`
    // into `rt` if there is no icon yet; returns `rawImage`. Without a renderer (headless runs)
    // there is no picture: the image gets no texture and nothing is logged.
    ui::RawImage* CreateMenuIcon(Camera* renderCam, ui::RawImage* rawImage);

    // A new block of the entry's kind (see CreateBlock).
    BlockRef GetEquippedBlock() const;
    std::int32_t GetVideosUntilUnlock() const { return videosToUnlock; }
    // The kind's unlock flag in the preference store (absent: locked).
    bool CheckIfUnlocked() const;

    // The block factory: a new object of the class the catalogue gives for `type`. Values that
    // stand for empty space (Air, Teleport, None) and values outside the enumeration give air.
    static BlockRef CreateBlock(BlockType type);
};

// Declared names; nullptr for a value outside the enumeration.
const char* EnumName(BlockObj::BlockType value);
const char* EnumName(BlockObj::BlockCategory value);
std::optional<BlockObj::BlockType> ParseBlockType(std::string_view name);
std::optional<BlockObj::BlockCategory> ParseBlockCategory(std::string_view name);

}  // namespace ew
