/*
 * Drives the LoadChunks component frame by frame and checks which chunks it queues, builds and
 * deletes around a centre object. A search walks a fixed table of chunk offsets from near to far
 * and puts what it finds in buildList; OnUpdate also builds from that list, while FindChunksToLoad
 * alone leaves it to be inspected. The timer decides when a frame is spent on deletion instead, so
 * tests that count search frames push it far below zero. Table entries are in chunk units and are
 * multiplied by 10 to get block coordinates.
 */
#include <gtest/gtest.h>

#include <map>

#include "TestKinds.h"
#include "world/LoadChunks.h"

namespace ew {
namespace {

using MoxVoxel::Chunk;

TEST(LoadChunks, TableRunsNearToFarInRings) {
    const auto& t = LoadChunks::chunkPositions();
    const WorldPos first[] = {{0, 0, 0},   {-1, 0, 0}, {0, 0, -1}, {0, 0, 1}, {1, 0, 0},  {-1, 0, -1}, {-1, 0, 1},
                              {1, 0, -1},  {1, 0, 1},  {-2, 0, 0}, {0, 0, -2}, {0, 0, 2}, {2, 0, 0},  {-2, 0, -1}};
    for (std::size_t i = 0; i < std::size(first); ++i) EXPECT_EQ(t[i], first[i]) << i;
    const WorldPos last[] = {{-6, 0, -5}, {-6, 0, 5}, {-5, 0, -6}, {-5, 0, 6},
                             {5, 0, -6},  {5, 0, 6},  {6, 0, -5},  {6, 0, 5}};
    // Eight entries from index 185 reach the end of the table at index 192.
    for (std::size_t i = 0; i < std::size(last); ++i) EXPECT_EQ(t[185 + i], last[i]) << i;
    std::map<int, int> rings;
    // The key is the squared distance in chunks, and the map sorts by it, so the counts come out
    // from the nearest ring to the farthest. The outermost is 5 * 5 + 6 * 6 = 61.
    for (const auto& p : t) ++rings[p.x * p.x + p.z * p.z];
    std::vector<int> counts;
    for (auto [d, n] : rings) counts.push_back(n);
    EXPECT_EQ(counts, (std::vector<int>{1, 4, 4, 4, 8, 4, 4, 8, 8, 4, 8, 4, 8, 12, 8, 8, 4, 8, 4, 8, 8, 8, 8, 4, 12, 8,
                                        8, 8, 8}));
    EXPECT_EQ(rings.rbegin()->first, 61);
    // These two neighbours in the same ring are the entries on either side of the search limit for
    // a divider of 3.
    EXPECT_EQ(t[64], WorldPos(-2, 0, 4));
    EXPECT_EQ(t[65], WorldPos(2, 0, -4));
}

// Sets up a world and a centre object whose LoadChunks is stepped by the tests. The hooks capture
// this, so a fixture must stay where it was constructed.
struct StreamingFixture : test::WorldFixture {
    LoadChunks* streaming;
    int hides = 0;
    bool showing = true;
    explicit StreamingFixture(Vector3 centre = Vector3(5, 20, 5), float divider = 1) {
        GameObject* go = engine.scene().CreateObject("Centre");
        go->transform().SetPosition(centre);
        streaming = go->AddComponent<LoadChunks>();
        streaming->runOwnUpdate = false;
        streaming->world = world;
        // Captured by value, because the constructor's parameter is gone by the time the hook is
        // called.
        streaming->chunkDistanceDivider = [divider] { return divider; };
        streaming->loadingShowing = [this] { return showing; };
        streaming->hideLoading = [this] { ++hides; };
    }
};

TEST(LoadChunks, FirstFrameBuildsTheThreeByThreeAroundTheCentre) {
    StreamingFixture f(Vector3(-0.5f, 20, 5));  // x = -0.5 lies in the column at -10
    f.streaming->OnUpdate(0);
    EXPECT_EQ(f.world->chunks.size(), 9u);
    // The centre's column starts at x = -10 and z = 0, so the nine origins reach one chunk of 10
    // to each side of it.
    for (int x : {-20, -10, 0}) {
        for (int z : {-10, 0, 10}) EXPECT_NE(f.world->chunks.Find(WorldPos(x, 0, z)), nullptr) << x << "," << z;
    }
    EXPECT_TRUE(f.streaming->buildList.empty());
    EXPECT_EQ(f.hides, 1);  // every searching frame asks the overlay to hide
}

TEST(LoadChunks, DividerLimitsHowFarTheSearchReaches) {
    // with every chunk within reach present, the search only walks the table
    for (auto [divider, reached, notReached] : {std::tuple{3.0f, 64, 65}, {2.0f, 96, 97}, {1.0f, 192, -1}}) {
        StreamingFixture f(Vector3(5, 20, 5), divider);
        const auto& t = LoadChunks::chunkPositions();
        for (int i = 0; i < LoadChunks::kTableSize; ++i) {
            // Only the two entries at the limit stay empty, so whatever gets queued shows exactly
            // where the search ended.
            if (i != reached && i != notReached) f.world->CreateChunk(t[i].x * 10, 0, t[i].z * 10);
        }
        f.streaming->timer = -1000;  // no deletion pass in this test
        // One call covers just part of the table, so several may pass before the gap is found.
        for (int frame = 0; frame < 20 && f.streaming->buildList.empty(); ++frame) f.streaming->FindChunksToLoad();
        ASSERT_EQ(f.streaming->buildList.size(), 1u) << divider;
        EXPECT_EQ(f.streaming->buildList[0], WorldPos(t[reached].x * 10, 0, t[reached].z * 10)) << divider;
        if (notReached > 0) {
            f.world->CreateChunk(t[reached].x * 10, 0, t[reached].z * 10);
            f.streaming->buildList.clear();
            // The only gap left within the table is now past the limit, so further searching must
            // queue nothing.
            for (int frame = 0; frame < 40; ++frame) f.streaming->FindChunksToLoad();
            EXPECT_TRUE(f.streaming->buildList.empty()) << divider;
        }
    }
}

TEST(LoadChunks, ACycleWithoutFindsTakesTwentyFramesThenHidesTheOverlay) {
    StreamingFixture f(Vector3(5, 20, 5), 3);
    const auto& t = LoadChunks::chunkPositions();
    // Entries 0 to 64 are all that a divider of 3 can reach, so no frame finds work.
    for (int i = 0; i < 65; ++i) f.world->CreateChunk(t[i].x * 10, 0, t[i].z * 10);
    // A deletion pass would take up one of the frames and spoil the count of twenty.
    f.streaming->timer = -1000;
    for (int frame = 0; frame < 19; ++frame) f.streaming->OnUpdate(0);
    EXPECT_FALSE(f.streaming->doneOnce);
    EXPECT_EQ(f.hides, 19);
    f.streaming->OnUpdate(0);
    EXPECT_TRUE(f.streaming->doneOnce);
    // The next cycle starts again from the centre.
    EXPECT_EQ(f.streaming->chunkI, 0);
    EXPECT_EQ(f.hides, 20 + 1);  // the empty build list with doneOnce adds one more request
}

TEST(LoadChunks, DeletionRunsEveryEleventhFrameAndDoesNothingElse) {
    StreamingFixture f(Vector3(0, 20, 0));
    // The centre is at y = 20, so a distance including height would be about 151.3. That this
    // chunk stays shows that only x and z count.
    f.world->CreateChunk(150, 0, 0);   // corner exactly 150 away: stays
    f.world->CreateChunk(160, 0, 0);   // farther: goes
    f.world->CreateChunk(-110, 0, -110);  // 155.6 away: goes
    std::vector<int> deletionFrames;
    for (int frame = 1; frame <= 23; ++frame) {
        int hidesBefore = f.hides;
        std::size_t before = f.world->chunks.size();
        f.streaming->OnUpdate(0);
        // A searching frame asks the overlay to hide at least once, so a frame without a request
        // is a deletion frame.
        if (f.hides == hidesBefore) {
            deletionFrames.push_back(frame);
            EXPECT_LE(f.world->chunks.size(), before);  // nothing built on a deletion frame
        }
    }
    EXPECT_EQ(deletionFrames, (std::vector<int>{11, 22}));
    EXPECT_NE(f.world->chunks.Find(WorldPos(150, 0, 0)), nullptr);
    EXPECT_EQ(f.world->chunks.Find(WorldPos(160, 0, 0)), nullptr);
    EXPECT_EQ(f.world->chunks.Find(WorldPos(-110, 0, -110)), nullptr);
}

TEST(LoadChunks, ChunksStillBeingRenderedAreQueuedAgain) {
    StreamingFixture f;
    f.streaming->OnUpdate(0);
    Chunk* home = f.world->chunks.Find(WorldPos(0, 0, 0));
    ASSERT_NE(home, nullptr);
    home->rendered = false;
    // Rewinds the search so that the centre chunk is the first one examined.
    f.streaming->chunkI = 0;
    f.streaming->FindChunksToLoad();
    ASSERT_EQ(f.streaming->buildList.size(), 1u);
    EXPECT_EQ(f.streaming->buildList[0], WorldPos(0, 0, 0));
}

}  // namespace
}  // namespace ew
