// Camera matrices, frustum tests and particle simulation: no GPU needed.
#include <gtest/gtest.h>

#include "engine/render/Camera.h"
#include "engine/render/Frustum.h"
#include "engine/render/Materials.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"

namespace ew {
namespace {

// Checks the renderer's arithmetic by comparing numbers, with no picture drawn. The two fixtures
// each put one component into a fresh scene. The camera tests push world points through view and
// projection with Ndc, while the particle tests advance time through Engine::Frame in fixed steps
// of 0.02 s. gtest constructs a new fixture for each test, so a changed pose, tag or limit does
// not carry over. The frustum, bounds and material tests need no scene.
class CameraMath : public ::testing::Test {
protected:
    Engine engine;
    Camera* camera = nullptr;
    void SetUp() override {
        GameObject* go = engine.scene().CreateObject("Camera");
        camera = go->AddComponent<Camera>();
        camera->nearClipPlane = 0.5f;
        camera->farClipPlane = 50;
    }
    // Projects at a fixed aspect of 1.5 and divides by w. Under a perspective projection w is the
    // depth ahead of the camera, so test points must not lie level with it.
    Vector3 Ndc(const Vector3& world) {
        Vector4 clip = camera->ProjectionMatrix(1.5f) * camera->ViewMatrix() * Vector4(world, 1);
        return Vector3(clip) / clip.w;
    }
};

TEST_F(CameraMath, LeftHandedViewPutsEastOnTheRightAndNorthAhead) {
    // the camera looks north (+z): east (+x) appears on the right, up on top
    EXPECT_GT(Ndc({1, 0, 5}).x, 0.0f);
    EXPECT_GT(Ndc({0, 1, 5}).y, 0.0f);
    EXPECT_LT(std::abs(Ndc({0, 0, 5}).x), 1e-5f);
    // turned by a positive yaw of 90 it looks east, and south is on its right
    camera->transform().SetEulerAngles({0, 90, 0});
    // East is now straight ahead, so its x is 0. A point one unit further south (-z) must land
    // right of centre.
    EXPECT_LT(std::abs(Ndc({5, 0, 0}).x), 1e-5f);
    EXPECT_GT(Ndc({5, 0, -1}).x, 0.0f);
}

TEST_F(CameraMath, DepthRunsFromNearToFarClip) {
    // The depths 0.5 and 50 are the clip planes from SetUp. They must map to -1 and 1, OpenGL's
    // depth range, so change both places together.
    EXPECT_NEAR(Ndc({0, 0, 0.5f}).z, -1.0f, 1e-4f);
    EXPECT_NEAR(Ndc({0, 0, 50}).z, 1.0f, 1e-4f);
}

TEST_F(CameraMath, ViewportCentreRayIsTheForwardDirection) {
    camera->transform().SetPosition({1, 2, 3});
    camera->transform().SetEulerAngles({30, 45, 0});
    Ray r = camera->ViewportPointToRay({0.5f, 0.5f}, 1.5f);
    EXPECT_LT(glm::distance(r.direction, camera->transform().forward()), 1e-5f);
    EXPECT_LT(glm::distance(r.origin, Vector3(1, 2, 3)), 1e-5f);
    Ray corner = camera->ViewportPointToRay({1, 1}, 1.5f);  // top right: up and to the right
    // Undoing the camera's rotation brings the ray into camera space, where the signs of x and y
    // mean right and up whatever the pitch and yaw.
    Vector3 local = glm::inverse(camera->transform().rotation()) * corner.direction;
    EXPECT_GT(local.x, 0);
    EXPECT_GT(local.y, 0);
}

TEST_F(CameraMath, MainCameraIsTheActiveOneTaggedMainCamera) {
    // Being the only camera in the scene is not enough: without the tag the result is null.
    EXPECT_EQ(Camera::main(), nullptr);
    camera->gameObject()->tag = "MainCamera";
    EXPECT_EQ(Camera::main(), camera);
    camera->gameObject()->SetActive(false);
    EXPECT_EQ(Camera::main(), nullptr);
}

TEST(Frustum, BoxesAcrossThePlanesCountAsVisible) {
    Matrix4 proj = glm::perspectiveLH_NO(glm::radians(60.0f), 1.0f, 0.1f, 100.0f);
    Frustum f = Frustum::FromMatrix(proj);  // camera at the origin looking along +z
    auto box = [](Vector3 c, float h) {
        Bounds b;
        b.Encapsulate(c - Vector3(h));
        b.Encapsulate(c + Vector3(h));
        return b;
    };
    EXPECT_TRUE(f.Intersects(box({0, 0, 10}, 1)));
    EXPECT_FALSE(f.Intersects(box({0, 0, -10}, 1)));
    EXPECT_FALSE(f.Intersects(box({0, 0, 200}, 1)));
    EXPECT_TRUE(f.Intersects(box({0, 0, 100}, 5)));  // straddles the far plane
    // At depth 5 the view reaches only 5 × tan 30°, about 2.9, to each side, so all eight corners
    // at ±5 lie outside it. A test that looked for corners inside the view would miss this box.
    EXPECT_TRUE(f.Intersects(box({0, 0, 0}, 5)));    // contains the camera
    EXPECT_FALSE(f.Intersects(Bounds{}));             // no bounds: nothing to draw
}

TEST(Bounds, TransformedBoxEnclosesTheTurnedCorners) {
    Bounds b;
    b.Encapsulate({0, 0, 0});
    b.Encapsulate({10, 70, 10});
    // Turning only the min and max corners would not do: both land at z = -30, a box without
    // depth, while the corner (10, 0, 0) lands near z = -37.1 and (0, 0, 10) near -22.9.
    Matrix4 m = glm::translate(Matrix4(1), Vector3(20, 0, -30)) * glm::mat4_cast(math::Euler(0, 45, 0));
    Bounds t = b.Transformed(m);
    for (Vector3 corner : {Vector3(0, 0, 0), Vector3(10, 0, 0), Vector3(0, 0, 10), Vector3(10, 70, 10)}) {
        Vector3 p = Vector3(m * Vector4(corner, 1));
        EXPECT_TRUE(glm::all(glm::greaterThanEqual(p, t.min - 1e-4f)) && glm::all(glm::lessThanEqual(p, t.max + 1e-4f)));
    }
}

TEST(Materials, ChunkMaterialsDrawTheWayTheirBlocksNeed) {
    EXPECT_GT(MaterialFor("Opaque").alphaCut, 0.0f);  // leaves sit in the opaque mesh with holes
    EXPECT_FALSE(MaterialFor("Opaque").blended);
    EXPECT_TRUE(MaterialFor("NoWalk").twoSided);
    EXPECT_TRUE(MaterialFor("Transparent").blended);
    EXPECT_TRUE(MaterialFor("Water").blended);
    EXPECT_TRUE(MaterialFor("Water").twoSided);  // the surface is seen from under water
    // The queues must strictly ascend from Opaque through Water to Transparent; equal values fail
    // too.
    EXPECT_LT(MaterialFor("Opaque").queue, MaterialFor("Water").queue);
    EXPECT_LT(MaterialFor("Water").queue, MaterialFor("Transparent").queue);
}

class Particles : public ::testing::Test {
protected:
    Engine engine;
    ParticleSystem* ps = nullptr;
    void SetUp() override {
        GameObject* go = engine.scene().CreateObject("Fx");
        go->transform().SetPosition({5, 0, 0});
        ps = go->AddComponent<ParticleSystem>();
        ps->emissionRate = 10;
        ps->startLifetime = 1;
        ps->startVelocity = Vector3(0, 2, 0);
        ps->velocitySpread = Vector3(0);
    }
};

TEST_F(Particles, EmitAtTheRateAndDieAtTheirLifetime) {
    // 25 steps of 0.02 s at 10 particles a second give 5; the tolerance of 1 allows for rounding
    // in the accumulated time.
    for (int i = 0; i < 25; ++i) engine.Frame(0.02f);  // half a second
    EXPECT_NEAR(ps->particleCount(), 5, 1);
    for (int i = 0; i < 100; ++i) engine.Frame(0.02f);
    EXPECT_NEAR(ps->particleCount(), 10, 1);  // steady state: rate × lifetime
    for (const Particle& p : ps->particles()) {
        EXPECT_LT(p.age, p.lifetime);
        EXPECT_NEAR(p.position.x, 5, 1e-4f);  // emitted at the object, moving straight up
        EXPECT_GE(p.position.y, 0);
    }
}

TEST_F(Particles, StopLetsLiveOnesFinishAndClearRemovesThem) {
    for (int i = 0; i < 50; ++i) engine.Frame(0.02f);
    ps->Stop();
    int live = ps->particleCount();
    EXPECT_GT(live, 0);
    engine.Frame(0.02f);
    EXPECT_LE(ps->particleCount(), live);
    // 60 steps are 1.2 s, longer than the lifetime of 1 s, so even a particle emitted just before
    // Stop has expired.
    for (int i = 0; i < 60; ++i) engine.Frame(0.02f);
    EXPECT_EQ(ps->particleCount(), 0);
    ps->Play();
    for (int i = 0; i < 10; ++i) engine.Frame(0.02f);
    EXPECT_GT(ps->particleCount(), 0);
    ps->Stop(true);
    EXPECT_EQ(ps->particleCount(), 0);
}

TEST_F(Particles, ColourAndSizeFollowTheirAge) {
    ps->startColor = Vector4(1, 0, 0, 1);
    ps->endColor = Vector4(0, 0, 1, 0);
    ps->startSize = 1;
    ps->endSize = 3;
    // Age 1 of the particle's own lifetime 2 is halfway: size 1 + (3 - 1) × 0.5 = 2. The system's
    // startLifetime is 1, so dividing by that would give the end values instead.
    Particle p;
    p.lifetime = 2;
    p.age = 1;
    EXPECT_LT(glm::distance(ps->ColorAt(p), Vector4(0.5f, 0, 0.5f, 0.5f)), 1e-5f);
    EXPECT_FLOAT_EQ(ps->SizeAt(p), 2);
}

TEST_F(Particles, NeverMoreThanTheLimit) {
    ps->maxParticles = 7;
    // 20 particles fall due in each frame and the whole run lasts 0.4 s, less than a lifetime, so
    // the count stays exactly at the limit.
    ps->emissionRate = 1000;
    for (int i = 0; i < 20; ++i) engine.Frame(0.02f);
    EXPECT_EQ(ps->particleCount(), 7);
}

}  // namespace
}  // namespace ew
