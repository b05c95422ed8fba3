#include <gtest/gtest.h>

#include "SaveFixture.h"
#include "blocks/DoorBlocks.h"
#include "blocks/FenceBlocks.h"
#include "blocks/FireBlocks.h"
#include "blocks/StepBlocks.h"

namespace ew {
namespace {

using MoxVoxel::Chunk;
using test::SaveWorld;

// Fences are registered only when meshed; a rebuild of every chunk with a pending request does it.
void Rebuild(SaveWorld& w) {
    for (int round = 0; round < 3; ++round) {
        for (auto* c : w.engine.scene().FindObjectsOfType<Chunk>()) {
            if (c->update || c->updateFromUser) {
                c->update = c->updateFromUser = false;
                c->UpdateChunkFromUser();
            }
        }
    }
}

TEST(ShapedKindFiles, BurningLeavesAreStoredAsAirAndComeBackEmpty) {
    SaveWorld w;
    w.Make(0, 0);
    w.world->SetBlockFromUser(3, 8, 3, NewBlock<BlockLeaves>());
    BlockRef leaves = w.world->GetBlock(3, 8, 3);
    w.world->SetBlockFromUser(3, 8, 3, BlockFire::Make(leaves));
    Rebuild(w);
    Chunk* back = w.Reload(0, 0);
    ASSERT_NE(back->Cell(3, 8, 3), nullptr);
    EXPECT_STREQ(back->Cell(3, 8, 3)->ClassName(), "BlockAir");
    EXPECT_FALSE(back->Cell(3, 8, 3)->isFire);
}

TEST(ShapedKindFiles, TurnsAndFenceLinksSurviveWithinAndAcrossChunkFiles) {
    SaveWorld w;
    w.Make(0, 0);
    w.Make(10, 0);
    w.world->SetBlockFromUser(2, 6, 2, NewBlock<BlockStairs>(270));
    w.world->SetBlockFromUser(4, 6, 2, NewBlock<BlockDoorGreen>(180));
    // two joined posts inside chunk 0, and one in chunk 10 joined to a post of chunk 0
    w.world->SetBlockFromUser(6, 6, 5, NewBlock<BlockFence>());
    Rebuild(w);
    w.world->SetBlockFromUser(8, 6, 5, NewBlock<BlockFence>());
    Rebuild(w);
    w.world->SetBlockFromUser(11, 6, 5, NewBlock<BlockFence>());
    Rebuild(w);
    auto* across = dynamic_cast<BlockFence*>(w.world->GetBlock(11, 6, 5).get());
    ASSERT_NE(across, nullptr);
    ASSERT_NE(across->targetFence, nullptr);
    EXPECT_EQ(across->targetFence->pos, WorldPos(8, 6, 5));

    w.world->SaveAll();
    BlockFence::fenceList().clear();
    Chunk* home = w.Reload(0, 0);
    Chunk* east = w.Reload(10, 0);

    auto* stairs = dynamic_cast<BlockStairs*>(home->Cell(2, 6, 2).get());
    ASSERT_NE(stairs, nullptr);
    EXPECT_EQ(stairs->yRot, 270);
    EXPECT_FLOAT_EQ(stairs->thirdVoxSize, 0.33333334f);
    auto* door = dynamic_cast<BlockDoorGreen*>(home->Cell(4, 6, 2).get());
    ASSERT_NE(door, nullptr);
    EXPECT_EQ(door->yRot, 180);
    EXPECT_FALSE(door->doorObject);

    auto* first = dynamic_cast<BlockFence*>(home->Cell(6, 6, 5).get());
    auto* second = dynamic_cast<BlockFence*>(home->Cell(8, 6, 5).get());
    auto* third = dynamic_cast<BlockFence*>(east->Cell(1, 6, 5).get());
    ASSERT_TRUE(first && second && third);
    EXPECT_EQ(second->targetFence.get(), first);  // the same object within one file
    ASSERT_NE(third->targetFence, nullptr);
    EXPECT_NE(third->targetFence.get(), second);  // a stand-in copy from the other file
    EXPECT_EQ(third->targetFence->pos, WorldPos(8, 6, 5));
    EXPECT_FALSE(third->added);
    // once both chunks are meshed the copy gives way to the live post
    home->updateFromUser = east->updateFromUser = true;
    Rebuild(w);
    EXPECT_EQ(third->targetFence.get(), second);
}

}  // namespace
}  // namespace ew

// Two posts that point at each other keep each other alive through reference counting; a decoded
// Save that is dropped without going into a chunk (the save tool, a bad chunk) must still free
// them. The sanitizer build's leak check is what catches a miss here.
TEST(ShapedKindFiles, ADroppedSaveFreesFencesThatPointAtEachOther) {
    ew::Save save;
    auto a = ew::NewBlock<ew::BlockFence>();
    auto b = ew::NewBlock<ew::BlockFence>();
    auto hidden = ew::NewBlock<ew::BlockFence>();  // reachable only through b
    a->targetFence = b;
    b->targetFence = hidden;
    hidden->targetFence = b;
    save.blocks.push_back({ew::WorldPos(1, 2, 3), a});
    std::vector<std::uint8_t> bytes = Serialization::EncodeSave(save);
    std::weak_ptr<ew::Block> decodedPost;
    {
        auto decoded = Serialization::DecodeSave(bytes);
        ASSERT_EQ(decoded->blocks.size(), 1u);
        auto* post = dynamic_cast<ew::BlockFence*>(decoded->blocks[0].second.get());
        ASSERT_NE(post, nullptr);
        ASSERT_NE(post->targetFence, nullptr);
        EXPECT_EQ(post->targetFence->targetFence->targetFence, post->targetFence) << "the cycle came back";
        decodedPost = decoded->blocks[0].second;
        Serialization::ReleaseSave(*decoded);
    }
    EXPECT_TRUE(decodedPost.expired());
    a->targetFence.reset();
    b->targetFence.reset();
    hidden->targetFence.reset();
}
