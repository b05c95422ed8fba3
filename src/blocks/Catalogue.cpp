/*
 * Decides which kinds the block menu offers, under which tab and at what price in videos.
 * DefaultCatalogue walks the enumeration in order, drops kinds that HasBlockClass or CategoryOf
 * rules out, and prices the rest by their position within their tab. Reordering the enumeration or
 * moving a kind to another tab therefore changes the prices of others.
 */
#include "blocks/Catalogue.h"

#include <map>

namespace ew {

using T = BlockObj::BlockType;
using C = BlockObj::BlockCategory;

bool HasBlockClass(T type) {
    switch (type) {
        case T::Air:
        case T::Teleport:
        case T::None:
            return false;
        default: {
            int v = static_cast<int>(type);
            // Also turns away values outside the enumeration, such as -1 or 119.
            return v >= 1 && v <= 116;
        }
    }
}

C CategoryOf(T type) {
    const int v = static_cast<int>(type);
    auto in = [v](T a, T b) { return v >= static_cast<int>(a) && v <= static_cast<int>(b); };
    switch (type) {
        case T::Leaves:
        case T::GrassPlant:
        case T::FlowerPlant:
        case T::AutumLeaves:
            return C::Flower;
        case T::Torch:
        case T::Fence:
        case T::Door:
        case T::Trapdoor:
        case T::Stairs:
        case T::Ladder:
        case T::HalfRoof:
        case T::Roof:
        case T::WallTorch:
            return C::House;
        case T::Fairy:
        case T::Rainbow:
        case T::Poop:
        case T::Lava:
        case T::Obsidian:
            return C::Special;
        case T::Bark:
        case T::GrassBlock:
        case T::Sand:
        case T::Stone:
        case T::Glass:
        case T::Gravel:
        case T::GravelGrass:
            return C::Basic;
        default:
            break;
    }
    // Must come before the Basic test: Daffodil to Rose (41 to 46) lie inside its range
    // MetalSilver to BaseBrown (32 to 70).
    if (in(T::Daffodil, T::Rose))
        return C::Flower;
    if (in(T::DoorBlue, T::DoorPurple))
        return C::House;
    if (in(T::SandBrick, T::Crate) || in(T::MetalSilver, T::BaseBrown))
        return C::Basic;
    if (in(T::MulticolourHor, T::SparkleBlack) || in(T::GemGreen, T::GemOrange) || in(T::ScaleBlack, T::ScaleGreen)) {
        return C::Special;
    }
    return C::None;
}

std::vector<CatalogueEntry> DefaultCatalogue() {
    std::vector<CatalogueEntry> out;
    std::map<C, int> seen;
    for (int v = 0; v < BlockObj::kBlockTypeCount; ++v) {
        T type = static_cast<T>(v);
        C category = CategoryOf(type);
        if (!HasBlockClass(type) || category == C::None)
            continue;
        // the four kinds every player starts with cost nothing; the rest of a tab unlocks three
        // at a time, one more video each, so a video never has more than four to give
        const bool free = type == T::GrassBlock || type == T::Sand || type == T::Gravel || type == T::GravelGrass;
        if (free) {
            out.push_back({type, category, 0});
            continue;
        }
        // A tab's counter starts at 0 on first use, and free kinds do not advance it. In Basic,
        // Bark, Stone and Glass get indexes 0 to 2 and cost 1; SandBrick gets 3 and costs 2.
        const int index = seen[category]++;
        out.push_back({type, category, index / 3 + 1});
    }
    return out;
}

}  // namespace ew
