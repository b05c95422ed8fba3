// The character controller over chunk-like block meshes: landing, sliding, steps, walls at speed.
#include <gtest/gtest.h>

#include <algorithm>

#include "BlockMesh.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/Engine.h"

namespace ew {
namespace {

using test::Box;
using test::MakeChunk;

constexpr float kDt = 0.02f;

class ControllerTest : public ::testing::Test {
protected:
    ControllerTest() {
        // ground: the top faces of a 30 x 30 slab of blocks at y = 0, so the floor is at y = 0.5
        MakeChunk(engine.scene(), Box(-15, 15, 0, 0, -15, 15));
    }

    CharacterController* Spawn(const Vector3& at) {
        GameObject* go = engine.scene().CreateObject("Player");
        go->transform().SetPosition(at);
        auto* cc = go->AddComponent<CharacterController>();
        cc->radius = 0.4f;
        cc->height = 1.8f;
        cc->stepOffset = 0.3f;
        return cc;
    }

    // One fixed step of walking the way the player does: a horizontal speed, gravity when airborne
    // and a steady push down when grounded.
    CollisionFlags Walk(CharacterController* cc, const Vector3& horizontalVelocity) {
        vy_ = cc->isGrounded() ? -10.0f : vy_ - 19.62f * kDt;
        CollisionFlags f = cc->Move(Vector3(horizontalVelocity.x, vy_, horizontalVelocity.z) * kDt);
        engine.Frame(kDt);
        return f;
    }

    Engine engine;
    PhysicsWorld world{engine};
    float vy_ = 0;
};

TEST_F(ControllerTest, FallsLandsAndIsGroundedOnTheFloor) {
    CharacterController* cc = Spawn(Vector3(0.3f, 6, -0.2f));
    CollisionFlags last = CollisionFlags::None;
    for (int i = 0; i < 150; ++i) last = Walk(cc, Vector3(0));
    EXPECT_TRUE(cc->isGrounded());
    EXPECT_EQ(last, CollisionFlags::Below);
    float feet = cc->transform().position().y - 0.9f;
    EXPECT_NEAR(feet, 0.5f, 0.02f);
    EXPECT_GE(feet, 0.5f - 1e-3f);  // never inside the floor
    EXPECT_NEAR(cc->velocity().y, 0.0f, 1e-3f);

    // walking keeps it on the ground at full horizontal speed
    for (int i = 0; i < 25; ++i) Walk(cc, Vector3(5, 0, 0));
    EXPECT_TRUE(cc->isGrounded());
    EXPECT_NEAR(cc->velocity().x, 5.0f, 1e-3f);
    EXPECT_NEAR(cc->transform().position().y - 0.9f, 0.5f, 0.02f);
}

TEST_F(ControllerTest, SlidesAlongAWall) {
    // a wall two blocks high whose face is at x = 2.5
    MakeChunk(engine.scene(), Box(3, 3, 1, 2, -15, 15));
    CharacterController* cc = Spawn(Vector3(1.5f, 1.41f, 0));
    bool sides = false;
    for (int i = 0; i < 50; ++i) sides |= HasFlag(Walk(cc, Vector3(4, 0, 3)), CollisionFlags::Sides);
    Vector3 p = cc->transform().position();
    EXPECT_TRUE(sides);
    EXPECT_LE(p.x, 2.5f - 0.4f + 1e-3f);
    EXPECT_GT(p.x, 2.5f - 0.4f - 0.05f);
    // the blocked part of the motion is lost, the part along the wall is kept
    EXPECT_NEAR(p.z, 3.0f, 0.1f);
    EXPECT_TRUE(cc->isGrounded());
}

TEST_F(ControllerTest, ClimbsStepsWithinTheStepOffsetOnly) {
    struct Case {
        float rise;
        bool climbs;
    };
    for (Case c : {Case{0.25f, true}, Case{0.5f, false}, Case{1.0f, false}}) {
        SCOPED_TRACE(c.rise);
        Engine engine;
        PhysicsWorld world{engine};
        MakeChunk(engine.scene(), Box(-15, 15, 0, 0, -15, 15));
        // blocks from x = 2.5 on, raised so their tops are `rise` above the floor
        MakeChunk(engine.scene(), Box(3, 8, 0, 0, -3, 3), Vector3(0, c.rise, 0));
        GameObject* go = engine.scene().CreateObject("Player");
        go->transform().SetPosition(Vector3(0, 1.41f, 0));
        auto* cc = go->AddComponent<CharacterController>();
        cc->radius = 0.4f;
        cc->height = 1.8f;
        cc->stepOffset = 0.3f;
        float vy = 0;
        for (int i = 0; i < 60; ++i) {
            vy = cc->isGrounded() ? -10.0f : vy - 19.62f * kDt;
            cc->Move(Vector3(5, vy, 0) * kDt);
            engine.Frame(kDt);
        }
        Vector3 p = go->transform().position();
        if (c.climbs) {
            EXPECT_GT(p.x, 4.0f);
            EXPECT_NEAR(p.y - 0.9f, 0.5f + c.rise, 0.02f);
            EXPECT_TRUE(cc->isGrounded());
        } else {
            EXPECT_LE(p.x, 2.5f - 0.4f + 1e-3f);
            EXPECT_NEAR(p.y - 0.9f, 0.5f, 0.02f);
        }
    }
}

TEST_F(ControllerTest, WalksUpSlopesWithinTheSlopeLimitOnly) {
    for (float degrees : {30.0f, 60.0f}) {
        SCOPED_TRACE(degrees);
        Engine engine;
        PhysicsWorld world{engine};
        MakeChunk(engine.scene(), Box(-15, 15, 0, 0, -15, 15));
        // a ramp rising along +x from the floor at x = 1
        auto mesh = std::make_shared<Mesh>();
        float rise = std::tan(degrees * kDeg2Rad) * 6;
        mesh->vertices = {{1, 0.5f, -3}, {1, 0.5f, 3}, {7, 0.5f + rise, 3}, {7, 0.5f + rise, -3}};
        mesh->triangles = {0, 2, 1, 0, 3, 2};
        GameObject* ramp = engine.scene().CreateObject("Ramp");
        ramp->AddComponent<MeshCollider>()->sharedMesh = mesh;
        GameObject* go = engine.scene().CreateObject("Player");
        go->transform().SetPosition(Vector3(0, 1.41f, 0));
        auto* cc = go->AddComponent<CharacterController>();
        cc->radius = 0.4f;
        cc->height = 1.8f;
        float vy = 0;
        for (int i = 0; i < 60; ++i) {
            vy = cc->isGrounded() ? -10.0f : vy - 19.62f * kDt;
            cc->Move(Vector3(5, vy, 0) * kDt);
            engine.Frame(kDt);
        }
        float climbed = go->transform().position().y - 1.41f;
        if (degrees < cc->slopeLimit) {
            EXPECT_GT(climbed, 1.0f);
        } else {
            EXPECT_LT(climbed, cc->stepOffset + 0.05f);
        }
    }
}

TEST_F(ControllerTest, NeverPassesThroughAOneBlockWall) {
    // one block thick, from x = 4.5 to 5.5
    MakeChunk(engine.scene(), Box(5, 5, 1, 3, -15, 15));
    CharacterController* cc = Spawn(Vector3(0, 1.41f, 0));
    float maxX = -100;
    for (int i = 0; i < 100; ++i) {
        Walk(cc, Vector3(15, 0, 0));
        maxX = std::max(maxX, cc->transform().position().x);
    }
    EXPECT_LE(maxX, 4.5f - 0.4f + 1e-3f);
    EXPECT_GT(maxX, 4.5f - 0.4f - 0.05f);

    // into an inside corner, diagonally at full speed: held by both walls
    MakeChunk(engine.scene(), Box(-5, 4, 1, 3, 6, 6));  // a second wall, face at z = 5.5
    cc->transform().SetPosition(Vector3(0, 1.41f, 0));
    engine.Frame(kDt);
    for (int i = 0; i < 100; ++i) {
        Walk(cc, Vector3(15, 0, 15));
        Vector3 p = cc->transform().position();
        ASSERT_LE(p.x, 4.5f - 0.4f + 1e-3f);
        ASSERT_LE(p.z, 5.5f - 0.4f + 1e-3f);
    }

    // a single move far longer than the capsule is wide stops at the wall too
    cc->transform().SetPosition(Vector3(0, 1.41f, 2));
    engine.Frame(kDt);
    CollisionFlags f = cc->Move(Vector3(40, 0, 0));
    EXPECT_TRUE(HasFlag(f, CollisionFlags::Sides));
    EXPECT_LE(cc->transform().position().x, 4.5f - 0.4f + 1e-3f);
}

TEST_F(ControllerTest, HeadHitsACeilingAndIsPushedOutOfOverlaps) {
    // a ceiling whose underside is at y = 2.5: one block of headroom above a 1.8 tall body
    MakeChunk(engine.scene(), Box(-3, 3, 3, 3, -3, 3));
    CharacterController* cc = Spawn(Vector3(0, 1.41f, 0));
    CollisionFlags f = cc->Move(Vector3(0, 1, 0));
    EXPECT_TRUE(HasFlag(f, CollisionFlags::Above));
    EXPECT_LE(cc->transform().position().y + 0.9f, 2.5f + 1e-3f);

    // put into the floor by the game, the next move lifts it out
    cc->transform().SetPosition(Vector3(0, 1.2f, 0));
    engine.Frame(kDt);
    f = cc->Move(Vector3(0, -0.1f, 0));
    EXPECT_TRUE(HasFlag(f, CollisionFlags::Below));
    EXPECT_GE(cc->transform().position().y - 0.9f, 0.5f - 1e-3f);
}

TEST_F(ControllerTest, ReportsContactsAndHonoursTheLayerMatrix) {
    // a floor on layer 9 above the main ground, which the player's layer 3 ignores
    MakeChunk(engine.scene(), Box(-3, 3, 3, 3, -3, 3), Vector3(0), 9);
    world.IgnoreLayerCollision(3, 9);
    CharacterController* cc = Spawn(Vector3(0, 6, 0));
    cc->gameObject()->layer = 3;
    int contacts = 0;
    cc->onColliderHit = [&](const ControllerColliderHit& hit) {
        ++contacts;
        EXPECT_EQ(hit.controller, cc);
        EXPECT_NE(hit.gameObject->layer, 9);
    };
    for (int i = 0; i < 150; ++i) Walk(cc, Vector3(0));
    EXPECT_TRUE(cc->isGrounded());
    EXPECT_GT(contacts, 0);
    EXPECT_NEAR(cc->transform().position().y - 0.9f, 0.5f, 0.02f);
}

}  // namespace
}  // namespace ew
