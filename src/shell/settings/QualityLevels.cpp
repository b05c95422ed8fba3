/*
 * Maps a level to its camera distance and streaming divider, and memory to a level; the limits are
 * exclusive, so 2048 MB gives 1 and 3072 gives 2.
 */
#include "shell/settings/QualityLevels.h"

#include "world/GameConstants.h"

namespace shell {

QualityLevel QualityLevelFor(int quality) {
    switch (quality) {
        case 0: return {ew::GameConstants::DrawDistanceLow, 3.0f};
        case 1: return {ew::GameConstants::DrawDistanceMedium, 2.0f};
        default: return {ew::GameConstants::DrawDistanceHigh, 1.0f};
    }
}

int QualityForMemory(int systemMemorySizeMB) {
    if (systemMemorySizeMB < 2048) return 0;
    if (systemMemorySizeMB < 3072) return 1;
    return 2;
}

}  // namespace shell
