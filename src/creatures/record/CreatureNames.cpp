// The dragon kinds' shown names, in the order of CreatureType.
#include "creatures/record/CreatureNames.h"

#include <array>

namespace ew {
namespace {

// Both point to string literals, so the pointers handed out below stay valid for the whole run.
struct Names {
    const char* chinese;
    const char* english;
};

// A row's place is its kind's value. A new kind needs its row at that index: with too few rows the
// array still compiles, and the last entries hold null pointers.
constexpr std::array<Names, Creature::kCreatureTypeCount> kNames = {{
    {"维维龙", "Vivev Dragon"},
    {"水蓝龙", "Aqua Dragon"},
    {"香蕉龙", "Banana Dragon"},
    {"蓝龙", "Blue Dragon"},
    {"蓝橙龙", "Blue and Orange Dragon"},
    {"暗紫龙", "Dark Purple Dragon"},
    {"暗红龙", "Dark Red Dragon"},
    {"绿龙", "Green Dragon"},
    {"浅蓝龙", "Light Blue Dragon"},
    {"浅粉龙", "Light Pink Dragon"},
    {"青柠龙", "Lime Dragon"},
    {"橙龙", "Orange Dragon"},
    {"桃色龙", "Peach Dragon"},
    {"粉龙", "Pink Dragon"},
    {"紫龙", "Purple Dragon"},
    {"彩虹龙", "Rainbow Dragon"},
    {"红龙", "Red Dragon"},
    {"红黑龙", "Red and Black Dragon"},
    {"紫罗兰龙", "Violet Dragon"},
    {"白龙", "White Dragon"},
    {"黄龙", "Yellow Dragon"},
}};

// The value is checked while still signed, so a negative one is refused before it becomes an
// index.
const Names* Find(Creature::CreatureType type) {
    const auto i = static_cast<std::int32_t>(type);
    return i >= 0 && i < Creature::kCreatureTypeCount ? &kNames[static_cast<std::size_t>(i)] : nullptr;
}

}  // namespace

// An unknown kind gives an empty string instead of null, so the result can go straight into a
// std::string.
const char* CreatureDisplayName(Creature::CreatureType type) {
    const Names* n = Find(type);
    return n ? n->chinese : "";
}

const char* CreatureEnglishName(Creature::CreatureType type) {
    const Names* n = Find(type);
    return n ? n->english : "";
}

// Builds a new list of copies on each call, in the order of the table.
std::vector<std::pair<std::string, std::string>> CreatureNameTexts() {
    std::vector<std::pair<std::string, std::string>> out;
    for (const Names& n : kNames)
        out.emplace_back(n.chinese, n.english);
    return out;
}

}  // namespace ew
