/*
 * Takes burning blocks through their life: lighting, spreading, burning away, removal and chunk
 * unload. A fire takes a block's place in its cell and keeps that block inside as overrideBlock,
 * which decides how the fire looks and collides. After a rebuild has given a fire its scene object
 * and position, the tests advance time by calling the static OnUpdate, which walks one list shared
 * by all fires. Whether a neighbour catches is left to chance, so tests that depend on the odds
 * set the random seed first.
 */
#include <gtest/gtest.h>

#include "ShapedFixture.h"
#include "blocks/CubeBlocks.h"
#include "blocks/DoorBlocks.h"
#include "blocks/WaterBlocks.h"
#include "engine/core/Random.h"

namespace ew {
namespace {

using test::ChildNamed;
using test::ShapedWorld;

// A neighbour that counts how often fire asks whether it burns (once per spread attempt) and
// never catches.
class Tinder : public Block {
public:
    int asked = 0;
    bool IsFlammable() override {
        ++asked;
        return false;
    }
};

class CountingLeaves : public BlockLeaves {
public:
    int destroyed = 0;
    void OnDestroy() override { ++destroyed; }
};

// Wraps whatever the cell holds now, so the block that is to burn must be placed first. The fire
// is returned so that a test can still read it after it has left its cell.
std::shared_ptr<BlockFire> Light(ShapedWorld& f, int x, int y, int z) {
    BlockRef b = f.world->GetBlock(x, y, z);
    auto fire = BlockFire::Make(b);
    f.Place(x, y, z, fire);
    return fire;
}

TEST(FireBlocks, SpreadsEachSecondAndBurnsAwayInTheTwelfthQuarterSecondFrame) {
    struct Case {
        int y;
        bool water;
    };
    // Heights 10 and 11 pin the border between the two outcomes: the cases at 10 and 3 leave water
    // behind, those at 11 and 12 leave air.
    for (const Case c : {Case{12, false}, Case{11, false}, Case{10, true}, Case{3, true}}) {
        ShapedWorld f({"Objects/Fire"});
        auto* chunk = f.Make(0, 0);
        auto leaves = NewBlock<CountingLeaves>();
        f.Place(5, c.y, 5, leaves);
        auto tinder = NewBlock<Tinder>();
        f.Place(6, c.y, 5, tinder);
        auto fire = Light(f, 5, c.y, 5);
        EXPECT_EQ(chunk->Cell(5, c.y, 5), fire);
        EXPECT_EQ(leaves->destroyed, 0);  // the burning block lives on inside the fire
        f.Rebuild();
        ASSERT_NE(ChildNamed(chunk->gameObject(), "FIRE"), nullptr);
        EXPECT_EQ(fire->worldPos, WorldPos(5, c.y, 5));

        std::vector<int> attempts;
        int goneInFrame = 0;
        for (int frame = 1; frame <= 14; ++frame) {
            BlockFire::OnUpdate(0.25f);
            f.engine.Frame(0.25f);
            attempts.push_back(tinder->asked);
            if (!goneInFrame && BlockFire::FireList().empty()) goneInFrame = frame;
        }
        // At 0.25 s a frame the spread timer reaches 1 s in frames 4, 8 and 12, where the count
        // rises. The burn time reaches 3 s in frame 12 too, so the third attempt is the last. 0.25
        // is exact in binary, so the sums meet 1 and 3 without rounding.
        const std::vector<int> want = {0, 0, 0, 1, 1, 1, 1, 2, 2, 2, 2, 3, 3, 3};
        EXPECT_EQ(attempts, want) << c.y;
        EXPECT_EQ(goneInFrame, 12) << c.y;
        Block* left = chunk->Cell(5, c.y, 5).get();
        EXPECT_EQ(dynamic_cast<BlockWater*>(left) != nullptr, c.water) << c.y;
        EXPECT_EQ(dynamic_cast<BlockAir*>(left) != nullptr, !c.water) << c.y;
        EXPECT_EQ(leaves->destroyed, 1);
        EXPECT_EQ(ChildNamed(chunk->gameObject(), "FIRE"), nullptr);
        EXPECT_EQ(fire->overrideBlock, nullptr);
    }
}

TEST(FireBlocks, ABurningBlockLooksAndRoutesLikeTheBlockItWraps) {
    ShapedWorld f({"Objects/Fire", "Objects/Ladder"});
    auto* chunk = f.Make(0, 0);
    f.Place(2, 3, 2, NewBlock<BlockLeaves>());
    f.Place(4, 3, 2, NewBlock<BlockFence>());
    f.Place(6, 3, 2, NewBlock<BlockLadder>());
    f.Rebuild();
    // The three counts are taken before lighting. A fire that answered the routing questions for
    // itself would move vertices from one mesh to another and change them.
    const std::size_t opaque = chunk->filter->mesh->vertices.size();
    const std::size_t transparent = chunk->transparentFilter->mesh->vertices.size();
    const std::size_t noWalk = chunk->transparentNoWalkFilter->mesh->vertices.size();
    for (int x : {2, 4, 6}) Light(f, x, 3, 2);
    f.Rebuild();
    EXPECT_EQ(chunk->filter->mesh->vertices.size(), opaque);
    EXPECT_EQ(chunk->transparentFilter->mesh->vertices.size(), transparent);
    EXPECT_EQ(chunk->transparentNoWalkFilter->mesh->vertices.size(), noWalk);
    EXPECT_TRUE(chunk->Cell(2, 3, 2)->ShouldCollide());
    // This answer is the fire's own and not the wrapped block's: leaves can burn, but burning
    // leaves say no, so a spreading fire does not wrap them a second time.
    EXPECT_FALSE(chunk->Cell(2, 3, 2)->IsFlammable());
    EXPECT_EQ(BlockFire::FireList().size(), 3u);
    // digging the burning ladder removes the fire, its object and the ladder's object
    f.Remove(6, 3, 2);
    f.EndFrame();
    EXPECT_EQ(BlockFire::FireList().size(), 2u);
    EXPECT_EQ(ChildNamed(chunk->gameObject(), "LADDER"), nullptr);
    int fires = 0;
    for (Transform* t : chunk->transform().children()) fires += t->gameObject()->name == "FIRE";
    EXPECT_EQ(fires, 2);
}

TEST(FireBlocks, NeverReignitesAFireNorTheBottomLayer) {
    ShapedWorld f({"Objects/Fire"});
    auto* chunk = f.Make(0, 0);
    for (int x : {3, 4, 5}) f.Place(x, 5, 3, NewBlock<BlockLeaves>());
    chunk->Cell(4, 0, 7) = NewBlock<BlockLeaves>();  // the bottom layer, under (4, 1, 7)
    f.Place(4, 1, 7, NewBlock<BlockLeaves>());
    for (int x : {3, 4, 5}) Light(f, x, 5, 3);
    auto low = Light(f, 4, 1, 7);
    f.Rebuild();
    Random::InitState(7);
    // A flammable neighbour catches about 31 times in 100, so 300 rounds would almost surely light
    // one that is allowed to burn. The leaves at y = 0 are spared by rule, not by luck.
    for (int i = 0; i < 300; ++i) {
        for (int x : {3, 4, 5}) TerrainFire::IgniteNeighbours(WorldPos(x, 5, 3), chunk);
        TerrainFire::IgniteNeighbours(WorldPos(4, 1, 7), chunk);
    }
    EXPECT_EQ(BlockFire::FireList().size(), 4u);
    for (int x : {3, 4, 5}) {
        auto* fire = dynamic_cast<BlockFire*>(chunk->Cell(x, 5, 3).get());
        ASSERT_NE(fire, nullptr);
        EXPECT_NE(dynamic_cast<BlockLeaves*>(fire->overrideBlock.get()), nullptr);
    }
    EXPECT_NE(dynamic_cast<BlockLeaves*>(chunk->Cell(4, 0, 7).get()), nullptr);
    EXPECT_FALSE(BlockDoor().IsFlammable());  // doors cannot be set alight at all
    (void)low;
}

TEST(FireBlocks, SpreadsAboutThirtyOneInAHundredAndAcrossChunkBorders) {
    ShapedWorld f({"Objects/Fire"});
    auto* home = f.Make(0, 0);
    f.Make(10, 0);
    Random::InitState(11);
    int caught = 0;
    const int tries = 400;
    for (int i = 0; i < tries; ++i) {
        f.Place(10, 5, 5, NewBlock<BlockLeaves>());  // in the next chunk, east of (9, 5, 5)
        TerrainFire::IgniteNeighbours(WorldPos(9, 5, 5), home);
        if (auto* fire = dynamic_cast<BlockFire*>(f.world->GetBlock(10, 5, 5).get())) {
            ++caught;
            f.Remove(10, 5, 5);
            (void)fire;
        }
    }
    // The bounds come to 88 and 160 of 400 tries, around an expected 124: wide enough for chance,
    // narrow enough to notice changed odds.
    EXPECT_GT(caught, tries * 22 / 100);
    EXPECT_LT(caught, tries * 40 / 100);
    EXPECT_TRUE(BlockFire::FireList().empty());  // removing each burning block took it off the list
    TerrainFire::IgniteNeighbours(WorldPos(9, 5, 5), nullptr);  // without a chunk: nothing
}

TEST(FireBlocks, TheListIsWalkedWhileItChanges) {
    ShapedWorld f({"Objects/Fire"});
    auto* chunk = f.Make(0, 0);
    // the first fire is about to burn away; the second must still be advanced in the same pass
    f.Place(2, 20, 2, NewBlock<BlockLeaves>());
    f.Place(6, 20, 6, NewBlock<BlockLeaves>());
    auto first = Light(f, 2, 20, 2);
    auto second = Light(f, 6, 20, 6);
    f.Rebuild();
    // 2.9 + 0.25 passes the 3 s burn time, so the first fire leaves the list in the middle of the
    // walk. The second then moves to index 0, and a walk that simply stepped on would skip it and
    // leave its count at 0.
    first->destroyCount = 2.9f;
    BlockFire::OnUpdate(0.25f);
    ASSERT_EQ(BlockFire::FireList().size(), 1u);
    EXPECT_EQ(BlockFire::FireList()[0], second);
    EXPECT_FLOAT_EQ(second->destroyCount, 0.25f);

    // fires lit by spreading during a pass are advanced in that pass too
    for (int x = 1; x < 9; ++x)
        for (int z = 1; z < 9; ++z)
            if (!chunk->Cell(x, 20, z)) f.Place(x, 20, z, NewBlock<BlockLeaves>());
    Random::InitState(3);
    // 0.9 + 0.25 passes 1 s, so the second fire spreads in this pass, while its own burn time only
    // reaches 0.5 and keeps it in the list.
    second->igniteCount = 0.9f;
    const std::size_t before = BlockFire::FireList().size();
    BlockFire::OnUpdate(0.25f);
    ASSERT_GT(BlockFire::FireList().size(), before);
    for (std::size_t i = before; i < BlockFire::FireList().size(); ++i) {
        EXPECT_FLOAT_EQ(BlockFire::FireList()[i]->destroyCount, 0.25f);
    }
}

TEST(FireBlocks, AFireWhoseChunkUnloadedLeavesTheListWithoutTouchingTheWorld) {
    ShapedWorld f({"Objects/Fire"});
    f.Make(0, 0);
    f.Place(2, 20, 2, NewBlock<BlockLeaves>());
    auto fire = Light(f, 2, 20, 2);
    f.Rebuild();
    f.world->DestroyChunk(0, 0, 0);
    auto* again = f.Make(0, 0);
    again->Cell(2, 20, 2) = NewBlock<BlockSand>();  // what the reloaded chunk holds there now
    // Twelve steps of 0.25 s add up to the 3 s after which a fire burns away. The old fire must
    // see that the cell is no longer its own, or its remains would replace the sand.
    for (int frame = 0; frame < 12; ++frame) BlockFire::OnUpdate(0.25f);
    EXPECT_TRUE(BlockFire::FireList().empty());
    EXPECT_NE(dynamic_cast<BlockSand*>(again->Cell(2, 20, 2).get()), nullptr);
}

// The water test runs over every cell while a chunk loads; a fire that leads back to itself
// (which no save may bring, and the game never makes) must still give an answer.
TEST(FireBlocks, TheWaterTestEndsOnFiresThatLeadBackToThemselves) {
    auto self = NewBlock<BlockFire>();
    self->overrideBlock = self;
    auto a = NewBlock<BlockFire>(), b = NewBlock<BlockFire>();
    a->overrideBlock = b;
    b->overrideBlock = a;
    auto inWater = NewBlock<BlockFire>(), outer = NewBlock<BlockFire>();
    inWater->overrideBlock = NewBlock<BlockWater>();
    outer->overrideBlock = inWater;
    EXPECT_FALSE(self->IsWater());
    EXPECT_FALSE(a->IsWater());
    EXPECT_TRUE(outer->IsWater()) << "a fire answers for the block inside, however deep";
    // The links are counted references, so a loop of them would keep its fires alive for ever. One
    // link of each loop is cut; clearing a's is enough to free both a and b.
    self->overrideBlock.reset();
    a->overrideBlock.reset();
}

}  // namespace
}  // namespace ew
