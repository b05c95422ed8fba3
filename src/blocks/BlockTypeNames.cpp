// Names of the catalogue enumerations.
#include <array>

#include "blocks/BlockObj.h"

namespace ew {
namespace {

// Indexed by the enumerator's value, so the order must match BlockType exactly: entry 32 is
// "MetalSilver" because MetalSilver = 32. Too many names fail to compile, but too few leave null
// pointers at the end, which ParseBlockType would then compare against. The strings also form the
// model template paths, so renaming one changes its path.
constexpr std::array<const char*, BlockObj::kBlockTypeCount> kBlockTypeNames = {
    "Air",
    "Leaves",
    "Bark",
    "GrassPlant",
    "FlowerPlant",
    "GrassBlock",
    "Sand",
    "Torch",
    "Fence",
    "Stone",
    "Glass",
    "Door",
    "Trapdoor",
    "Fairy",
    "Rainbow",
    "Stairs",
    "Ladder",
    "Poop",
    "HalfRoof",
    "Roof",
    "AutumLeaves",
    "SandBrick",
    "SandCobble",
    "Wood",
    "StoneCobble",
    "StoneBrick",
    "Crate",
    "DoorBlue",
    "DoorGreen",
    "DoorYellow",
    "DoorPink",
    "DoorPurple",
    "MetalSilver",
    "BrickSilver",
    "BaseSilver",
    "MetalPink",
    "BrickPink",
    "BasePink",
    "MetalRed",
    "BrickRed",
    "BaseRed",
    "Daffodil",
    "Wheat",
    "Daisy",
    "Bluebell",
    "Corn",
    "Rose",
    "MetalOrange",
    "BrickOrange",
    "BaseOrange",
    "MetalYellow",
    "BrickYellow",
    "BaseYellow",
    "MetalGreen",
    "BrickGreen",
    "BaseGreen",
    "MetalBlue",
    "BrickBlue",
    "BaseBlue",
    "MetalIndigo",
    "BrickIndigo",
    "BaseIndigo",
    "MetalPurple",
    "BrickPurple",
    "BasePurple",
    "MetalPeach",
    "BrickPeach",
    "BasePeach",
    "MetalBrown",
    "BrickBrown",
    "BaseBrown",
    "MulticolourHor",
    "MulticolourVer",
    "WoolBlack",
    "WoolRed",
    "WoolOrange",
    "WoolYellow",
    "WoolBlue",
    "CrosshatchWhite",
    "CrosshatchGreen",
    "CrosshatchBlue",
    "CrosshatchOrange",
    "CrosshatchBrown",
    "CrosshatchPurple",
    "CrosshatchPink",
    "CrosshatchJade",
    "CrosshatchRed",
    "CrosshatchBurgundy",
    "SparkleRed",
    "SparkleOrange",
    "SparkleYellow",
    "SparkleGreen",
    "SparkleBlue",
    "SparkleIndigo",
    "SparklePurple",
    "SparklePink",
    "SparkleBlack",
    "Seaweed",
    "SeaweedSeahorse",
    "SeaweedFish",
    "Water",
    "WallTorch",
    "GemGreen",
    "GemPurple",
    "GemWhite",
    "GemRed",
    "GemBlue",
    "GemOrange",
    "Lava",
    "Obsidian",
    "ScaleBlack",
    "ScaleRed",
    "ScaleBlue",
    "ScaleOrange",
    "ScaleGreen",
    "Gravel",
    "GravelGrass",
    "Teleport",
    "None",
};
// In BlockCategory's value order. The size 5 is repeated as the bound in the category's EnumName,
// so both change together.
constexpr std::array<const char*, 5> kCategoryNames = {"Basic", "Special", "Flower", "House", "None"};

}  // namespace

// The range is tested while the value is still signed, so a negative one is refused before it
// becomes a huge index. 118 gives "None" and 119 gives nullptr, which a caller must check before
// building a string from it.
const char* EnumName(BlockObj::BlockType value) {
    auto i = static_cast<std::int32_t>(value);
    return i >= 0 && i < BlockObj::kBlockTypeCount ? kBlockTypeNames[static_cast<std::size_t>(i)] : nullptr;
}

const char* EnumName(BlockObj::BlockCategory value) {
    auto i = static_cast<std::int32_t>(value);
    return i >= 0 && i < 5 ? kCategoryNames[static_cast<std::size_t>(i)] : nullptr;
}

// The reverse of EnumName, by a linear scan for an exact, case-sensitive match. "None" is a real
// name and yields BlockType::None, whereas "none" or an empty name yields nullopt.
std::optional<BlockObj::BlockType> ParseBlockType(std::string_view name) {
    for (std::size_t i = 0; i < kBlockTypeNames.size(); ++i) {
        if (name == kBlockTypeNames[i]) return static_cast<BlockObj::BlockType>(i);
    }
    return std::nullopt;
}

// Works like ParseBlockType on the shorter table: "Flower" is at index 2 and so becomes
// BlockCategory::Flower.
std::optional<BlockObj::BlockCategory> ParseBlockCategory(std::string_view name) {
    for (std::size_t i = 0; i < kCategoryNames.size(); ++i) {
        if (name == kCategoryNames[i]) return static_cast<BlockObj::BlockCategory>(i);
    }
    return std::nullopt;
}

}  // namespace ew
