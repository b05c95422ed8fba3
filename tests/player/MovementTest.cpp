// The player's body: spawning over unbuilt ground, stick speeds by mode, the automatic jump
// onto a one-block step, and the water level.
#include <gtest/gtest.h>

#include "PlayerFixture.h"
#include "world/WaterLevel.h"

namespace ew {
namespace {

using test::PlayerFixture;

TEST(PlayerMovement, ANewWorldHangsAtTheStartUntilGroundIsBuiltBelow) {
    PlayerFixture f;
    f.Seconds(1);
    EXPECT_EQ(f.Position(), Vector3(0, 100, 10));  // the stored position of a new world
    EXPECT_FALSE(f.body().controller->isGrounded());

    f.Floor(-2, 2, 8, 12, 4);  // ground whose top is at 4.5
    f.Seconds(4);
    EXPECT_TRUE(f.body().controller->isGrounded());
    EXPECT_NEAR(f.Position().y, PlayerFixture::StandingHeight(4.5f), 0.03f);
    EXPECT_NEAR(f.Position().x, 0, 1e-3f);
    EXPECT_NEAR(f.Position().z, 10, 1e-3f);
}

// Over ground, on foot any deflection walks at full speed; in flight the deflection scales it.
TEST(PlayerMovement, HalfStickWalksAtFullSpeedAndFliesAtHalf) {
    struct Case {
        bool fly;
        float expectedSpeed;
    };
    for (Case c : {Case{false, 5.0f}, Case{true, 2.5f}}) {
        PlayerFixture f;
        f.Floor(-5, 25, -5, 5);
        f.Frames(1);
        f.Place(Vector3(0, PlayerFixture::StandingHeight(0.5f) + (c.fly ? 2 : 0), 0));
        f.Look(90, 0);  // east, along +x
        f.body().fly = c.fly;
        Input::SetAxis("Vertical", 0.5f);
        f.Frames(10);  // get going
        float x0 = f.Position().x;
        f.Seconds(1);
        EXPECT_NEAR(f.Position().x - x0, c.expectedSpeed, 0.05f) << (c.fly ? "flying" : "walking");
        EXPECT_NEAR(f.Position().z, 0, 1e-3f);
    }
}

TEST(PlayerMovement, HoldingJumpWhileFlyingClimbsThreeUnitsASecond) {
    PlayerFixture f;
    f.Floor(-3, 3, -3, 3);
    f.Frames(1);
    f.Place(Vector3(0, 5, 0));
    f.body().fly = true;
    Input::PressButton("Jump");
    f.Frames(2);
    float y0 = f.Position().y;
    f.Seconds(1);
    EXPECT_NEAR(f.Position().y - y0, 3.0f, 0.05f);
}

// A one-block step ahead with room above is climbed by a jump; a ceiling block two above the
// step stops the jump.
TEST(PlayerMovement, AutoJumpsOntoAOneBlockStepButNotUnderALowCeiling) {
    for (bool ceiling : {false, true}) {
        PlayerFixture f;
        f.Floor(-3, 3, -3, 8);
        for (int x = -3; x <= 3; ++x) {
            for (int z = 2; z <= 8; ++z)
                f.Stone(x, 1, z);  // a step up whose face is at z = 1.5
            if (ceiling)
                f.Stone(x, 3, 2);
        }
        f.Frames(1);
        f.Place(Vector3(0, PlayerFixture::StandingHeight(0.5f), 0.5f));
        f.Look(0, 0);  // north, +z
        f.Frames(5);
        Input::SetAxis("Vertical", 1);
        f.Seconds(1.5f);
        if (ceiling) {
            EXPECT_LT(f.Position().z, 1.5f) << "stopped by the step";
            EXPECT_NEAR(f.Position().y, PlayerFixture::StandingHeight(0.5f), 0.05f);
        } else {
            EXPECT_GT(f.Position().z, 2.5f) << "on the step";
            EXPECT_NEAR(f.Position().y, PlayerFixture::StandingHeight(1.5f), 0.05f);
        }
    }
}

TEST(PlayerMovement, SwimsOnlyBelowTheWaterLevel) {
    struct Case {
        float height;
        bool swim;
    };
    for (Case c : {Case{10, false}, Case{9.99f, true}, Case{10.5f, false}}) {
        PlayerFixture f;  // no ground anywhere: the body keeps its height
        f.engine.services().Get<SeaLevel>().waterHeight = 10;
        f.Frames(1);
        f.Place(Vector3(0, c.height, 0));
        f.Frames(2);
        EXPECT_EQ(f.Position().y, c.height);
        EXPECT_EQ(f.body().swim, c.swim) << "at " << c.height;
        // the underwater look starts only half a unit below the surface
        EXPECT_FALSE(f.rig.effects->underwater.enabled);
    }
}

TEST(PlayerMovement, FallingOutOfTheWorldPutsTheBodyBackAtFifty) {
    PlayerFixture f;
    f.Floor(-3, 3, -3, 3);
    f.Frames(1);
    f.Place(Vector3(0, -5, 0));  // under the floor
    f.Frames(1);
    EXPECT_NEAR(f.Position().y, 50, 0.5f);
    EXPECT_NEAR(f.Position().z, 3, 1e-3f);
}

}  // namespace
}  // namespace ew
