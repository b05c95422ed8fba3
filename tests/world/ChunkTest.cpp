/*
 * Checks a chunk's cell storage, the rules for edits made by a user, and the building of its
 * meshes. Most tests make a chunk through the fixture, write cells directly and record the column
 * heights by hand, because a rebuild looks no higher than those. A call to UpdateChunkFromUser
 * rebuilds at once, while raising a flag such as update leaves the work to the engine's frames, so
 * those tests step the engine and check what each frame got done.
 */
#include <gtest/gtest.h>

#include "TestKinds.h"

namespace ew {
namespace {

using MoxVoxel::Chunk;
using test::Stone;
using test::Verts;
using test::Weed;
using test::WorldFixture;

// The chunk made at 10 has no cell at x -1, so the read becomes world x 10 - 1 = 9. With no chunk
// there it yields air; once a chunk exists at 0, the same read returns that chunk's cell 9.
TEST(Chunk, ReadsOutsideTheBoxGoToTheWorld) {
    WorldFixture f;
    Chunk* east = f.Make(10, 0);
    EXPECT_TRUE(dynamic_cast<BlockAir*>(east->GetBlock(-1, 5, 0).get()));
    BlockRef a = east->GetBlock(-1, 5, 0), b = east->GetBlock(-1, 5, 0);
    EXPECT_NE(a, b);  // a fresh air block every time
    Chunk* west = f.Make(0, 0);
    west->Cell(9, 5, 0) = NewBlock<Stone>();
    EXPECT_EQ(east->GetBlock(-1, 5, 0), west->Cell(9, 5, 0));
    EXPECT_EQ(east->GetBlock(0, 5, 0), nullptr);  // an empty cell inside is null
}

TEST(Chunk, SetBlockOnlyIfEmptyKeepsTheOldBlockButStillFlags) {
    WorldFixture f;
    Chunk* c = f.Make(0, 0);
    BlockRef old = NewBlock<Stone>();
    c->Cell(1, 1, 1) = old;
    // Cleared first, so the check below passes only if the refused SetBlock raised the flag again.
    c->update = false;
    c->SetBlock(1, 1, 1, NewBlock<Stone>(), true);
    EXPECT_EQ(c->Cell(1, 1, 1), old);
    EXPECT_TRUE(c->update);
    c->SetBlock(1, 1, 1, NewBlock<Stone>(), false);
    EXPECT_NE(c->Cell(1, 1, 1), old);
}

// Each row places one block at (2, y, 2) of a new chunk and states where it must end up and
// whether the old block was told of its destruction.
TEST(Chunk, UserEditRules) {
    enum class Old { Empty, Stone, Air, Weed, Fire };
    enum class New { Stone, Air, Fire };
    struct Case {
        const char* what;
        // The layer matters: 5 is an ordinary one, 10 is the water level, and 69 is the top, with
        // no cell above it.
        int y;
        Old old;
        New placed;
        bool storedHere, storedAbove, oldDestroyed;
    };
    const Case cases[] = {
        {"into an empty cell", 5, Old::Empty, New::Stone, true, false, false},
        {"onto stone: one cell higher", 5, Old::Stone, New::Stone, false, true, false},
        {"onto stone at the top: nowhere", 69, Old::Stone, New::Stone, false, false, false},
        {"into a plant: replaces it", 5, Old::Weed, New::Stone, true, false, true},
        {"air removes stone", 5, Old::Stone, New::Air, true, false, true},
        {"anything replaces air", 5, Old::Air, New::Stone, true, false, false},
        {"at the water level anything is replaced", 10, Old::Stone, New::Stone, true, false, true},
        {"fire covers without destroying", 5, Old::Stone, New::Fire, true, false, false},
        {"a fire burning out is replaced", 5, Old::Fire, New::Stone, true, false, false},
    };
    for (const auto& c : cases) {
        WorldFixture f;
        Chunk* chunk = f.Make(0, 0);
        // Typed references keep the old block alive after its cell is overwritten, so its
        // destroyed counter can still be read.
        std::shared_ptr<Stone> oldStone;
        std::shared_ptr<Weed> oldWeed;
        switch (c.old) {
            case Old::Empty: break;
            case Old::Stone: chunk->Cell(2, c.y, 2) = oldStone = NewBlock<Stone>(); break;
            case Old::Air: chunk->Cell(2, c.y, 2) = NewBlock<BlockAir>(); break;
            case Old::Weed: chunk->Cell(2, c.y, 2) = oldWeed = NewBlock<Weed>(); break;
            case Old::Fire: chunk->Cell(2, c.y, 2) = NewBlock<test::Flame>(); break;
        }
        BlockRef placed = c.placed == New::Stone ? BlockRef(NewBlock<Stone>())
                          : c.placed == New::Air ? BlockRef(NewBlock<BlockAir>())
                                                 : BlockRef(NewBlock<test::Flame>());
        chunk->SetBlockFromUser(2, c.y, 2, placed);
        // The flag goes up in every row, even for stone on stone at 69, where nothing is stored.
        EXPECT_TRUE(chunk->updateFromUser) << c.what;
        EXPECT_EQ(chunk->Cell(2, c.y, 2) == placed, c.storedHere) << c.what;
        if (c.y + 1 < Chunk::chunkSizeY) {
            EXPECT_EQ(chunk->Cell(2, c.y + 1, 2) == placed, c.storedAbove) << c.what;
        }
        // Air and fire have no counter here, so the rows that start with them, or with an empty
        // cell, always sum to 0.
        int destroyed = (oldStone ? oldStone->destroyed : 0) + (oldWeed ? oldWeed->destroyed : 0);
        EXPECT_EQ(destroyed, c.oldDestroyed ? 1 : 0) << c.what;
        // A block that lands one cell higher must also raise the recorded heights. With the column
        // still at 5, a block at 6 would be left out of the next rebuild.
        if (c.storedAbove) {
            EXPECT_GE(chunk->maxHeight, c.y + 1) << c.what;
            EXPECT_GE(chunk->BlockHeight(2, 2), c.y + 1) << c.what;
        }
    }
}

// See-through, plant and water blocks each go to a mesh of their own. All three must be filled
// while such a block exists and emptied by the rebuild after it goes.
TEST(Chunk, EmptiesTransparentNoWalkAndWaterMeshesOnceTheirLastBlockGoes) {
    WorldFixture f;
    Chunk* c = f.Make(0, 0);
    c->Cell(1, 5, 1) = NewBlock<test::SeeThrough>();
    c->Cell(3, 5, 3) = NewBlock<Weed>();
    c->Cell(5, 5, 5) = NewBlock<test::Wet>();
    c->BlockHeight(1, 1) = c->BlockHeight(3, 3) = c->BlockHeight(5, 5) = 5;
    c->UpdateChunkFromUser();
    ASSERT_TRUE(c->transparentChunk && c->transparentNoWalkChunk && c->waterChunk);
    // A lone cube shows 6 faces of 4 vertices, which gives 24.
    EXPECT_EQ(Verts(c->transparentFilter.Get()), 24u);
    EXPECT_EQ(Verts(c->transparentNoWalkFilter.Get()), 24u);
    EXPECT_EQ(Verts(c->waterFilter.Get()), 24u);
    EXPECT_TRUE(c->hadTransparency && c->hadNoWalkTransparency && c->hadWater);
    // the transparent block collides: it is merged into the main collider, the plant is not
    EXPECT_EQ(c->col->sharedMesh->vertices.size(), 24u);
    EXPECT_EQ(c->transparentNoWalkCollider->sharedMesh->vertices.size(), 24u);

    c->Cell(1, 5, 1).reset();
    c->Cell(3, 5, 3).reset();
    c->Cell(5, 5, 5).reset();
    c->UpdateChunkFromUser();
    EXPECT_EQ(Verts(c->transparentFilter.Get()), 0u);
    EXPECT_EQ(Verts(c->transparentNoWalkFilter.Get()), 0u);
    EXPECT_EQ(Verts(c->waterFilter.Get()), 0u);  // no stale water sheet
    EXPECT_FALSE(c->hadTransparency || c->hadNoWalkTransparency || c->hadWater);
    // Read after the rebuild that emptied the mesh, so a difference could come only from the next
    // one.
    auto version = c->transparentFilter->mesh->version;
    c->UpdateChunkFromUser();
    EXPECT_EQ(c->transparentFilter->mesh->version, version);  // left alone the second time
}

TEST(Chunk, RebuildScansColumnsOnlyUpToTheirRecordedHeight) {
    WorldFixture f;
    Chunk* c = f.Make(0, 0);
    c->Cell(4, 8, 4) = NewBlock<Stone>();
    // One below the block at 8, so the scan stops before reaching it and nothing is drawn until
    // the height becomes 8.
    c->BlockHeight(4, 4) = 7;
    // A height past the chunk's top must come back down to 69, the last layer.
    c->maxHeight = 200;
    c->rendered = false;
    c->UpdateChunkFromUser();
    EXPECT_EQ(Verts(c->filter), 0u);
    EXPECT_EQ(c->maxHeight, 69);
    EXPECT_TRUE(c->rendered);
    c->BlockHeight(4, 4) = 8;
    c->UpdateChunkFromUser();
    EXPECT_EQ(Verts(c->filter), 24u);
}

// Records how many cells had been meshed when the late step of each frame ran.
struct Probe : Component {
    // Must be set before the first frame, since LateUpdate reads through it without a check.
    const int* counter = nullptr;
    std::vector<int> atLateUpdate;
    void LateUpdate() override { atLateUpdate.push_back(*counter); }
};

// The 250 blocks take two frames: 100 before the late step and 100 at the end of the first, then
// the last 50 in the second.
TEST(Chunk, SpreadOutRebuildDoesAHundredCellsThenWaitsForTheEndOfTheFrame) {
    // Static because a local struct cannot use an ordinary local variable of the function around
    // it. It outlives the test body, hence the reset to 0 below.
    static int meshed;
    struct Counted : Stone {
        MeshData& BlockData(Chunk* c, int x, int y, int z, MeshData& m) override {
            ++meshed;
            return Block::BlockData(c, x, y, z, m);
        }
    };
    meshed = 0;
    WorldFixture f;
    Chunk* c = f.Make(0, 0);
    int placed = 0;
    for (int x = 0; x < 10 && placed < 250; ++x) {
        for (int z = 0; z < 10 && placed < 250; ++z) {
            // Columns of three give 83 * 3 = 249 blocks, and the 84th column gets just one. The
            // count is tested in all three loops so that filling stops at exactly 250.
            for (int y = 1; y <= 3 && placed < 250; ++y, ++placed) c->Cell(x, y, z) = NewBlock<Counted>();
            c->BlockHeight(x, z) = 3;
        }
    }
    auto* probe = f.engine.scene().CreateObject("Probe")->AddComponent<Probe>();
    probe->counter = &meshed;
    c->update = true;

    f.engine.Frame(0.016f);
    EXPECT_EQ(probe->atLateUpdate, std::vector<int>{100});  // in the per-frame step
    EXPECT_EQ(meshed, 200);                                   // and 100 more at the end of the frame
    // With 200 of 250 blocks meshed the filter still holds nothing: a half-built mesh is not
    // shown.
    EXPECT_EQ(Verts(c->filter), 0u);
    f.engine.Frame(0.016f);
    EXPECT_EQ(meshed, 250);
    EXPECT_GT(Verts(c->filter), 0u);  // uploaded at the end of the second frame
    EXPECT_EQ(f.engine.routines().Count(c), 1);  // one more wait for the end of a frame
    f.engine.Frame(0.016f);
    EXPECT_EQ(f.engine.routines().Count(c), 0);
}

// One frame serves one flag. With both raised, update goes first and the user's flag stays up
// until the next frame.
TEST(Chunk, UpdateIsServedBeforeAnUpdateFromUser) {
    WorldFixture f;
    Chunk* c = f.Make(0, 0);
    c->Cell(1, 1, 1) = NewBlock<Stone>();
    c->BlockHeight(1, 1) = 1;
    c->update = true;
    c->updateFromUser = true;
    f.engine.Frame(0.016f);
    EXPECT_FALSE(c->update);
    EXPECT_TRUE(c->updateFromUser);
    f.engine.Frame(0.016f);
    EXPECT_FALSE(c->updateFromUser);
    EXPECT_EQ(Verts(c->filter), 24u);
}

TEST(Chunk, SetBlocksUnmodifiedClearsEveryChangedFlag) {
    WorldFixture f;
    Chunk* c = f.Make(0, 0);
    // Opposite corners of the box, so a loop that missed the first or last index on an axis would
    // leave a flag set. The cells between are empty and must be passed over.
    c->Cell(0, 0, 0) = NewBlock<Stone>();
    c->Cell(9, 69, 9) = NewBlock<Stone>();
    c->SetBlocksUnmodified();
    EXPECT_FALSE(c->Cell(0, 0, 0)->changed);
    EXPECT_FALSE(c->Cell(9, 69, 9)->changed);
    EXPECT_EQ(c->NonEmptyCells(), 2);
}

// A cell is a byte: a chunk built full of distinct blocks (palette entries past 255) must still
// give back each cell's own object, through every way of reading and replacing cells.
TEST(Chunk, CellsKeepTheirOwnBlocksPastAByteOfPaletteEntries) {
    WorldFixture f;
    Chunk* c = f.Make(0, 0);
    // Holds its own reference to each block, so a replaced block is not freed and its address
    // cannot turn up again in a later comparison.
    std::vector<BlockRef> placed;
    for (int i = 0; i < 900; ++i) {
        placed.push_back(NewBlock<Stone>());
        // The digits of i are the position: 855 goes to x 5, y 8, z 5. The 900 blocks fill layers
        // 0 to 8.
        c->Cell(i % 10, i / 100, (i / 10) % 10) = placed.back();
    }
    EXPECT_EQ(c->PaletteSize(), 900u);
    auto cellOf = [&](int i) { return c->Cell(i % 10, i / 100, (i / 10) % 10); };
    for (int i = 0; i < 900; ++i) ASSERT_EQ(cellOf(i).get(), placed[static_cast<std::size_t>(i)].get()) << i;

    // replacing: an early entry's block, a late one's, nothing; freed entries are used again
    c->Cell(5, 8, 5) = placed[3];                   // a late cell takes an early block
    c->Cell(1, 0, 0) = placed[880];                 // an early cell takes a late block
    c->SetBlock(2, 8, 2, nullptr, false);           // a late cell empties
    // Air is a block like any other here, so cell 833 stays occupied.
    c->SetBlockFromUser(3, 8, 3, BlockRef(NewBlock<BlockAir>()));
    EXPECT_EQ(c->Cell(5, 8, 5).get(), placed[3].get());
    EXPECT_EQ(c->Cell(1, 0, 0).get(), placed[880].get());
    EXPECT_FALSE(c->Cell(2, 8, 2));
    EXPECT_NE(dynamic_cast<BlockAir*>(c->PeekBlock(3, 8, 3)), nullptr);
    // Only cell 822 was emptied, so 900 - 1 = 899.
    EXPECT_EQ(c->NonEmptyCells(), 899);
    for (int i = 0; i < 900; ++i) {
        // These are the four cells changed above. Cells 3 and 880 stay in the check, as each now
        // shares its block with a second cell.
        if (i == 855 || i == 1 || i == 822 || i == 833) continue;
        ASSERT_EQ(cellOf(i).get(), placed[static_cast<std::size_t>(i)].get()) << i;
    }
    BlockRef late = NewBlock<Stone>();
    c->Cell(4, 8, 4) = late;  // takes a freed entry
    EXPECT_EQ(c->GetBlock(4, 8, 4).get(), late.get());
}

}  // namespace
}  // namespace ew
