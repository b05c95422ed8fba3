#include "worldgen/CloudGen.h"

#include "blocks/CubeBlocks.h"
#include "world/Cloud.h"
#include "worldgen/TerrainGen.h"

namespace ew {

void CloudGen::ChunkGen(MoxVoxel::Cloud& cloud) const {
    const WorldPos& origin = cloud.worldPos;
    // the chunk's 10 x 10 footprint; only the first 8 x 8 columns lie inside the cloud
    for (int x = origin.x; x < origin.x + 10; ++x) {
        for (int z = origin.z; z < origin.z + 10; ++z) {
            int a = TerrainGen::GetNoise(x, z, seed, cloudFrequency, 16.0f);
            for (int y = origin.y; y <= origin.y + a; ++y) {
                int lx = x - origin.x, ly = y - origin.y, lz = z - origin.z;
                if (MoxVoxel::Cloud::InRange(lx, ly, lz)) cloud.SetBlock(lx, ly, lz, NewBlock<BlockSand>(), false);
            }
        }
    }
}

}  // namespace ew
