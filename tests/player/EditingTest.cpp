// Removing and placing blocks where the view ray meets the world, and the highlight cube.
#include <gtest/gtest.h>

#include "PlayerFixture.h"
#include "blocks/WaterBlocks.h"
#include "player/BlockTargeting.h"
#include "world/WaterLevel.h"

namespace ew {
namespace {

using test::PlayerFixture;

class Flame : public Block {
public:
    Flame() { isFire = true; }
};

// Standing on a stone floor at height 0, looking a little down toward +z.
struct EditFixture : PlayerFixture {
    EditFixture() {
        Floor(-4, 4, -4, 6);
        Frames(1);
        Place(Vector3(0, StandingHeight(0.5f), 0));
        Look(0, 0);
        Frames(3);
    }
    void Press(const char* button) {
        Input::PressButton(button);
        Frames(1);
        Input::ReleaseButton(button);
        Frames(1);
    }
};

TEST(BlockEditing, DiggingRemovesAtHeightOneLeavesWaterAtTheSeaLevelAndNeverTouchesHeightZero) {
    struct Case {
        int y;
        const char* leaves;  // class left in the cell; nullptr: the block stays
    };
    for (Case c : {Case{1, "BlockAir"}, Case{0, nullptr}, Case{3, "BlockWater"}}) {
        EditFixture f;
        f.engine.services().Get<SeaLevel>().waterHeight = 3;  // the sea level within reach
        f.Stone(0, c.y, 3);
        f.Frames(2);
        // aim at the middle of the block's south face, or at the top of the floor block
        Vector3 eye = f.rig.camera->transform().position();
        Vector3 target = c.y == 0 ? Vector3(0, 0.5f, 3) : Vector3(0, static_cast<float>(c.y), 2.5f);
        Vector3 d = glm::normalize(target - eye);
        f.Look(0, -std::asin(d.y) * kRad2Deg);
        Block* before = f.At(0, c.y, 3);
        f.Press("Dig");
        Block* after = f.At(0, c.y, 3);
        if (!c.leaves) {
            EXPECT_EQ(after, before) << "height 0 is not editable";
        } else {
            ASSERT_NE(after, nullptr);
            EXPECT_STREQ(after->ClassName(), c.leaves) << "at height " << c.y;
        }
        // every press asks for the control advert and plays the dig animation, hit or not
        EXPECT_EQ(f.host->CountCalls("ControlAD"), 1);
    }
}

// Looking straight down through one's own body: refused on the ground, allowed in the air
// unless the new cell's centre is within 0.8 of the body.
TEST(BlockEditing, PlacingThroughOwnBodyOnlyInTheAirAndNeverWithinPointEightOfIt) {
    struct Case {
        float height;  // of the body above the floor cell (0, 0, 0)
        bool fly;      // hovering, so not grounded
        bool placed;
    };
    const Case cases[] = {
        {PlayerFixture::StandingHeight(0.5f), false, false},  // grounded
        {1.70f, true, false},                                 // cell (0, 1, 0) is 0.70 away
        {1.85f, true, true},                                  // 0.85 away
    };
    for (const Case& c : cases) {
        EditFixture f;
        BlockObj entry;
        entry.type = BlockObj::BlockType::Sand;
        f.player().SetEquippedBlock(&entry);
        f.body().fly = c.fly;
        f.Place(Vector3(0, c.height, 0));
        f.Look(0, 90);
        f.Frames(2);
        EXPECT_EQ(f.body().controller->isGrounded(), !c.fly);
        f.Press("Place");
        Block* b = f.At(0, 1, 0);
        if (c.placed) {
            ASSERT_NE(b, nullptr) << "at " << c.height;
            EXPECT_STREQ(b->ClassName(), "BlockSand");
        } else {
            EXPECT_EQ(b, nullptr) << "at " << c.height;
        }
    }
}

// Standing and looking down at the ground in front: the camera sits just above the capsule, so
// from about 30 degrees down the view ray grazes the body before it meets the ground. That is no
// ray through the body: the block goes on the ground in front at every angle where the new cell
// is not where the player stands.
TEST(BlockEditing, PlacingOnTheGroundInFrontWorksAtEveryAngleDownWhileStanding) {
    for (float pitch : {20.0f, 30.0f, 40.0f, 50.0f, 60.0f, 68.0f}) {
        EditFixture f;
        BlockObj entry;
        entry.type = BlockObj::BlockType::Sand;
        f.player().SetEquippedBlock(&entry);
        f.Look(0, pitch);
        f.Frames(2);
        ASSERT_TRUE(f.body().controller->isGrounded());
        // where the ray meets the floor's top (y 0.5); the new cell is the one above that
        const Vector3 eye = f.rig.camera->transform().position();
        const float reach = (eye.y - 0.5f) / std::tan(pitch * kDeg2Rad);
        const int z = static_cast<int>(std::lround(eye.z + reach));
        ASSERT_GE(z, 1) << "a case where the new cell is in front, not underfoot";
        if (reach / std::cos(pitch * kDeg2Rad) > 8) continue;  // beyond the reach
        f.Press("Place");
        Block* b = f.At(0, 1, z);
        ASSERT_NE(b, nullptr) << "looking " << pitch << " degrees down: nothing at (0, 1, " << z << ")";
        EXPECT_STREQ(b->ClassName(), "BlockSand") << pitch;
        EXPECT_EQ(f.At(0, 1, 0), nullptr) << "never where the player stands";
    }
}

TEST(BlockEditing, PlacingAgainstAFaceUsesTheCellInFrontWithAFreshBlockEachTime) {
    EditFixture f;
    BlockObj entry;
    entry.type = BlockObj::BlockType::Glass;
    f.player().SetEquippedBlock(&entry);
    f.Stone(0, 2, 3);  // at eye height
    f.Frames(2);
    f.Look(0, 0);
    f.Frames(1);
    f.Press("Place");  // against the south face (z = 2.5): the new cell is (0, 2, 2)
    Block* first = f.At(0, 2, 2);
    ASSERT_NE(first, nullptr);
    EXPECT_STREQ(first->ClassName(), "BlockGlass");
    EXPECT_EQ(f.host->CountCalls("ControlAD"), 1);
    f.Frames(2);
    f.Press("Place");  // against the new block's face (z = 1.5): the cell (0, 2, 1), 1.1 away
    Block* second = f.At(0, 2, 1);
    ASSERT_NE(second, nullptr);
    EXPECT_NE(second, first);
}

// Hit points off the face by a rounding error still name the cell in front and the cell hit.
TEST(BlockEditing, FaceHitsWithinToleranceSnapOntoTheFaceAlongTheNormalOnly) {
    struct Case {
        Vector3 point, normal;
        WorldPos hitCell, adjacentCell;
    };
    const Case cases[] = {
        {{0.2f, 1.0f, 2.5000004f}, {0, 0, -1}, {0, 1, 3}, {0, 1, 2}},
        {{0.2f, 1.0f, 2.4999996f}, {0, 0, -1}, {0, 1, 3}, {0, 1, 2}},
        {{-3.4999998f, 2.1f, 0.3f}, {1, 0, 0}, {-4, 2, 0}, {-3, 2, 0}},
        {{0.1f, 0.50002f, -0.1f}, {0, 1, 0}, {0, 0, 0}, {0, 1, 0}},
        // an edge point is left on its side: only the normal's axis moves
        {{2.4999996f, 1.5004f, 0.1f}, {1, 0, 0}, {2, 2, 0}, {3, 2, 0}},
    };
    for (const Case& c : cases) {
        RaycastHit hit;
        hit.point = c.point;
        hit.normal = c.normal;
        RayHit cell = ToBlockHit(hit);
        EXPECT_EQ(Terrain::GetBlockPos(cell, false), c.hitCell) << c.point.x << "," << c.point.y << "," << c.point.z;
        EXPECT_EQ(Terrain::GetBlockPos(cell, true), c.adjacentCell)
            << c.point.x << "," << c.point.y << "," << c.point.z;
    }
}

// The cube follows solid blocks on every tenth frame and looks through air, water and fire.
TEST(BlockHighlight, MarksTheBlockLookedAtAndIgnoresAirWaterAndFire) {
    EditFixture f;
    f.Stone(0, 2, 3);
    f.Frames(2);
    f.Look(0, 0);
    f.Frames(10);
    GameObject* cube = f.rig.highlight->highlight.Get();
    ASSERT_NE(cube, nullptr);
    EXPECT_TRUE(cube->activeSelf());
    EXPECT_EQ(cube->transform().position(), Vector3(0, 2, 3));

    // the collider still has the stone's faces; the cell now holds something to look through
    MoxVoxel::Chunk* chunk = f.world->GetChunk(0, 2, 3);
    for (BlockRef seeThrough :
         {BlockRef(NewBlock<BlockWater>()), BlockRef(NewBlock<Flame>()), BlockRef(NewBlock<BlockAir>())}) {
        chunk->Cell(0, 2, 3) = seeThrough;
        f.Frames(10);
        EXPECT_TRUE(cube->activeSelf()) << seeThrough->ClassName();
        EXPECT_EQ(cube->transform().position(), Vector3(0, 2, 3)) << seeThrough->ClassName();
        EXPECT_EQ(f.rig.highlight->lastBlock.get() == seeThrough.get(), false);
    }
    // a new solid block in the same cell is a new object: the cube takes it
    BlockRef stone = NewBlock<BlockSnow>();
    chunk->Cell(0, 2, 3) = stone;
    f.Frames(10);
    EXPECT_EQ(f.rig.highlight->lastBlock, stone);
}

}  // namespace
}  // namespace ew
