#include <gtest/gtest.h>

#include "ShapedFixture.h"

namespace ew {
namespace {

using test::Near;
using test::ShapedWorld;

BlockFence* FenceAt(ShapedWorld& f, int x, int y, int z) {
    return dynamic_cast<BlockFence*>(f.world->GetBlock(x, y, z).get());
}

std::size_t NoWalkOrTransparentVerts(MoxVoxel::Chunk* c) {
    return c->transparentFilter ? c->transparentFilter->mesh->vertices.size() : 0;
}

TEST(FenceBlocks, JoinTheNearestPostOnTheSameLevelBelowFiveCells) {
    struct Case {
        const char* what;
        int dx, dy, dz;
        bool joined;
    };
    const Case cases[] = {
        {"four apart", 4, 0, 0, true},  {"five apart", 5, 0, 0, false}, {"diagonal 3,3", 3, 0, 3, true},
        {"adjacent but higher", 1, 1, 0, false}, {"across a chunk border", 4, 0, 0, true},
    };
    for (const auto& c : cases) {
        ShapedWorld f;
        f.Make(0, 0);
        f.Make(10, 0);
        const int x0 = std::string(c.what) == "across a chunk border" ? 7 : 2;
        f.Place(x0, 5, 2, NewBlock<BlockFence>());
        f.Rebuild();
        f.Place(x0 + c.dx, 5 + c.dy, 2 + c.dz, NewBlock<BlockFence>());
        f.Rebuild();
        BlockFence* first = FenceAt(f, x0, 5, 2);
        BlockFence* second = FenceAt(f, x0 + c.dx, 5 + c.dy, 2 + c.dz);
        ASSERT_TRUE(first && second) << c.what;
        EXPECT_EQ(first->targetFence, nullptr) << c.what;  // the one meshed second owns the panel
        EXPECT_EQ(second->targetFence.get(), c.joined ? first : nullptr) << c.what;
        EXPECT_EQ(second->pos, WorldPos(x0 + c.dx, 5 + c.dy, 2 + c.dz)) << c.what;
    }
}

TEST(FenceBlocks, PostAndPanelGeometry) {
    ShapedWorld f;
    auto* c = f.Make(0, 0);
    f.Place(2, 5, 2, NewBlock<BlockFence>());
    f.Rebuild();
    EXPECT_EQ(NoWalkOrTransparentVerts(c), 24u);  // a lone post: six faces
    f.Place(4, 5, 2, NewBlock<BlockFence>());
    f.Rebuild();
    EXPECT_EQ(NoWalkOrTransparentVerts(c), 24u + 32u);  // the second post and its two-sided panel
    MeshData m;
    c->Cell(4, 5, 2)->BlockData(c, 4, 5, 2, m);
    ASSERT_EQ(m.vertices.size(), 32u);
    // panel from the target's centre line to 0.05 west and 0.1 south of this post, 0.4 each way
    EXPECT_TRUE(Near(m.vertices[20], {2, 4.6f, 2}));
    EXPECT_TRUE(Near(m.vertices[21], {2, 5.4f, 2}));
    EXPECT_TRUE(Near(m.vertices[22], {3.95f, 5.4f, 1.9f}));
    EXPECT_EQ(m.vertices[24], m.vertices[23]);  // the back side runs the other way
    EXPECT_TRUE(Near(m.vertices[28], {3.9f, 4.5f, 2.1f}));  // then the post's west face
    EXPECT_EQ(m.uv[20], c->Cell(4, 5, 2)->FaceUVs(Block::Direction::west)[0]);
    EXPECT_EQ(m.uv[28], c->Cell(4, 5, 2)->FaceUVs(Block::Direction::up)[0]);
    EXPECT_EQ(m.colliderVertices.size(), 32u);  // the panel collides
}

TEST(FenceBlocks, ThreeInARowJoinAndRejoinWhenTheMiddleGoes) {
    ShapedWorld f;
    auto* chunk = f.Make(0, 0);
    for (int x : {0, 1, 2}) f.Place(x, 5, 4, NewBlock<BlockFence>());
    BlockFence* a = FenceAt(f, 0, 5, 4);
    BlockFence* b = FenceAt(f, 1, 5, 4);
    BlockFence* c = FenceAt(f, 2, 5, 4);
    auto mesh = [&](BlockFence* fence, int x) {
        MeshData m;
        fence->BlockData(chunk, x, 5, 4, m);
        return m.vertices.size();
    };
    // each meshed once, in order
    EXPECT_EQ(mesh(a, 0), 24u);
    EXPECT_EQ(mesh(b, 1), 32u);
    EXPECT_EQ(mesh(c, 2), 32u);
    EXPECT_EQ(a->targetFence, nullptr);
    EXPECT_EQ(b->targetFence.get(), a);
    EXPECT_EQ(c->targetFence.get(), b);  // distance 1 beats distance 2
    ASSERT_EQ(BlockFence::fenceList().size(), 3u);

    f.Remove(1, 5, 4);
    EXPECT_EQ(c->targetFence, nullptr);  // the link to the removed post is cleared at once
    EXPECT_EQ(BlockFence::fenceList().size(), 2u);
    EXPECT_EQ(mesh(c, 2), 32u);
    EXPECT_EQ(c->targetFence.get(), a);  // its next meshing joins the first, two cells away
}

TEST(FenceBlocks, APostWithoutATargetSearchesAgainOnEveryRebuild) {
    // Through whole-chunk rebuilds the first post keeps searching while it has no target: the
    // rebuild the third post's link asks for lets the first join the third (the third already
    // points elsewhere, so the rule against joining both ways does not stop it).
    ShapedWorld f;
    f.Make(0, 0);
    for (int x : {0, 1, 2}) {
        f.Place(x, 5, 4, NewBlock<BlockFence>());
        f.Rebuild();
    }
    BlockFence* a = FenceAt(f, 0, 5, 4);
    BlockFence* b = FenceAt(f, 1, 5, 4);
    BlockFence* c = FenceAt(f, 2, 5, 4);
    EXPECT_EQ(b->targetFence.get(), a);
    EXPECT_EQ(c->targetFence.get(), b);
    EXPECT_EQ(a->targetFence.get(), c);
    f.Remove(1, 5, 4);
    f.Rebuild();
    EXPECT_EQ(a->targetFence.get(), c);  // one panel still joins the two that are left
    EXPECT_EQ(c->targetFence, nullptr);
}

TEST(FenceBlocks, ATieKeepsThePostFirstInTheList) {
    ShapedWorld f;
    f.Make(0, 0);
    f.Place(5, 5, 2, NewBlock<BlockFence>());  // meshed first
    f.Place(5, 5, 6, NewBlock<BlockFence>());
    f.Rebuild();
    ASSERT_EQ(BlockFence::fenceList().size(), 2u);
    // the list holds them in meshing order: x outer, z inner, so (5, 5, 2) first
    EXPECT_EQ(BlockFence::fenceList()[0].get(), FenceAt(f, 5, 5, 2));
    f.Place(5, 5, 4, NewBlock<BlockFence>());
    f.Rebuild();
    EXPECT_EQ(FenceAt(f, 5, 5, 4)->targetFence.get(), FenceAt(f, 5, 5, 2));
}

TEST(FenceBlocks, APostReadBackAfterItsChunkUnloadedTakesOverTheLinksToIt) {
    ShapedWorld f;
    f.Make(0, 0);
    f.Make(10, 0);
    f.Place(11, 5, 2, NewBlock<BlockFence>());
    f.Rebuild();
    f.Place(8, 5, 2, NewBlock<BlockFence>());
    f.Rebuild();
    BlockFence* near = FenceAt(f, 8, 5, 2);
    ASSERT_EQ(near->targetFence->pos, WorldPos(11, 5, 2));
    f.world->DestroyChunk(10, 0, 0);
    EXPECT_EQ(BlockFence::fenceList().size(), 2u);  // an unloaded post can still be a target

    // the chunk comes back with a new object for the stored post
    f.Make(10, 0);
    f.world->chunks.Find(WorldPos(10, 0, 0))->Cell(1, 5, 2) = NewBlock<BlockFence>();
    f.world->chunks.Find(WorldPos(10, 0, 0))->RaiseHeight(1, 5, 2);
    f.world->chunks.Find(WorldPos(10, 0, 0))->updateFromUser = true;
    f.Rebuild();
    BlockFence* back = FenceAt(f, 11, 5, 2);
    EXPECT_EQ(near->targetFence.get(), back);
    EXPECT_EQ(BlockFence::fenceList().size(), 2u);  // the old object left the list
    f.Remove(11, 5, 2);
    EXPECT_EQ(near->targetFence, nullptr);  // so removing the post clears the panel
}

// A row of posts, each joined to the one before, is a chain as long as the row: freeing it
// must not take one nested destructor per post.
TEST(FenceBlocks, ALongChainOfLinksIsFreedWithoutRecursion) {
    constexpr int kPosts = 300000;
    std::weak_ptr<BlockFence> last;
    {
        auto head = NewBlock<BlockFence>();
        BlockFence* tail = head.get();
        for (int i = 1; i < kPosts; ++i) {
            tail->targetFence = NewBlock<BlockFence>();
            tail = tail->targetFence.get();
        }
        last = tail->weak_from_this();
        // a fire around the first post holds the chain too
        auto fire = NewBlock<BlockFire>();
        fire->overrideBlock = std::move(head);
    }
    EXPECT_TRUE(last.expired());
}

// Three posts meshed one by one end up joined round (see the test above); such a cycle must
// still be freed once the game lets go of it: when its chunk comes back with new posts in their
// place (the old ones leave the list), and when the game ends.
TEST(FenceBlocks, PostsJoinedRoundAreFreedOnceNothingHoldsThem) {
    std::vector<std::weak_ptr<BlockFence>> before, after;
    auto joinRound = [](ShapedWorld& f, std::vector<std::weak_ptr<BlockFence>>& posts) {
        for (int x : {0, 1, 2}) posts.push_back(FenceAt(f, x, 5, 4)->weak_from_this());
        ASSERT_EQ(FenceAt(f, 0, 5, 4)->targetFence.get(), FenceAt(f, 2, 5, 4));  // a -> c -> b -> a
        ASSERT_EQ(FenceAt(f, 2, 5, 4)->targetFence.get(), FenceAt(f, 1, 5, 4));
        ASSERT_EQ(FenceAt(f, 1, 5, 4)->targetFence.get(), FenceAt(f, 0, 5, 4));
    };
    {
        ShapedWorld f;
        f.Make(0, 0);
        for (int x : {0, 1, 2}) {
            f.Place(x, 5, 4, NewBlock<BlockFence>());
            f.Rebuild();
        }
        joinRound(f, before);

        // the chunk unloads (its posts stay in the list) and comes back with new posts
        f.world->DestroyChunk(0, 0, 0);
        f.Make(0, 0);
        auto* c = f.world->chunks.Find(WorldPos(0, 0, 0));
        for (int x : {0, 1, 2}) {
            c->Cell(x, 5, 4) = NewBlock<BlockFence>();
            c->RaiseHeight(x, 5, 4);
        }
        c->updateFromUser = true;
        f.Rebuild();
        for (const auto& p : before) EXPECT_TRUE(p.expired()) << "an old post outlived its replacement";
        joinRound(f, after);
    }
    for (const auto& p : after) EXPECT_TRUE(p.expired()) << "a post outlived the game";
}

}  // namespace
}  // namespace ew
