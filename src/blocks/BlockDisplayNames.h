// The names a player reads for the block kinds ("红砖" / "Red Brick" rather than the code name
// BrickRed), in the game's own language with the English beside it. The enumeration's names stay
// the keys of the preference store and the save files; these are for the screen only. The table
// is plain data: the screens that show block names register it with the interface texts.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "blocks/BlockObj.h"

namespace ew {

// The Chinese name of `type`; "" for a value outside the enumeration.
const char* BlockDisplayName(BlockObj::BlockType type);
// The English name of `type`; "" outside the enumeration.
const char* BlockEnglishName(BlockObj::BlockType type);
// Every (Chinese, English) pair, one per kind, for the interface texts.
std::vector<std::pair<std::string, std::string>> BlockNameTexts();

}  // namespace ew
