// The dragon on its own: standing and turning to a player within 10 units, the rest-or-walk
// decision as the seeded generator draws it, walking in compass directions and jumping when
// stuck, floating on the sea, hanging over unbuilt ground, and when its poop lands.
#include <gtest/gtest.h>

#include <cmath>

#include "CreatureFixture.h"
#include "blocks/DecorationBlocks.h"

namespace ew {
namespace {

using test::CreatureFixture;

// The tests steer a dragon by writing its fields between frames (decision timer, isIdle,
// targetRotation, distanceToWalk, startPos), run a known number of 0.02 s frames, then read its
// position, its animator's parameters or the blocks around it. Blocks are centred on whole
// coordinates, so a floor of blocks at y 0 has its top at 0.5. Yaw 0 faces north along +z, and 90
// faces east along +x. A changed startPos is the sign that a new walk has begun. The player is
// usually kept far away, because a dragon near it stops walking and turns to it.
constexpr float kFloorTop = 0.5f;

// A dragon standing on a wide floor, the player far away unless a test brings it nearer.
struct DragonOnAFloor : CreatureFixture {
    MoxDragonController* dragon = nullptr;
    explicit DragonOnAFloor(const char* name = "dragon") : CreatureFixture(true, name) {
        Floor(-24, 24, -24, 24);
        PlayerAway();
        // The floor has to be there first: over ground that is not built a dragon hangs where it
        // is and would not settle.
        dragon = Dragon(Vector3(0, kFloorTop + 0.02f, 0));
        Frames(10);  // settles on the floor
    }
    Vector3 At() const { return dragon->transform().position(); }
    anim::Animator* Anim() const { return AnimatorOf(dragon); }
    // No rest-or-walk decision for the next half minute.
    void NoDecision() {
        // The decision falls due when the first timer reaches the second. 59 s is far beyond the
        // longest run in these tests, 600 frames or 12 s, so the state a test sets is not redrawn
        // halfway through.
        dragon->timeSinceIdleWalkSwitch = 0;
        dragon->timeBetweenIdleWalk = 59;
    }
    // Height is left out, so settling on the floor does not count as walking.
    float Horizontal(const Vector3& a, const Vector3& b) const {
        return glm::distance(Vector2(a.x, a.z), Vector2(b.x, b.z));
    }
};

TEST(Dragon, WithinTenOfThePlayerItStandsAndTurnsToItJustBeyondItWanders) {
    struct Case {
        float distance;
        bool faces;
    };
    for (Case c : {Case{9.5f, true}, Case{10.5f, false}}) {
        DragonOnAFloor f;
        f.NoDecision();
        f.dragon->isIdle = false;  // as a decision to walk leaves it
        f.dragon->idle(false);
        // South is at right angles to the player, who stands to the east, so the final heading
        // shows which of the two rules steered the dragon.
        f.dragon->targetRotation = Vector3(0, 180, 0);  // its walk would take it south
        // Longer than the dragon can go in the 2 s below, at most 16 units at 8 a second, so the
        // walk cannot end and pick another direction.
        f.dragon->distanceToWalk = 30;
        const Vector3 start = f.At();
        f.Place(Vector3(start.x + c.distance, test::PlayerFixture::StandingHeight(kFloorTop), start.z));
        f.Seconds(2);
        const Vector3 forward = f.dragon->transform().forward();
        if (c.faces) {
            EXPECT_TRUE(f.Anim()->GetBool("Stand")) << c.distance;
            EXPECT_LT(f.Horizontal(f.At(), start), 0.05f) << "it stays where it is";
            EXPECT_GT(forward.x, 0.95f) << "it has turned east, to the player";
            EXPECT_EQ(f.Anim()->GetFloat("Vertical"), 0);
        } else {
            EXPECT_FALSE(f.Anim()->GetBool("Stand")) << c.distance;
            // Even a half turn, 60 steps of 3 degrees or 1.2 s, leaves 0.8 s of straight walking.
            // At 8 a second that is 6.4 units, well over the 3 asked for.
            EXPECT_GT(f.Horizontal(f.At(), start), 3.0f) << "it walks on";
            EXPECT_LT(forward.z, -0.99f) << "south, on its own walk";
            EXPECT_EQ(f.Anim()->GetFloat("Vertical"), 8);
        }
    }
}

TEST(Dragon, TheRestOrWalkDecisionFollowsTheSeededGenerator) {
    int rests = 0, walks = 0;
    for (std::uint32_t seed = 1; seed <= 12; ++seed) {
        DragonOnAFloor f;
        // the two draws the decision makes: the next interval, then rest (0) or walk (1)
        Random::InitState(seed);
        const int interval = Random::Range(30, 60);
        const bool rest = Random::Range(0, 2) == 0;
        // Makes the decision due in the next frame.
        f.dragon->timeSinceIdleWalkSwitch = f.dragon->timeBetweenIdleWalk;
        // Seeding again rewinds the generator after the two draws above, so the dragon draws the
        // same numbers. This holds as long as nothing else draws before the decision in that
        // frame, and as long as the interval is drawn before the choice.
        Random::InitState(seed);
        f.Frames(1);
        EXPECT_EQ(f.dragon->timeBetweenIdleWalk, static_cast<float>(interval)) << seed;
        EXPECT_EQ(f.dragon->isIdle, rest) << seed;
        EXPECT_EQ(f.Anim()->GetBool("Stand"), rest) << seed;
        const Vector3 before = f.At();
        f.Seconds(2);
        if (rest) {
            ++rests;
            EXPECT_LT(f.Horizontal(f.At(), before), 0.01f) << "a resting dragon stays, seed " << seed;
        } else {
            ++walks;
        }
    }
    // Twelve seeds must give both outcomes, or one of the branches above would have gone untested.
    EXPECT_GT(rests, 0);
    EXPECT_GT(walks, 0);
}

TEST(Dragon, WalksAQuarterOfTheCompassExactlyThenChoosesANewWalk) {
    DragonOnAFloor f;
    f.NoDecision();
    f.dragon->isIdle = false;
    f.dragon->targetRotation = Vector3(0, 90, 0);
    f.dragon->distanceToWalk = 4;
    f.dragon->startPos = f.At();
    const Vector3 start = f.At();
    // turning 3 degrees a step takes at most 60 steps, then 4 units at 8 a second
    bool turned = false;
    // Ends as soon as startPos moves. From north, the quarter turn takes 30 steps and 4 units at 8
    // a second another 25, about 55 frames, so 120 leave ample room.
    for (int i = 0; i < 120 && f.dragon->startPos == start; ++i) {
        f.Frames(1);
        // 0.999 is about 2.6 degrees from east, less than one 3-degree step, so the first frame to
        // pass is the one that completes the turn. The rotation must then be exact, with no
        // remainder kept.
        if (!turned && f.dragon->transform().forward().x > 0.999f) {
            turned = true;
            EXPECT_EQ(f.dragon->transform().rotation(), math::Euler(0, 90, 0)) << "exactly on the quarter turn";
        }
    }
    EXPECT_TRUE(turned);
    EXPECT_NE(f.dragon->startPos, start) << "a new walk began where the last one ended";
    // One step covers 8 x 0.02 = 0.16 units, so the walk may overshoot its 4 units a little. The
    // sideways limit is tighter: a heading one degree off would drift 0.07 over the same distance
    // and fail.
    EXPECT_NEAR(f.At().x - start.x, 4, 0.3f);
    EXPECT_NEAR(f.At().z, start.z, 0.05f);
    const float y = f.dragon->targetRotation.y;
    EXPECT_TRUE(y == 0 || y == 90 || y == 180 || y == 270) << y;
    EXPECT_GE(f.dragon->distanceToWalk, f.dragon->minWalk);
    EXPECT_LE(f.dragon->distanceToWalk, f.dragon->maxWalk);
}

TEST(Dragon, AgainstAWallItJumpsAndAfterTheThirdJumpChoosesANewWalk) {
    DragonOnAFloor f;
    // Four blocks high and seven wide on top of the floor, with its near face at x = 2.5.
    for (int y = 1; y <= 4; ++y)
        for (int z = -3; z <= 3; ++z)
            f.Stone(3, y, z);
    f.Frames(2);
    f.NoDecision();
    f.dragon->isIdle = false;
    f.dragon->transform().SetRotation(math::Euler(0, 90, 0));
    f.dragon->targetRotation = Vector3(0, 90, 0);
    // The wall stops the dragon after about 2.5 units, so a walk of 30 cannot end by arriving, and
    // only being stuck can start a new one.
    f.dragon->distanceToWalk = 30;
    f.dragon->startPos = f.At();
    int jumpsSeen = 0;
    bool newWalk = false;
    const float floorY = f.At().y;
    bool rose = false;
    for (int i = 0; i < 600 && !newWalk; ++i) {
        const int before = f.dragon->jumps;
        const Vector3 walkFrom = f.dragon->startPos;
        f.Frames(1);
        rose = rose || f.At().y > floorY + 0.5f;
        // Rises are counted frame by frame, so the result does not depend on what the counter
        // holds once the new walk has begun.
        if (f.dragon->jumps > before)
            ++jumpsSeen;
        newWalk = f.dragon->startPos != walkFrom;
    }
    EXPECT_TRUE(rose) << "it jumps at the wall";
    EXPECT_TRUE(newWalk);
    EXPECT_EQ(jumpsSeen, 3) << "the new walk comes with the third jump";
    // The position is the middle of the body, which stops one controller radius short of the
    // wall's face. 0.05 is the allowance for contact.
    EXPECT_LT(f.At().x, 2.5f - f.dragon->controller->radius + 0.05f) << "never through the wall";
}

TEST(Dragon, FloatsAtTheSeaLevelAndWalksThereAtSevenTenthsOfItsSpeed) {
    CreatureFixture f(true, "dragon-sea");
    // The sea needs built ground beneath it: over unbuilt ground the dragon would hang at height 9
    // and not come down to the water.
    f.engine.services().Get<SeaLevel>().waterHeight = 6;
    f.Floor(-24, 24, -24, 24);  // the sea floor, far below the surface
    f.PlayerAway();
    MoxDragonController* dragon = f.Dragon(Vector3(0, 9, 0));
    dragon->timeSinceIdleWalkSwitch = 0;
    dragon->timeBetweenIdleWalk = 59;
    dragon->isIdle = false;
    f.Seconds(2);
    const float y = dragon->transform().position().y;
    EXPECT_LE(y, 6 - 0.1f);
    EXPECT_GT(y, 5.3f) << "it stops sinking at the water level";
    EXPECT_TRUE(dragon->swim());
    EXPECT_TRUE(f.AnimatorOf(dragon)->GetBool("Swim"));
    // 0.7 of the walking value 8.
    EXPECT_FLOAT_EQ(f.AnimatorOf(dragon)->GetFloat("Vertical"), 5.6f);
    f.Seconds(1);
    // A further second without a change of height tells floating from slow sinking, which the
    // range above could not.
    EXPECT_NEAR(dragon->transform().position().y, y, 0.01f);
}

TEST(Dragon, ADragonDroppedOverTheGroundShowsFallingUntilItLands) {
    CreatureFixture f(true, "dragon-falls");
    f.Floor(-8, 8, -8, 8);
    f.PlayerAway();
    MoxDragonController* dragon = f.Dragon(Vector3(0, 8, 0));
    dragon->timeSinceIdleWalkSwitch = 0;
    dragon->timeBetweenIdleWalk = 59;
    dragon->isIdle = false;
    // With the frame run by the spawn this is 0.12 s, far too short to drop the 7.5 units to the
    // floor.
    f.Frames(5);
    anim::Animator* anim = f.AnimatorOf(dragon);
    EXPECT_FALSE(anim->GetBool("Grounded")) << "in the air, whatever the state machine starts with";
    EXPECT_TRUE(anim->GetBool("Fall"));
    f.Seconds(2);
    EXPECT_NEAR(dragon->transform().position().y, kFloorTop, 0.05f);
    EXPECT_TRUE(anim->GetBool("Grounded"));
    EXPECT_FALSE(anim->GetBool("Fall"));
}

TEST(Dragon, OverGroundNotBuiltYetItHangsStill) {
    CreatureFixture f(true, "dragon-hangs");
    f.PlayerAway();
    // The floor laid for the player is around (201, 201), so there are no blocks under this point.
    MoxDragonController* dragon = f.Dragon(Vector3(-50, 30, -50));
    const Vector3 at = dragon->transform().position();
    f.Seconds(1);
    // Compared exactly: the dragon must not sink or walk at all. The animator is told it is
    // grounded although nothing is beneath it, so no falling is shown.
    EXPECT_EQ(dragon->transform().position(), at);
    EXPECT_TRUE(f.AnimatorOf(dragon)->GetBool("Grounded"));
    EXPECT_FALSE(f.AnimatorOf(dragon)->GetBool("Fall"));
}

TEST(Dragon, OffersItselfAsTheTargetEveryFrameWhileACameraSeesIt) {
    struct Case {
        float z;
        bool seen;
    };
    // The dragon is 8 units away in both cases, within the ten at which it stands still, so it
    // stays in front of the camera or behind it and only visibility differs.
    for (Case c : {Case{8, true}, Case{-8, false}}) {
        DragonOnAFloor f("dragon-seen");
        f.Place(Vector3(0, test::PlayerFixture::StandingHeight(kFloorTop), 0));
        f.Look(0, 0);  // north
        f.dragon->transform().SetPosition(Vector3(0, kFloorTop + 0.02f, c.z));
        f.Frames(2);
        // Cleared after two frames with everyone in the new places, so offers from the earlier
        // positions do not count and five frames must give exactly five.
        f.board.offers = 0;
        f.board.target = nullptr;
        f.Frames(5);
        EXPECT_EQ(f.board.offers, c.seen ? 5 : 0) << c.z;
        EXPECT_EQ(f.board.target, c.seen ? f.dragon : nullptr) << c.z;
    }
}

// Poop blocks within the floor area, and whether any floor block went.
int PoopsOn(CreatureFixture& f, bool* floorWhole) {
    int n = 0;
    *floorWhole = true;
    // Covers the whole floor, 49 by 49 columns. A poop counts in the layer at y 1, on top of the
    // floor. A missing block or a poop in the layer at y 0 means that the floor was damaged.
    // `floorWhole` is written in any case and must not be null.
    for (int x = -24; x <= 24; ++x)
        for (int z = -24; z <= 24; ++z) {
            if (dynamic_cast<BlockPoop*>(f.At(x, 1, z)))
                ++n;
            if (!f.At(x, 0, z) || dynamic_cast<BlockPoop*>(f.At(x, 0, z)))
                *floorWhole = false;
        }
    return n;
}

TEST(Dragon, APoopLandsOnTheGroundAfterWalkingTimeButNeverWhileRestingFacingThePlayerOrRidden) {
    enum class Mode { Walking, Resting, FacingThePlayer, Ridden };
    struct Case {
        Mode mode;
        int poops;
    };
    for (Case c :
         {Case{Mode::Walking, 1}, Case{Mode::Resting, 0}, Case{Mode::FacingThePlayer, 0}, Case{Mode::Ridden, 0}}) {
        DragonOnAFloor f("dragon-poop");
        f.NoDecision();
        f.dragon->isIdle = c.mode == Mode::Resting;
        // The dragon is already facing its target, so no time goes into turning and it walks from
        // the first frame.
        f.dragon->targetRotation = math::EulerAngles(f.dragon->transform().rotation());
        f.dragon->distanceToWalk = 12;
        f.dragon->startPos = f.At();
        // Equal limits fix the interval drawn after the first poop as well: the next would be due
        // at 3 s, past the 2 s run, so a walking dragon leaves exactly one.
        f.dragon->minPoopTime = f.dragon->maxPoopTime = 1.5f;
        f.dragon->currentPoopTime = 1.5f;
        f.dragon->timeSinceLastPoop = 0;
        // Five units is within the ten at which the dragon stops to face the player, although
        // isIdle is still false. This case and the ridden one show that a dragon may leave no poop
        // without being at rest.
        if (c.mode == Mode::FacingThePlayer)
            f.Place(Vector3(f.At().x + 5, test::PlayerFixture::StandingHeight(kFloorTop), f.At().z));
        if (c.mode == Mode::Ridden)
            f.dragon->MountUp(f.rig.camera->transform());
        f.Seconds(2);  // 1.5 s of walking and one more step
        bool floorWhole = false;
        EXPECT_EQ(PoopsOn(f, &floorWhole), c.poops) << static_cast<int>(c.mode);
        EXPECT_TRUE(floorWhole) << "the poop goes on the ground, not in place of it";
    }
}

}  // namespace
}  // namespace ew
