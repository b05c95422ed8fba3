// The three graphics levels: how far the camera sees and by how much chunk streaming shortens
// its reach, and the level a first start picks from the device's memory.
#pragma once

namespace shell {

struct QualityLevel {
    int farClipDistance;
    float chunkDistanceDivider;
};

// 0 low, 1 medium; 2 and any other value high.
QualityLevel QualityLevelFor(int quality);

// The level for a device with this much memory: below 2 GB low, below 3 GB medium, else high.
int QualityForMemory(int systemMemorySizeMB);

}  // namespace shell
