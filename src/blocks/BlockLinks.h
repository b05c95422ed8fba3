// The references some blocks hold to other blocks: a fence's links to other posts, a fire's
// burning block. They are shared pointers, like a cell's, so two dangers come with them, and
// this is the one place that knows every kind of link:
// - a long chain (a row of many posts, each joined to the one before) must not be freed by
//   destructors calling destructors, one stack frame per link;
// - a cycle (three posts in a row end up joined round, see the fence rules) keeps itself alive
//   once nothing else holds it.
#pragma once

#include <vector>

#include "world/Block.h"

namespace ew {

// Appends the blocks `block` refers to (none for kinds without links).
void LinkedBlocks(Block& block, std::vector<Block*>& out);
// Moves the references `block` holds into `out` (skipping empty ones), leaving its links empty.
void TakeLinks(Block& block, std::vector<BlockRef>& out);

// Drops the references in `pending` in a loop: a block whose last reference is one of them gives
// up its own links first, so its destructor frees nothing further and a chain of any length
// costs no stack. Empties `pending`.
void ReleaseLinks(std::vector<BlockRef>& pending);

// Given blocks the caller is about to let go of, cuts the links of every block reachable from
// them that nothing outside that set holds (counting references, as a cycle collector does), so
// that cycles among them are freed with them. Blocks held from elsewhere (a chunk cell, the fence
// list, a local reference) and everything they reach keep their links. `candidates` are dropped.
void ReleaseUnreachable(std::vector<BlockRef>& candidates);

}  // namespace ew
