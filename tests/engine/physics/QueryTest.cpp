// Ray casts, sphere casts and overlaps against block meshes and primitives: hit points on block
// faces, every hit in order, layer masks, triggers, and colliders following their components.
#include <gtest/gtest.h>

#include <cmath>

#include "BlockMesh.h"
#include "engine/core/Log.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "engine/scene/Engine.h"

namespace ew {
namespace {

using test::Box;
using test::MakeChunk;
using test::operator+;

class QueryTest : public ::testing::Test {
protected:
    Engine engine;
    PhysicsWorld world{engine};
};

// A hit on a face lies half-way between integers on the face's axis; the cell is found from it.
Vector3 CellOf(const RaycastHit& hit) { return glm::round(hit.point - hit.normal * 0.5f); }

TEST_F(QueryTest, RayHitsOnEachBlockFaceLieOnTheFace) {
    // one block far from the origin, where float rounding would show
    const Vector3 chunkAt(1230, 0, -4560);
    const Vector3 cell(3, 4, 7);
    MakeChunk(engine.scene(), {{3, 4, 7}}, chunkAt);
    const Vector3 centre = chunkAt + cell;
    struct Case {
        const char* face;
        Vector3 normal;
    };
    for (Case c : {Case{"east", {1, 0, 0}}, Case{"west", {-1, 0, 0}}, Case{"up", {0, 1, 0}},
                   Case{"down", {0, -1, 0}}, Case{"north", {0, 0, 1}}, Case{"south", {0, 0, -1}}}) {
        SCOPED_TRACE(c.face);
        // off-centre on the face and slanted, as a view ray would be
        Vector3 onFace = centre + c.normal * 0.5f + (Vector3(0.23f, -0.31f, 0.17f) * (Vector3(1) - glm::abs(c.normal)));
        Vector3 origin = onFace + c.normal * 3.0f + Vector3(0.4f, 0.3f, -0.2f) * (Vector3(1) - glm::abs(c.normal));
        RaycastHit hit;
        ASSERT_TRUE(world.Raycast(origin, onFace - origin, hit, 8.0f));
        EXPECT_NEAR(glm::dot(hit.point - centre, c.normal), 0.5f, 1e-4f);
        EXPECT_NEAR(glm::length(hit.point - onFace), 0.0f, 2e-3f);
        EXPECT_NEAR(glm::length(hit.normal - c.normal), 0.0f, 1e-4f);
        EXPECT_NEAR(hit.distance, glm::length(onFace - origin), 2e-3f);
        EXPECT_EQ(CellOf(hit), centre);
        EXPECT_NE(hit.collider, nullptr);
        EXPECT_EQ(hit.gameObject->name, "Chunk");
        EXPECT_GE(hit.triangleIndex, 0);
    }
}

TEST_F(QueryTest, RaycastAllReturnsEveryColliderNearestFirst) {
    MakeChunk(engine.scene(), Box(-3, 3, 0, 0, -3, 3));                  // floor top at 0.5
    MakeChunk(engine.scene(), Box(-1, 1, 4, 4, -1, 1), Vector3(0, 0, 0));  // a roof, faces at 3.5 and 4.5
    GameObject* player = engine.scene().CreateObject("Player");
    player->transform().SetPosition(Vector3(0, 1.5f, 0));
    player->AddComponent<CharacterController>()->height = 2.0f;

    // from above the roof straight down: roof, player, floor
    auto hits = world.RaycastAll(Vector3(0.1f, 10, 0.1f), Vector3(0, -1, 0), 20);
    ASSERT_EQ(hits.size(), 3u);
    EXPECT_NEAR(hits[0].point.y, 4.5f, 1e-4f);
    EXPECT_EQ(hits[1].gameObject, player);
    EXPECT_NEAR(hits[1].point.y, 2.0f + std::sqrt(0.25f - 0.02f), 1e-4f);  // the cap, 0.1 off its axis
    EXPECT_NEAR(hits[2].point.y, 0.5f, 1e-4f);
    for (std::size_t i = 1; i < hits.size(); ++i) EXPECT_LE(hits[i - 1].distance, hits[i].distance);

    // from the player's eyes inside its own capsule: the body at distance 0, then the floor
    hits = world.RaycastAll(Vector3(0, 2.3f, 0), Vector3(0, -1, 0), 8);
    ASSERT_EQ(hits.size(), 2u);
    EXPECT_EQ(hits[0].gameObject, player);
    EXPECT_FLOAT_EQ(hits[0].distance, 0.0f);
    EXPECT_NEAR(hits[1].point.y, 0.5f, 1e-4f);

    RaycastHit nearest;
    ASSERT_TRUE(world.Raycast(Vector3(0.1f, 10, 0.1f), Vector3(0, -1, 0), nearest, 20));
    EXPECT_NEAR(nearest.point.y, 4.5f, 1e-4f);
    EXPECT_FALSE(world.Raycast(Vector3(0.1f, 10, 0.1f), Vector3(0, -1, 0), 5.4f));  // too short
}

TEST_F(QueryTest, LayerMasksAndTriggersFilterQueries) {
    MakeChunk(engine.scene(), Box(-3, 3, 0, 0, -3, 3), Vector3(0), 8);
    GameObject* zone = engine.scene().CreateObject("Zone");
    zone->transform().SetPosition(Vector3(0, 3, 0));
    auto* box = zone->AddComponent<BoxCollider>();
    box->isTrigger = true;
    const Vector3 from(0, 10, 0), down(0, -1, 0);

    RaycastHit hit;
    ASSERT_TRUE(world.Raycast(from, down, hit, 20, LayerMask::Of({8})));
    EXPECT_NEAR(hit.point.y, 0.5f, 1e-4f);  // the trigger is ignored
    EXPECT_FALSE(world.Raycast(from, down, hit, 20, LayerMask::Of({0, 9})));
    EXPECT_EQ(world.RaycastAll(from, down, 20).size(), 1u);

    ASSERT_TRUE(world.Raycast(from, down, hit, 20, LayerMask::All(), QueryTriggerInteraction::Collide));
    EXPECT_EQ(hit.collider, box);
    EXPECT_NEAR(hit.point.y, 3.5f, 1e-3f);
    world.queriesHitTriggers = true;
    EXPECT_EQ(world.RaycastAll(from, down, 20).size(), 2u);
    EXPECT_EQ(world.RaycastAll(from, down, 20, LayerMask::All(), QueryTriggerInteraction::Ignore).size(), 1u);
    world.queriesHitTriggers = false;

    EXPECT_TRUE(world.OverlapSphere(Vector3(0, 3, 0), 0.2f).empty());
    EXPECT_EQ(world.OverlapSphere(Vector3(0, 3, 0), 0.2f, LayerMask::All(), QueryTriggerInteraction::Collide).size(),
              1u);
}

TEST_F(QueryTest, SphereCastMeetsTheGroundAndSkipsWhatItStartsIn) {
    MakeChunk(engine.scene(), Box(-3, 3, 0, 0, -3, 3));
    GameObject* body = engine.scene().CreateObject("Body");
    body->transform().SetPosition(Vector3(0, 5, 0));
    body->AddComponent<CapsuleCollider>();

    RaycastHit hit;
    // from the capsule's centre, which the sphere overlaps, down onto the floor
    ASSERT_TRUE(world.SphereCast(Vector3(0, 5, 0), 0.4f, Vector3(0, -1, 0), hit, 10));
    EXPECT_NE(hit.gameObject, body);
    EXPECT_NEAR(hit.distance, 5 - 0.5f - 0.4f, 1e-3f);
    EXPECT_NEAR(hit.point.y, 0.5f, 1e-3f);
    EXPECT_NEAR(hit.normal.y, 1.0f, 1e-4f);
    EXPECT_FALSE(world.SphereCast(Vector3(0, 5, 0), 0.4f, Vector3(0, -1, 0), hit, 3));

    auto near = world.OverlapSphere(Vector3(0, 6.3f, 0), 0.5f);
    ASSERT_EQ(near.size(), 1u);
    EXPECT_EQ(near[0]->gameObject(), body);
    EXPECT_EQ(world.OverlapSphere(Vector3(2, 0.8f, 2), 0.35f).size(), 1u);  // the floor
    EXPECT_TRUE(world.OverlapSphere(Vector3(2, 1.0f, 2), 0.35f).empty());
}

TEST_F(QueryTest, AMeshHandedOverWithSetMeshAnswersInTheSameFrame) {
    GameObject* chunk = MakeChunk(engine.scene(), Box(-3, 3, 0, 0, -3, 3) + Box(0, 0, 1, 1, 0, 0));
    auto* col = chunk->GetComponent<MeshCollider>();
    const Vector3 from(0, 10, 0), down(0, -1, 0);
    RaycastHit hit;
    engine.Frame(0.02f);
    ASSERT_TRUE(world.Raycast(from, down, hit, 20));
    EXPECT_NEAR(hit.point.y, 1.5f, 1e-4f);
    // a dig: the block on top goes, and the next ray of the same frame meets the floor
    col->SetMesh(test::MakeBlockMesh(Box(-3, 3, 0, 0, -3, 3)));
    ASSERT_TRUE(world.Raycast(from, down, hit, 20));
    EXPECT_NEAR(hit.point.y, 0.5f, 1e-4f);
    // no edit: no resync within the frame
    std::size_t builds = world.meshBuildCount();
    ASSERT_TRUE(world.Raycast(from, down, hit, 20));
    EXPECT_EQ(world.meshBuildCount(), builds);
}

TEST_F(QueryTest, MeshCollidersFollowTheirMeshAndComponent) {
    GameObject* chunk = MakeChunk(engine.scene(), Box(-3, 3, 0, 0, -3, 3));
    auto* col = chunk->GetComponent<MeshCollider>();
    const Vector3 from(0, 10, 0), down(0, -1, 0);
    RaycastHit hit;
    ASSERT_TRUE(world.Raycast(from, down, hit, 20));
    EXPECT_NEAR(hit.point.y, 0.5f, 1e-4f);
    std::size_t builds = world.meshBuildCount();

    // the same mesh rebuilt in place with a block on top: the collider follows after a frame
    test::FillBlockMesh(*col->sharedMesh, Box(-3, 3, 0, 0, -3, 3) + Box(0, 0, 1, 1, 0, 0));
    engine.Frame(0.02f);
    ASSERT_TRUE(world.Raycast(from, down, hit, 20));
    EXPECT_NEAR(hit.point.y, 1.5f, 1e-4f);
    EXPECT_EQ(world.meshBuildCount(), builds + 1);

    // a new mesh handed over, as a chunk upload does
    col->sharedMesh = test::MakeBlockMesh(Box(-3, 3, 0, 2, -3, 3));
    engine.Frame(0.02f);
    ASSERT_TRUE(world.Raycast(from, down, hit, 20));
    EXPECT_NEAR(hit.point.y, 2.5f, 1e-4f);

    // an unchanged mesh is not rebuilt
    engine.Frame(0.02f);
    EXPECT_EQ(world.meshBuildCount(), builds + 2);

    // moving the chunk moves its collider
    chunk->transform().SetPosition(Vector3(0, -1, 0));
    engine.Frame(0.02f);
    ASSERT_TRUE(world.Raycast(from, down, hit, 20));
    EXPECT_NEAR(hit.point.y, 1.5f, 1e-4f);

    // broken index lists are cut down to the valid triangles, with a warning
    {
        LogCapture log;
        col->sharedMesh->triangles.push_back(100000);
        col->sharedMesh->MarkChanged();
        engine.Frame(0.02f);
        EXPECT_EQ(log.Count(LogLevel::Warning), 1);
        EXPECT_TRUE(world.Raycast(from, down, 20));
    }

    // inactive, then destroyed: gone from queries
    chunk->SetActive(false);
    engine.Frame(0.02f);
    EXPECT_FALSE(world.Raycast(from, down, 20));
    chunk->SetActive(true);
    engine.Frame(0.02f);
    EXPECT_TRUE(world.Raycast(from, down, 20));
    engine.scene().Destroy(chunk);
    engine.Frame(0.02f);
    EXPECT_FALSE(world.Raycast(from, down, 20));
    world.SyncTransforms();
    EXPECT_EQ(world.colliderCount(), 0u);
}

TEST_F(QueryTest, RigidBodyFallsRestsAndTakesImpulses) {
    MakeChunk(engine.scene(), Box(-5, 5, 0, 0, -5, 5));
    GameObject* crate = engine.scene().CreateObject("Crate");
    crate->transform().SetPosition(Vector3(0, 4, 0));
    crate->AddComponent<BoxCollider>();
    auto* rb = crate->AddComponent<RigidBody>();
    for (int i = 0; i < 200; ++i) engine.Frame(0.02f);
    EXPECT_NEAR(crate->transform().position().y, 1.0f, 0.03f);
    EXPECT_LT(glm::length(rb->velocity()), 0.05f);

    // a ray meets the body where it rests, and reports it
    RaycastHit hit;
    ASSERT_TRUE(world.Raycast(Vector3(0, 5, 0), Vector3(0, -1, 0), hit, 10));
    EXPECT_EQ(hit.rigidbody, rb);

    // in free space: an impulse changes velocity by impulse / mass; off-centre it also spins
    GameObject* ball = engine.scene().CreateObject("Ball");
    ball->transform().SetPosition(Vector3(50, 50, 50));
    ball->AddComponent<SphereCollider>();
    auto* free = ball->AddComponent<RigidBody>();
    free->mass = 2;
    free->useGravity = false;
    engine.Frame(0.02f);
    free->AddForce(Vector3(2, 0, 0), ForceMode::Impulse);
    engine.Frame(0.02f);
    EXPECT_NEAR(free->velocity().x, 1.0f, 1e-4f);
    EXPECT_NEAR(glm::length(free->angularVelocity()), 0.0f, 1e-5f);
    free->AddForceAtPosition(Vector3(0, 0, 2), ball->transform().position() + Vector3(0.5f, 0, 0), ForceMode::Impulse);
    engine.Frame(0.02f);
    EXPECT_NEAR(free->velocity().z, 1.0f, 1e-4f);
    EXPECT_GT(std::fabs(free->angularVelocity().y), 0.1f);
}

}  // namespace
}  // namespace ew
