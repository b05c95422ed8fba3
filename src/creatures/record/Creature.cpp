// Creature happiness rules and the kind names.
#include "creatures/record/Creature.h"

#include <algorithm>
#include <array>

namespace ew {
namespace {

// Indexed by the enumeration's value in both directions, so the order here must match the
// declaration.
constexpr std::array<const char*, Creature::kCreatureTypeCount> kTypeNames = {
    "VivevDragon",   "AquaDragon",  "BananaDragon",    "BlueDragon",      "BlueOrangeDragon", "DarkPurpleDragon",
    "DarkRedDragon", "GreenDragon", "LightBlueDragon", "LightPinkDragon", "LimeDragon",       "OrangeDragon",
    "PeachDragon",   "PinkDragon",  "PurpleDragon",    "RainbowDragon",   "RedDragon",        "RedBlackDragon",
    "VioletDragon",  "WhiteDragon", "YellowDragon",
};

}  // namespace

// The flag is set before the callback runs, so CanMount already counts it there.
void Creature::CheckMax() {
    if (happiness < 1)
        return;
    HasBeenMaxHappiness = true;
    if (MaxHappiness)
        MaxHappiness();
}

void Creature::Happiness(float value) {
    happiness = value;
    CheckMax();
}

void Creature::OnUpdate(float deltaTime) {
    // Compared as floats, because `happiness` is the rounded copy of the sum: any difference means
    // it was set elsewhere.
    if (static_cast<float>(exactHappiness_) != happiness)
        exactHappiness_ = happiness;  // set since the last update (a load, the chat, a video)
    // A full creature loses 0.01 a minute, so it takes 50 minutes to fall to 0.5.
    exactHappiness_ =
        std::max(0.0, exactHappiness_ - static_cast<double>(deltaTime) * happinessLostPerSecond / 60.0);
    happiness = static_cast<float>(exactHappiness_);
    // Tests the double, since 0.99999999 would round to 1 as a float. A value set above 1 keeps
    // calling MaxHappiness on each update until it has decayed below 1.
    if (exactHappiness_ < 1)
        return;
    HasBeenMaxHappiness = true;
    if (MaxHappiness)
        MaxHappiness();
}

bool Creature::CanMount() {
    return happiness >= 1 || (happiness >= 0.5f && HasBeenMaxHappiness);
}

const char* EnumName(Creature::CreatureType value) {
    auto i = static_cast<std::int32_t>(value);
    return i >= 0 && i < Creature::kCreatureTypeCount ? kTypeNames[static_cast<std::size_t>(i)] : nullptr;
}

// The match is exact, including case: "RedDragon" gives 16, "reddragon" nothing.
std::optional<Creature::CreatureType> ParseCreatureType(std::string_view name) {
    for (std::size_t i = 0; i < kTypeNames.size(); ++i) {
        if (name == kTypeNames[i])
            return static_cast<Creature::CreatureType>(i);
    }
    return std::nullopt;
}

}  // namespace ew
