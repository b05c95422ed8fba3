/*
 * Covers how the world maps block coordinates to chunks, which chunks a write flags for an update,
 * the order of the generator and store hooks, and how ray hits turn into block edits. Chunks are
 * 10 wide in x and z and 70 high, and are identified by the coordinates of their lowest corner.
 * Each test builds its own WorldFixture, and the border test builds one per case, so flags and
 * loaded chunks never carry over. Edits that come from a ray hit first need a chunk found through
 * the collider that was hit.
 */
#include <gtest/gtest.h>

#include "TestKinds.h"
#include "world/Terrain.h"

namespace ew {
namespace {

using MoxVoxel::Chunk;
using test::Stone;
using test::WorldFixture;

TEST(World, ChunkOriginsUseFloatDivisionAndFloor) {
    struct Case {
        int x, y, z;
        WorldPos origin;
    };
    // Negative values show why the division must round down: -1 / 10 floors to -1 and gives -10,
    // where integer division would give 0. -10 is itself an origin, and -11 already belongs to
    // -20. In y the step is 70, so -1 gives -70.
    const Case cases[] = {
        {-1, 0, 0, {-10, 0, 0}},   {-10, 0, 0, {-10, 0, 0}}, {-11, 0, 0, {-20, 0, 0}}, {9, 69, 9, {0, 0, 0}},
        {0, 70, 0, {0, 70, 0}},    {0, -1, 0, {0, -70, 0}},  {25, 3, -25, {20, 0, -30}}, {10, 0, 10, {10, 0, 10}},
    };
    for (const auto& c : cases) EXPECT_EQ(World::ChunkOrigin(c.x, c.y, c.z), c.origin) << c.x << "," << c.y << "," << c.z;

    WorldFixture f;
    Chunk* west = f.Make(-10, 0);
    Chunk* home = f.Make(0, 0);
    EXPECT_EQ(f.world->GetChunk(-1, 0, 0), west);
    EXPECT_EQ(f.world->GetChunk(9, 69, 9), home);
    // y = 70 belongs to the chunk above, which was not created. GetChunk reports that as null,
    // while GetBlock returns an air block, so its result can be used without a null check here.
    EXPECT_EQ(f.world->GetChunk(0, 70, 0), nullptr);
    EXPECT_TRUE(dynamic_cast<BlockAir*>(f.world->GetBlock(0, 70, 0).get()));
    EXPECT_TRUE(dynamic_cast<BlockAir*>(f.world->GetBlock(0, -1, 0).get()));
}

TEST(World, WritesOnAChunkBorderFlagTheNeighbourAcrossIt) {
    struct Case {
        int x, z;
        bool west, east, south, north;
    };
    // The centre chunk covers 10 to 19 in x and z. A write at 10 or 19 touches a border and
    // concerns the chunk beyond it, 15 concerns no other, and the corner (10, 10) concerns two.
    const Case cases[] = {
        {10, 15, true, false, false, false},
        {19, 15, false, true, false, false},
        {15, 15, false, false, false, false},
        {15, 10, false, false, true, false},
        {15, 19, false, false, false, true},
        {10, 10, true, false, true, false},
    };
    for (bool fromUser : {false, true}) {
        for (const auto& c : cases) {
            WorldFixture f;
            Chunk* centre = f.Make(10, 10);
            Chunk* w = f.Make(0, 10);
            Chunk* e = f.Make(20, 10);
            Chunk* s = f.Make(10, 0);
            Chunk* n = f.Make(10, 20);
            // A newly created chunk already has its update flag set, so the flags must be cleared
            // or they would hide what the write did.
            for (Chunk* ch : {centre, w, e, s, n}) ch->update = ch->updateFromUser = false;
            if (fromUser) f.world->SetBlockFromUser(c.x, 5, c.z, NewBlock<Stone>());
            else f.world->SetBlock(c.x, 5, c.z, NewBlock<Stone>(), false);
            // The two ways of writing raise different flags, and each run looks only at the one
            // that belongs to its way.
            auto flag = [&](Chunk* ch) { return fromUser ? ch->updateFromUser : ch->update; };
            EXPECT_TRUE(flag(centre));
            EXPECT_EQ(flag(w), c.west) << c.x << "," << c.z << " user " << fromUser;
            EXPECT_EQ(flag(e), c.east) << c.x << "," << c.z << " user " << fromUser;
            EXPECT_EQ(flag(s), c.south) << c.x << "," << c.z << " user " << fromUser;
            EXPECT_EQ(flag(n), c.north) << c.x << "," << c.z << " user " << fromUser;
        }
    }
}

TEST(World, UserWritesRaiseTheHeightRecordsAndIgnoreUnloadedPlaces) {
    WorldFixture f;
    Chunk* c = f.Make(0, 0);
    f.world->SetBlockFromUser(3, 40, 4, NewBlock<Stone>());
    // The write raises both the record of the whole chunk and that of the column (3, 4).
    EXPECT_EQ(c->maxHeight, 40);
    EXPECT_EQ(c->BlockHeight(3, 4), 40);
    f.world->SetBlockFromUser(300, 5, 4, NewBlock<Stone>());  // nothing loaded there
    f.world->SetBlock(300, 5, 4, NewBlock<Stone>(), false);
    // Writing to an unloaded place neither fails nor creates a chunk.
    EXPECT_EQ(f.world->chunks.size(), 1u);
}

// Records the order in which the world calls its hooks.
struct Recorder : ChunkGenerator, ChunkStore {
    std::vector<std::string> calls;
    std::vector<WorldPos> saved;
    // Kept so that the test can later check that the cell holds this very block and not just one
    // of the same kind.
    BlockRef stored = NewBlock<Stone>();
    void ChunkGen(Chunk& c) override {
        calls.push_back("gen");
        c.SetBlock(1, 1, 1, NewBlock<Stone>(), false);
        c.SetBlock(2, 2, 2, NewBlock<Stone>(), false);
    }
    bool Load(Chunk& c) override {
        // Reads the block that ChunkGen put at (1, 1, 1), so generation must have run before. A 0
        // here shows that the world cleared the changed mark between generating and loading.
        calls.push_back(std::string("load changed=") + (c.Cell(1, 1, 1)->changed ? "1" : "0"));
        c.Cell(2, 2, 2) = stored;  // a stored block replaces the generated one
        return true;
    }
    // Notes the position and not the chunk, because the chunk may be destroyed right after saving.
    void SaveChunk(Chunk& c) override { saved.push_back(c.worldPos); }
};

TEST(World, CreateGeneratesMarksUnmodifiedThenLoadsAndDestroySavesFirst) {
    WorldFixture f;
    auto rec = std::make_shared<Recorder>();
    // One object serves as both hooks, so a single list shows their order relative to each other.
    f.world->generator = rec;
    f.world->store = rec;
    Chunk* c = f.Make(-10, 20);
    EXPECT_EQ(rec->calls, (std::vector<std::string>{"gen", "load changed=0"}));
    EXPECT_EQ(c->worldPos, WorldPos(-10, 0, 20));
    EXPECT_EQ(c->world, f.world);
    EXPECT_TRUE(c->update);
    // Generation also wrote this cell; finding the stored block proves that loading came last.
    EXPECT_EQ(c->Cell(2, 2, 2), rec->stored);
    EXPECT_EQ(c->transform().position(), Vector3(-10, 0, 20));

    f.world->DestroyChunk(50, 0, 50);  // never created: nothing saved
    EXPECT_TRUE(rec->saved.empty());

    f.Make(0, 0);
    f.Make(10, 0);
    // The chunk must be handed to the store before it leaves the world.
    f.world->DestroyChunk(-10, 0, 20);
    EXPECT_EQ(rec->saved, std::vector<WorldPos>{WorldPos(-10, 0, 20)});
    EXPECT_EQ(f.world->GetChunk(-10, 0, 20), nullptr);
    f.Make(30, 0);  // reuses the freed dictionary slot
    // Drops the entry left by DestroyChunk so that only SaveAll's order is compared.
    rec->saved.clear();
    f.world->SaveAll();
    // Saving follows the slots, not the order of creation. The first three chunks took slots 0, 1
    // and 2; destroying the first freed slot 0, which (30, 0, 0) then took, so it is saved first.
    EXPECT_EQ(rec->saved, (std::vector<WorldPos>{{30, 0, 0}, {0, 0, 0}, {10, 0, 0}}));
}

TEST(Terrain, BlockPositionsFromRayHits) {
    struct Case {
        Vector3 point, normal;
        WorldPos hit, adjacent;
    };
    // Blocks are centred on whole numbers, so a face lies on a half and the normal decides the
    // side. x = 3.5 with normal +1 hits block 3 and has 4 as its neighbour; x = -3.5 with normal
    // -1 gives -3 and -4. Other axes round to the nearest whole number.
    const Case cases[] = {
        {{3.2f, 4.5f, 6.9f}, {0, 1, 0}, {3, 4, 7}, {3, 5, 7}},
        {{3.5f, 4.2f, 6.9f}, {1, 0, 0}, {3, 4, 7}, {4, 4, 7}},
        {{-3.5f, 4.2f, 6.9f}, {-1, 0, 0}, {-3, 4, 7}, {-4, 4, 7}},
        {{2.5f, 4.5f, 3.5f}, {0, 1, 0}, {2, 4, 4}, {2, 5, 4}},  // edge: 2.5 -> 2, 3.5 -> 4
    };
    for (const auto& c : cases) {
        RayHit hit{c.point, c.normal, nullptr};
        EXPECT_EQ(Terrain::GetBlockPos(hit, false), c.hit) << c.point.x;
        EXPECT_EQ(Terrain::GetBlockPos(hit, true), c.adjacent) << c.point.x;
    }
    // Without a normal, halves go to the even number: -2.5 gives -2, 0.5 gives 0 and 1.5 gives 2.
    EXPECT_EQ(Terrain::GetBlockPos(Vector3(-2.5f, 0.5f, 1.5f)), WorldPos(-2, 0, 2));
}

TEST(Terrain, HitBasedEditsNeedAChunkAndSpareTheBottomLayer) {
    WorldFixture f;
    Chunk* c = f.Make(0, 0);
    // This collider sits on a child of the chunk's object, so the edit has to find the chunk
    // through the parent. The stray collider below has no chunk above it.
    GameObject* noWalk = f.engine.scene().CreateObject("NoWalk", c->gameObject());
    auto* childCollider = noWalk->AddComponent<MeshCollider>();
    auto* stray = f.engine.scene().CreateObject("Rock")->AddComponent<MeshCollider>();

    EXPECT_FALSE(Terrain::SetBlockFromUser(RayHit{{3, 4.5f, 3}, {0, 1, 0}, stray}, NewBlock<Stone>(), true));
    EXPECT_EQ(Terrain::GetBlock(RayHit{{3, 4.5f, 3}, {0, 1, 0}, stray}, true), nullptr);

    // The hit resolves to y = -1, below the chunk. The result is true because a chunk was found,
    // not because a block was written, as the empty cells confirm.
    EXPECT_TRUE(Terrain::SetBlockFromUser(RayHit{{3, -0.5f, 3}, {0, 1, 0}, childCollider}, NewBlock<Stone>(), false));
    EXPECT_EQ(c->NonEmptyCells(), 0);
    // A hit on the top face at y = 4.5 with the adjacent option writes to y = 5.
    EXPECT_TRUE(Terrain::SetBlockFromUser(RayHit{{3, 4.5f, 3}, {0, 1, 0}, childCollider}, NewBlock<Stone>(), true));
    EXPECT_NE(c->Cell(3, 5, 3), nullptr);
    EXPECT_EQ(Terrain::GetBlock(RayHit{{3, 5.5f, 3}, {0, 1, 0}, c->col}, false), c->Cell(3, 5, 3));

    EXPECT_FALSE(Terrain::SetBlockFromUser(WorldPos(1, 1, 1), nullptr, NewBlock<Stone>(), false));
    EXPECT_TRUE(Terrain::SetBlockFromUser(WorldPos(1, 0, 1), c, NewBlock<Stone>(), false));
    // The bottom layer is left as it was even though the call returned true.
    EXPECT_EQ(c->Cell(1, 0, 1), nullptr);
}

}  // namespace
}  // namespace ew
