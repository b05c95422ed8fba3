// The block kinds' shown names, in the order of BlockType.
#include "blocks/BlockDisplayNames.h"

#include <array>

namespace ew {
namespace {

// One row of the table. Both fields point at string literals, which live as long as the program,
// so the pointers handed out by the lookups below stay valid and must not be freed.
struct Names {
    const char* chinese;
    const char* english;
};

// A row's position is its key: Find indexes the table with the numeric value of the kind, so row 0
// is Air, row 5 the grass block and row 7 the torch. The trailing comments name the kind for the
// reader, but the compiler doesn't check them. A kind inserted in the middle of the enumeration
// needs its row at the same place, or every later kind shows its neighbour's name. Surplus rows
// fail to compile, while missing ones compile and leave null pointers at the end, which
// BlockNameTexts can't turn into strings.
constexpr std::array<Names, BlockObj::kBlockTypeCount> kNames = {{
    {"空气", "Air"},                          // Air
    {"树叶", "Leaves"},                       // Leaves
    {"树皮", "Bark"},                         // Bark
    {"草丛", "Grass Tuft"},                   // GrassPlant
    {"小花", "Flower"},                       // FlowerPlant
    {"草方块", "Grass Block"},                // GrassBlock
    {"沙子", "Sand"},                         // Sand
    {"火把", "Torch"},                        // Torch
    {"栅栏", "Fence"},                        // Fence
    {"石头", "Stone"},                        // Stone
    {"玻璃", "Glass"},                        // Glass
    {"木门", "Door"},                         // Door
    {"活板门", "Trapdoor"},                   // Trapdoor
    {"仙女花", "Fairy Flower"},               // Fairy
    {"彩虹", "Rainbow"},                      // Rainbow
    {"楼梯", "Stairs"},                       // Stairs
    {"梯子", "Ladder"},                       // Ladder
    {"便便", "Poop"},                         // Poop
    {"半屋顶", "Half Roof"},                  // HalfRoof
    {"屋顶", "Roof"},                         // Roof
    {"秋叶", "Autumn Leaves"},                // AutumLeaves
    {"沙砖", "Sand Brick"},                   // SandBrick
    {"沙卵石", "Sand Cobble"},                // SandCobble
    {"木板", "Wood"},                         // Wood
    {"圆石", "Cobblestone"},                  // StoneCobble
    {"石砖", "Stone Brick"},                  // StoneBrick
    {"木箱", "Crate"},                        // Crate
    {"蓝门", "Blue Door"},                    // DoorBlue
    {"绿门", "Green Door"},                   // DoorGreen
    {"黄门", "Yellow Door"},                  // DoorYellow
    {"粉门", "Pink Door"},                    // DoorPink
    {"紫门", "Purple Door"},                  // DoorPurple
    {"银色金属", "Silver Metal"},             // MetalSilver
    {"银砖", "Silver Brick"},                 // BrickSilver
    {"银色方块", "Silver Block"},             // BaseSilver
    {"粉色金属", "Pink Metal"},               // MetalPink
    {"粉砖", "Pink Brick"},                   // BrickPink
    {"粉色方块", "Pink Block"},               // BasePink
    {"红色金属", "Red Metal"},                // MetalRed
    {"红砖", "Red Brick"},                    // BrickRed
    {"红色方块", "Red Block"},                // BaseRed
    {"水仙花", "Daffodil"},                   // Daffodil
    {"小麦", "Wheat"},                        // Wheat
    {"雏菊", "Daisy"},                        // Daisy
    {"风铃草", "Bluebell"},                   // Bluebell
    {"玉米", "Corn"},                         // Corn
    {"玫瑰", "Rose"},                         // Rose
    {"橙色金属", "Orange Metal"},             // MetalOrange
    {"橙砖", "Orange Brick"},                 // BrickOrange
    {"橙色方块", "Orange Block"},             // BaseOrange
    {"黄色金属", "Yellow Metal"},             // MetalYellow
    {"黄砖", "Yellow Brick"},                 // BrickYellow
    {"黄色方块", "Yellow Block"},             // BaseYellow
    {"绿色金属", "Green Metal"},              // MetalGreen
    {"绿砖", "Green Brick"},                  // BrickGreen
    {"绿色方块", "Green Block"},              // BaseGreen
    {"蓝色金属", "Blue Metal"},               // MetalBlue
    {"蓝砖", "Blue Brick"},                   // BrickBlue
    {"蓝色方块", "Blue Block"},               // BaseBlue
    {"靛蓝金属", "Indigo Metal"},             // MetalIndigo
    {"靛砖", "Indigo Brick"},                 // BrickIndigo
    {"靛蓝方块", "Indigo Block"},             // BaseIndigo
    {"紫色金属", "Purple Metal"},             // MetalPurple
    {"紫砖", "Purple Brick"},                 // BrickPurple
    {"紫色方块", "Purple Block"},             // BasePurple
    {"桃色金属", "Peach Metal"},              // MetalPeach
    {"桃砖", "Peach Brick"},                  // BrickPeach
    {"桃色方块", "Peach Block"},              // BasePeach
    {"棕色金属", "Brown Metal"},              // MetalBrown
    {"棕砖", "Brown Brick"},                  // BrickBrown
    {"棕色方块", "Brown Block"},              // BaseBrown
    {"彩色砖", "Multicolour Brick"},          // MulticolourHor
    {"彩色方块", "Multicolour Block"},        // MulticolourVer
    {"黑色羊毛", "Black Wool"},               // WoolBlack
    {"红色羊毛", "Red Wool"},                 // WoolRed
    {"橙色羊毛", "Orange Wool"},              // WoolOrange
    {"黄色羊毛", "Yellow Wool"},              // WoolYellow
    {"蓝色羊毛", "Blue Wool"},                // WoolBlue
    {"白色格纹", "White Crosshatch"},         // CrosshatchWhite
    {"绿色格纹", "Green Crosshatch"},         // CrosshatchGreen
    {"蓝色格纹", "Blue Crosshatch"},          // CrosshatchBlue
    {"橙色格纹", "Orange Crosshatch"},        // CrosshatchOrange
    {"棕色格纹", "Brown Crosshatch"},         // CrosshatchBrown
    {"紫色格纹", "Purple Crosshatch"},        // CrosshatchPurple
    {"粉色格纹", "Pink Crosshatch"},          // CrosshatchPink
    {"翡翠格纹", "Jade Crosshatch"},          // CrosshatchJade
    {"红色格纹", "Red Crosshatch"},           // CrosshatchRed
    {"酒红格纹", "Burgundy Crosshatch"},      // CrosshatchBurgundy
    {"红色闪光", "Red Sparkle"},              // SparkleRed
    {"橙色闪光", "Orange Sparkle"},           // SparkleOrange
    {"黄色闪光", "Yellow Sparkle"},           // SparkleYellow
    {"绿色闪光", "Green Sparkle"},            // SparkleGreen
    {"蓝色闪光", "Blue Sparkle"},             // SparkleBlue
    {"靛蓝闪光", "Indigo Sparkle"},           // SparkleIndigo
    {"紫色闪光", "Purple Sparkle"},           // SparklePurple
    {"粉色闪光", "Pink Sparkle"},             // SparklePink
    {"黑色闪光", "Black Sparkle"},            // SparkleBlack
    {"海草", "Seaweed"},                      // Seaweed
    {"海马海草", "Seaweed with a Seahorse"},  // SeaweedSeahorse
    {"小鱼海草", "Seaweed with a Fish"},      // SeaweedFish
    {"水", "Water"},                          // Water
    {"壁挂火把", "Wall Torch"},               // WallTorch
    {"绿宝石", "Green Gem"},                  // GemGreen
    {"紫宝石", "Purple Gem"},                 // GemPurple
    {"白宝石", "White Gem"},                  // GemWhite
    {"红宝石", "Red Gem"},                    // GemRed
    {"蓝宝石", "Blue Gem"},                   // GemBlue
    {"橙宝石", "Orange Gem"},                 // GemOrange
    {"岩浆", "Lava"},                         // Lava
    {"黑曜石", "Obsidian"},                   // Obsidian
    {"黑色龙鳞", "Black Scales"},             // ScaleBlack
    {"红色龙鳞", "Red Scales"},               // ScaleRed
    {"蓝色龙鳞", "Blue Scales"},              // ScaleBlue
    {"橙色龙鳞", "Orange Scales"},            // ScaleOrange
    {"绿色龙鳞", "Green Scales"},             // ScaleGreen
    {"砂砾", "Gravel"},                       // Gravel
    {"长草砂砾", "Grassy Gravel"},            // GravelGrass
    {"传送", "Teleport"},                     // Teleport
    {"无", "None"},                           // None
}};

// Shared lookup of the two name functions, so they agree on which values are in range. It gives a
// pointer into the static table, or null for a value with no row, such as one cast from an
// arbitrary number.
const Names* Find(BlockObj::BlockType type) {
    // The conversion to a signed number lets the next line test for values below zero as well as
    // past the end.
    const auto i = static_cast<std::int32_t>(type);
    // Both bounds are tested before the index becomes unsigned; without the first test, -1 would
    // turn into a huge index and read outside the table. The last valid value is kBlockTypeCount -
    // 1, and kBlockTypeCount itself already gives null.
    return i >= 0 && i < BlockObj::kBlockTypeCount ? &kNames[static_cast<std::size_t>(i)] : nullptr;
}

}  // namespace

// The result is never null as long as each row is filled, so callers can build a string from it
// directly. The kind None has a row of its own and gives "无", which differs from the empty string
// for a value without a row.
const char* BlockDisplayName(BlockObj::BlockType type) {
    const Names* n = Find(type);
    // The fallback is a literal too, so both outcomes have the same lifetime and the caller needs
    // no special handling.
    return n ? n->chinese : "";
}

// Reads the other column of the same row, so for one kind the two functions always give a matching
// pair: the torch gives "火把" there and "Torch" here.
const char* BlockEnglishName(BlockObj::BlockType type) {
    const Names* n = Find(type);
    return n ? n->english : "";
}

// Builds a fresh list on each call, in table order, with the Chinese name first and the English
// second. Air and None are included, as no row is filtered out. The strings are copies, so the
// caller may change or keep them without touching the table.
std::vector<std::pair<std::string, std::string>> BlockNameTexts() {
    std::vector<std::pair<std::string, std::string>> out;
    // The final size is known, so one allocation holds all the pairs and none is moved while the
    // list grows.
    out.reserve(kNames.size());
    // Walks the table directly instead of going through Find, since each row is in range by
    // construction.
    for (const Names& n : kNames)
        out.emplace_back(n.chinese, n.english);
    return out;
}

}  // namespace ew
