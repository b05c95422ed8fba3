// The names a player reads for the dragon kinds ("红龙" / "Red Dragon" rather than the code name
// RedDragon), in the game's own language with the English beside it. The enumeration's names stay
// the preference keys; these are for the screen. Plain data: the screens that show a kind's name
// register the pairs with the interface texts.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "creatures/record/Creature.h"

namespace ew {

// The Chinese name of `type`; "" outside the enumeration.
const char* CreatureDisplayName(Creature::CreatureType type);
// The English name of `type`; "" outside the enumeration.
const char* CreatureEnglishName(Creature::CreatureType type);
// Every (Chinese, English) pair, one per kind.
std::vector<std::pair<std::string, std::string>> CreatureNameTexts();

}  // namespace ew
