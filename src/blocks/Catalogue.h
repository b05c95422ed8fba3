// The catalogue's data: which kinds have a block class today, and the menu category of each kind
// (the categories the data upgrade assigns). The scene makes one entry for every kind that has a
// class and a category.
#pragma once

#include <vector>

#include "blocks/BlockObj.h"

namespace ew {

// True when BlockObj::CreateBlock makes the kind's own class (not air in its place).
bool HasBlockClass(BlockObj::BlockType type);

// The menu tab of a kind; None for kinds no menu lists (air, water, seaweed, teleport).
BlockObj::BlockCategory CategoryOf(BlockObj::BlockType type);

struct CatalogueEntry {
    BlockObj::BlockType type;
    BlockObj::BlockCategory category;
    int videosToUnlock;
};

// Every kind with a class and a category, in enumeration order. Grass, sand, gravel and grassy
// gravel are free (0 videos); the other kinds of a category need 1, 1, 1, 2, 2, 2, 3... videos of
// that category in enumeration order.
std::vector<CatalogueEntry> DefaultCatalogue();

}  // namespace ew
