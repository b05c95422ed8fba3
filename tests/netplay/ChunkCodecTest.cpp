// The chunk encoding: a copy has the original's cells and block state and shares objects where
// the original did, and a received chunk that does not add up is refused and leaves the copy
// empty. Player names: the check a joining name goes through.
#include <gtest/gtest.h>

#include "NetplayFixture.h"
#include "blocks/StepBlocks.h"
#include "netplay/ChunkCodec.h"
#include "netplay/PlayerName.h"
#include "world/BasicBlocks.h"

namespace ew::netplay {
namespace {

using MoxVoxel::Chunk;

struct TwoWorlds {
    Engine engine;
    World* original = engine.scene().CreateObject("Original")->AddComponent<World>();
    World* copy = engine.scene().CreateObject("Copy")->AddComponent<World>();
    TwoWorlds() { original->generator = std::make_shared<test::SharedGround>(); }
    Chunk* Make(World* w) {
        w->CreateChunk(0, 0, 0);
        return w->chunks.Find(WorldPos(0, 0, 0));
    }
};

TEST(ChunkCodec, ACopyHoldsTheCellsTheirStateAndTheSharing) {
    TwoWorlds t;
    Chunk* from = t.Make(t.original);
    auto stairs = NewBlock<BlockStairs>(90);
    from->SetBlock(1, 9, 1, stairs, false);
    from->SetBlock(2, 9, 2, NewBlock<BlockAir>(), false);  // air that is an object, not an empty cell

    ChunkDataMsg m = EncodeChunk(*from);
    // pack and read back, as the wire does
    net::NetworkWriter w;
    m.Serialize(w);
    net::NetLimits limits;
    limits.maxCount = Chunk::kCellCount;
    net::NetworkReader r(w.span(), limits);
    ChunkDataMsg back;
    back.Deserialize(r);
    ASSERT_TRUE(r.ok() && r.atEnd()) << r.error();

    Chunk* to = t.Make(t.copy);
    std::string why;
    ASSERT_TRUE(FillChunk(*to, back, why)) << why;
    for (int x = 0; x < Chunk::chunkSizeX; ++x)
        for (int y = 0; y < Chunk::chunkSizeY; ++y)
            for (int z = 0; z < Chunk::chunkSizeZ; ++z) {
                const Block* a = from->Cell(x, y, z).get();
                const Block* b = to->Cell(x, y, z).get();
                ASSERT_EQ(a == nullptr, b == nullptr) << x << "," << y << "," << z;
                if (a) {
                    ASSERT_STREQ(a->ClassName(), b->ClassName()) << x << "," << y << "," << z;
                }
            }
    auto* gem = dynamic_cast<ColouredBlock*>(to->Cell(test::kGemCell.x, test::kGemCell.y, test::kGemCell.z).get());
    ASSERT_NE(gem, nullptr);
    auto* original =
        dynamic_cast<ColouredBlock*>(from->Cell(test::kGemCell.x, test::kGemCell.y, test::kGemCell.z).get());
    EXPECT_EQ(gem->startX, original->startX);
    EXPECT_EQ(gem->startY, original->startY);
    auto* turned = dynamic_cast<StepBlock*>(to->Cell(1, 9, 1).get());
    ASSERT_NE(turned, nullptr);
    EXPECT_EQ(turned->yRot, 90);
    // one object for all the sand, one for all the grass, as in the original
    EXPECT_EQ(to->Cell(0, 0, 0).get(), to->Cell(9, 3, 9).get());
    EXPECT_EQ(to->Cell(0, test::kGround, 0).get(), to->Cell(9, test::kGround, 9).get());
    EXPECT_EQ(to->PaletteSize(), from->PaletteSize());
    EXPECT_EQ(to->BlockHeight(1, 1), 9);
    // generated terrain packs small: a score of runs per column, a handful of objects
    EXPECT_LT(w.size(), 8000u);
}

TEST(ChunkCodec, AChunkThatDoesNotAddUpIsRefusedAndLeavesTheCopyEmpty) {
    TwoWorlds t;
    const ChunkDataMsg good = EncodeChunk(*t.Make(t.original));
    struct Case {
        const char* what;
        void (*spoil)(ChunkDataMsg&);
    };
    const Case cases[] = {
        {"a run too few", [](ChunkDataMsg& m) { m.runs.back().length -= 1; }},
        {"a run too many",
         [](ChunkDataMsg& m) {
             m.runs.push_back({1, 0});
         }},
        {"an entry beyond the blocks", [](ChunkDataMsg& m) { m.runs.front().entry = 99; }},
        {"blocks that do not decode", [](ChunkDataMsg& m) { m.blocks.assign(40, 0x5a); }},
        {"blocks cut short", [](ChunkDataMsg& m) { m.blocks.resize(m.blocks.size() / 2); }},
    };
    for (const Case& c : cases) {
        ChunkDataMsg bad = good;
        c.spoil(bad);
        Chunk* to = t.Make(t.copy);
        std::string why;
        EXPECT_FALSE(FillChunk(*to, bad, why)) << c.what;
        EXPECT_FALSE(why.empty()) << c.what;
        EXPECT_EQ(to->NonEmptyCells(), 0) << c.what;
        t.copy->DestroyChunk(0, 0, 0);
    }
}

TEST(ChunkCodec, TheReaderRefusesRunsBeyondTheChunk) {
    ChunkDataMsg m;
    m.runs = {{Chunk::kCellCount, 0}, {5, 0}};
    net::NetworkWriter w;
    m.Serialize(w);
    net::NetworkReader r(w.span());
    ChunkDataMsg back;
    back.Deserialize(r);
    EXPECT_FALSE(r.ok());
}

TEST(PlayerNames, OnlyCleanNamesPass) {
    struct Case {
        std::string name;
        bool ok;
    };
    const Case cases[] = {
        {"Ember", true},
        {"火龙 rider 7", true},
        {"", false},
        {"   ", false},
        {"tab\there", false},
        {std::string("bad\xff", 4), false},
        {std::string(25, 'a'), false},
        {"BastardKing", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PlayerNameProblem(c.name).empty(), c.ok) << c.name;
}

}  // namespace
}  // namespace ew::netplay
