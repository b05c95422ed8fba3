// Fills a voxel cloud with sand columns whose heights come from the same 2-D noise as the terrain.
#pragma once

namespace ew::MoxVoxel {
class Cloud;
}

namespace ew {

class CloudGen {
public:
    int seed = 1337;
    float cloudFrequency = 0.1f;

    void ChunkGen(MoxVoxel::Cloud& cloud) const;
};

}  // namespace ew
