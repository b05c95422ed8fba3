/*
 * Creates a cloud through the world, whose cloudFiller hook runs CloudGen on it, then compares its
 * cells with the terrain noise sampled independently here.
 */
#include "worldgen/CloudGen.h"

#include <gtest/gtest.h>

#include "blocks/CubeBlocks.h"
#include "engine/scene/Engine.h"
#include "world/Cloud.h"
#include "world/World.h"
#include "worldgen/TerrainGen.h"

namespace ew {
namespace {

TEST(CloudGen, FillsSandColumnsFromTheNoiseThroughTheWorld) {
    Engine engine;
    World* world = engine.scene().CreateObject("World")->AddComponent<World>();
    world->cloudFiller = [](MoxVoxel::Cloud& c) { CloudGen{}.ChunkGen(c); };
    MoxVoxel::Cloud* cloud = world->CreateCloud(20, 0, -30);
    ASSERT_NE(cloud, nullptr);
    // The requested height of 0 is replaced by 40.
    EXPECT_EQ(cloud->worldPos, WorldPos(20, 40, -30));
    EXPECT_FLOAT_EQ(cloud->transform().position().y, 40.0f);
    for (int x = 0; x < 8; ++x) {
        for (int z = 0; z < 8; ++z) {
            // Noise is sampled at world coordinates, origin plus cell. The result is the highest
            // sand cell, inclusive: a = 2 means sand at y = 0, 1 and 2.
            int a = TerrainGen::GetNoise(20 + x, -30 + z, 1337, 0.1f, 16.0f);
            for (int y = 0; y < MoxVoxel::Cloud::CloudSizeY; ++y) {
                bool sand = dynamic_cast<BlockSand*>(cloud->GetBlock(x, y, z).get()) != nullptr;
                EXPECT_EQ(sand, y <= a) << x << "," << y << "," << z;
            }
        }
    }
}

}  // namespace
}  // namespace ew
