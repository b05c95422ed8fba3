// "Visible to a camera" without a window: a renderer counts as seen when its mesh's bounds meet
// the view of an active camera that draws its layer, at that camera's aspect.
#include <gtest/gtest.h>

#include <memory>

#include "engine/render/Camera.h"
#include "engine/render/Texture.h"
#include "engine/render/Visibility.h"
#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Mesh.h"

namespace ew {
namespace {

std::shared_ptr<Mesh> UnitBox() {
    auto m = std::make_shared<Mesh>();
    for (float x : {-0.5f, 0.5f})
        for (float y : {-0.5f, 0.5f})
            for (float z : {-0.5f, 0.5f})
                m->vertices.emplace_back(x, y, z);
    m->triangles = {0, 1, 2};
    return m;
}

class VisibilityTest : public ::testing::Test {
protected:
    void SetUp() override {
        GameObject* cam = engine.scene().CreateObject("Camera");
        camera = cam->AddComponent<Camera>();
        camera->farClipPlane = 100;
        GameObject* box = engine.scene().CreateObject("Box");
        box->AddComponent<MeshFilter>()->mesh = UnitBox();
        renderer = box->AddComponent<MeshRenderer>();
    }
    void PutBox(const Vector3& at) { renderer->transform().SetPosition(at); }

    Engine engine;
    Camera* camera = nullptr;
    MeshRenderer* renderer = nullptr;
};

TEST_F(VisibilityTest, ABoxIsSeenInsideTheViewAndNotBehindOrBeyondIt) {
    struct Case {
        const char* where;
        Vector3 at;
        bool seen;
    } cases[] = {
        {"ahead", {0, 0, 10}, true},
        {"behind", {0, 0, -10}, false},
        {"past the far clip", {0, 0, 101}, false},
        {"its corner reaching into the view", {0, 0, 100.4f}, true},
        {"far to the side", {40, 0, 10}, false},
        // at 16:9 the view reaches further sideways than up: 10 ahead, about 10.3 to the side
        {"at the side edge of a wide view", {9.5f, 0, 10}, true},
        {"as far above", {0, 9.5f, 10}, false},
    };
    for (const Case& c : cases) {
        PutBox(c.at);
        EXPECT_EQ(IsVisibleToAnyCamera(*renderer), c.seen) << c.where;
    }
    // the same box at the side edge, seen by narrower views: the engine's view held upright, and
    // a camera drawing into a square texture
    PutBox({9.5f, 0, 10});
    engine.services().Get<ViewSize>() = ViewSize{720, 1280};
    EXPECT_FALSE(IsVisibleToAnyCamera(*renderer));
    engine.services().Get<ViewSize>() = ViewSize{1280, 720};
    camera->targetTexture = std::make_shared<RenderTexture>(256, 256);
    EXPECT_FALSE(IsVisibleToAnyCamera(*renderer));
    PutBox({5, 0, 10});
    EXPECT_TRUE(IsVisibleToAnyCamera(*renderer));
}

TEST_F(VisibilityTest, OnlyActiveCamerasThatDrawTheLayerAndEnabledRenderersCount) {
    PutBox({0, 0, 10});
    ASSERT_TRUE(IsVisibleToAnyCamera(*renderer));
    renderer->gameObject()->layer = 5;
    camera->cullingMask = ~(1u << 5);
    EXPECT_FALSE(IsVisibleToAnyCamera(*renderer)) << "the camera does not draw layer 5";
    camera->cullingMask = ~0u;
    camera->SetEnabled(false);
    EXPECT_FALSE(IsVisibleToAnyCamera(*renderer));
    camera->SetEnabled(true);
    renderer->SetEnabled(false);
    EXPECT_FALSE(IsVisibleToAnyCamera(*renderer));
    renderer->SetEnabled(true);
    renderer->GetComponent<MeshFilter>()->mesh.reset();
    EXPECT_FALSE(IsVisibleToAnyCamera(*renderer)) << "nothing to see";
}

TEST_F(VisibilityTest, WorldBoundsFollowTheObjectsTransform) {
    renderer->transform().SetPosition({3, 0, 0});
    renderer->transform().localScale = Vector3(2);
    renderer->transform().SetEulerAngles({0, 45, 0});
    Bounds b = WorldBounds(*renderer);
    ASSERT_TRUE(b.valid);
    EXPECT_NEAR(b.center().x, 3, 1e-4f);
    EXPECT_NEAR(b.max.x - b.min.x, 2 * std::sqrt(2.0f), 1e-3f);
    EXPECT_NEAR(b.max.y - b.min.y, 2, 1e-4f);
}

}  // namespace
}  // namespace ew
