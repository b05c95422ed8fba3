// The one-time upgrade from the game's older versions, which kept one count of watched videos
// and unlocked blocks in a fixed order as it grew: marks the tutorials done for players who had
// a world, recounts the unlocked dragon kinds and unlocks, per kind, every block the old count
// had earned. Serialization::UpdateSaveData runs it once per installation through the upgrade
// hook that Install() sets.
//
// The block menu is not built yet, so the upgrade works on what it needs of the catalogue:
// bare BlockObj entries carrying a kind and the category whose counter it raises.
#pragma once

#include <functional>
#include <span>

#include "blocks/BlockObj.h"

namespace DataVersionUpdater {

struct UpgradeEntry {
    ew::BlockObj::BlockType type;
    ew::BlockObj::BlockCategory category;
};

struct UpgradeRow {
    int threshold;  // old videos watched
    std::span<const UpgradeEntry> entries;
};

// The rows in order of their thresholds (1 to 24).
std::span<const UpgradeRow> UpgradeTable();

// Turns the screen to landscape, left side down, where the platform has such a thing (a phone
// host sets it; the desktop has nothing to turn).
void SetScreenOrientationHook(std::function<void()> hook);

void OnePointNineUpdate(int videosWatched);

// Plugs OnePointNineUpdate into Serialization::SetUpgradeHook.
void Install();

}  // namespace DataVersionUpdater
