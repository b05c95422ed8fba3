// The whole world scene on the save files: stream in, edit through the world, quit, build the
// scene again on the same data folder, and find the edits where they were left.
#include <gtest/gtest.h>

#include "app/scene/WorldScene.h"
#include "blocks/CubeBlocks.h"
#include "engine/core/Random.h"
#include "persistence/SaveFixture.h"
#include "world/LoadChunks.h"

namespace ew {
namespace {

struct Edit {
    WorldPos at;
    bool air;  // dig out, else place a metal block
};

constexpr Edit kEdits[] = {{{3, 20, 4}, false}, {{-7, 25, -12}, false}, {{12, 2, 1}, true}, {{-1, 69, -1}, false}};

// Builds the scene, runs frames until the chunks of every edit are loaded, then calls `visit`.
template <class Visit>
void RunScene(Visit visit) {
    Engine engine;
    app::WorldSceneSettings settings;
    settings.centre = Vector3(0, 20, 0);
    settings.chunkDistanceDivider = 3;
    settings.saveFiles = true;
    app::WorldScene scene = app::BuildWorldScene(engine, settings);
    auto loaded = [&] {
        for (const Edit& e : kEdits) {
            if (!scene.world->GetChunk(e.at.x, e.at.y, e.at.z))
                return false;
        }
        return true;
    };
    for (int frame = 0; frame < 600 && !loaded(); ++frame)
        engine.Frame(1.0f / 60.0f);
    ASSERT_TRUE(loaded());
    visit(*scene.world);
    engine.SendApplicationQuit();
}

TEST(SavesEndToEnd, EditsSurviveQuitAndRestart) {
    test::TempDataFolder data;
    Random::InitState(7);
    RunScene([](World& world) {
        for (const Edit& e : kEdits) {
            if (e.air) {
                Block* ground = world.PeekBlock(e.at.x, e.at.y, e.at.z);
                ASSERT_TRUE(ground && ground->IsSolid(Block::Direction::up)) << "the dug cell must be generated ground";
            }
            if (e.air)
                world.SetBlockFromUser(e.at, NewBlock<BlockAir>());
            else
                world.SetBlockFromUser(e.at, NewBlock<BlockMetal>(12, e.at.y % 7));
        }
    });
    EXPECT_TRUE(std::filesystem::exists(data.path() / "voxelGameSaves" / "world2" / "0,0,0.bin"));

    Random::InitState(99);  // another run: details differ, the edits must not
    RunScene([](World& world) {
        for (const Edit& e : kEdits) {
            BlockRef b = world.GetBlock(e.at);
            if (e.air) {
                EXPECT_STREQ(b->ClassName(), "BlockAir") << e.at.x << "," << e.at.y << "," << e.at.z;
                continue;
            }
            auto* m = dynamic_cast<BlockMetal*>(b.get());
            ASSERT_NE(m, nullptr) << e.at.x << "," << e.at.y << "," << e.at.z << " holds " << b->ClassName();
            EXPECT_EQ(m->startY, e.at.y % 7);
        }
    });
}

}  // namespace
}  // namespace ew
