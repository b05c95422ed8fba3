// Blocks that refer to other blocks in save files (fence links, a fire's burning block): what the
// game refuses, what it loads, and that whatever it loads is freed again, chains and cycles too.
#include <gtest/gtest.h>

#include <fstream>

#include "SaveFixture.h"
#include "blocks/FenceBlocks.h"
#include "blocks/FireBlocks.h"
#include "engine/core/Log.h"
#include "world/BasicBlocks.h"

namespace ew {
namespace {

namespace fs = std::filesystem;
using MoxVoxel::Chunk;
using test::SaveWorld;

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

void WriteSave(const fs::path& file, const Save& save) {
    std::vector<std::uint8_t> bytes = Serialization::EncodeSave(save);
    std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                 static_cast<std::streamsize>(bytes.size()));
}

// Cuts the links of hand-made fixtures so that they go with the test.
void Untie(const std::vector<std::shared_ptr<BlockFire>>& fires) {
    for (const auto& f : fires) f->overrideBlock.reset();
}

TEST(LinkedBlockFiles, FiresInsideFiresAreRefusedAndSetAside) {
    struct Case {
        const char* what;
        std::function<std::vector<std::shared_ptr<BlockFire>>(Save&)> build;
    };
    const Case cases[] = {
        {"a fire that burns itself",
         [](Save& s) {
             auto f = NewBlock<BlockFire>();
             f->overrideBlock = f;
             s.blocks.emplace_back(WorldPos(1, 2, 3), f);
             return std::vector{f};
         }},
        {"two fires naming each other",
         [](Save& s) {
             auto a = NewBlock<BlockFire>(), b = NewBlock<BlockFire>();
             a->overrideBlock = b;
             b->overrideBlock = a;
             s.blocks.emplace_back(WorldPos(1, 2, 3), a);
             return std::vector{a, b};
         }},
        {"two fires naming each other, stored as not burning",
         [](Save& s) {
             auto a = NewBlock<BlockFire>(), b = NewBlock<BlockFire>();
             a->overrideBlock = b;
             b->overrideBlock = a;
             a->isFire = b->isFire = false;  // the flag is the file's word; the class is what counts
             s.blocks.emplace_back(WorldPos(1, 2, 3), a);
             return std::vector{a, b};
         }},
        {"a fire around a burning leaf block",
         [](Save& s) {
             auto inner = NewBlock<BlockFire>(), outer = NewBlock<BlockFire>();
             inner->overrideBlock = NewBlock<BlockLeaves>();
             outer->overrideBlock = inner;
             s.blocks.emplace_back(WorldPos(1, 2, 3), outer);
             return std::vector{inner, outer};
         }},
    };
    for (const Case& c : cases) {
        SaveWorld w;
        Save save;
        const auto made = c.build(save);
        fs::create_directories(w.Folder());
        WriteSave(w.ChunkFile(0, 0), save);
        Untie(made);

        LogCapture log;
        Log::SetConsoleMuted(true);
        Chunk* chunk = w.Make(0, 0);
        Rebuild(w);
        Log::SetConsoleMuted(false);
        ASSERT_NE(chunk, nullptr) << c.what;
        EXPECT_STREQ(chunk->Cell(1, 2, 3)->ClassName(), "BlockGrass") << c.what << ": the terrain is kept";
        EXPECT_TRUE(log.Contains("fire")) << c.what;
        EXPECT_FALSE(fs::exists(w.ChunkFile(0, 0))) << c.what << ": set aside like any unreadable file";
    }
}

// Posts joined round (as three in a row end up) and a chain of many posts (a stand-in copy for
// each post the next one links to), as a file of one chunk holds them.
Save LinkedPosts(int chain) {
    Save save;
    auto a = NewBlock<BlockFence>(), b = NewBlock<BlockFence>(), c = NewBlock<BlockFence>();
    a->targetFence = c;
    c->targetFence = b;
    b->targetFence = a;
    save.blocks.emplace_back(WorldPos(0, 5, 4), a);
    save.blocks.emplace_back(WorldPos(1, 5, 4), b);
    save.blocks.emplace_back(WorldPos(2, 5, 4), c);
    auto head = NewBlock<BlockFence>();
    BlockFence* tail = head.get();
    for (int i = 1; i < chain; ++i) {
        tail->targetFence = NewBlock<BlockFence>();
        tail = tail->targetFence.get();
    }
    save.blocks.emplace_back(WorldPos(5, 5, 5), head);
    return save;
}

// Fence links are what the game writes, cycles included, so they load; and what loads is freed
// once nothing holds it: when the chunk went before it was meshed (at the next load), and when
// the game ends after it was meshed.
TEST(LinkedBlockFiles, FenceCyclesAndLongChainsLoadAndAreFreed) {
    constexpr int kChain = 300000;
    std::string bytes;
    {
        Save save = LinkedPosts(kChain);
        std::vector<std::uint8_t> b = Serialization::EncodeSave(save);
        bytes.assign(b.begin(), b.end());
        Serialization::ReleaseSave(save);
    }
    for (bool meshed : {false, true}) {
        std::vector<std::weak_ptr<Block>> loaded;
        {
            SaveWorld w;
            fs::create_directories(w.Folder());
            std::ofstream(w.ChunkFile(0, 0), std::ios::binary) << bytes;
            Chunk* chunk = w.Make(0, 0);
            for (int x : {0, 1, 2}) {
                ASSERT_NE(dynamic_cast<BlockFence*>(chunk->Cell(x, 5, 4).get()), nullptr) << "the cycle loads";
                loaded.push_back(BlockRef(chunk->Cell(x, 5, 4)));
            }
            auto* head = dynamic_cast<BlockFence*>(chunk->Cell(5, 5, 5).get());
            ASSERT_NE(head, nullptr);
            ASSERT_NE(head->targetFence, nullptr);
            loaded.push_back(head->targetFence);
            if (meshed) {
                Rebuild(w);
                EXPECT_EQ(BlockFence::fenceList().size(), 4u);
                continue;
            }
            w.world->DestroyChunk(0, 0, 0);
            w.Make(10, 0);  // no file there, but the store looks after what earlier loads left
            for (const auto& p : loaded) EXPECT_TRUE(p.expired()) << "left for the next load to free";
        }
        for (const auto& p : loaded) EXPECT_TRUE(p.expired()) << (meshed ? "meshed" : "unmeshed") << ": outlived the game";
    }
}

}  // namespace
}  // namespace ew
