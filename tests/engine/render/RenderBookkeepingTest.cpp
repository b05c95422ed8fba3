// The renderer's bookkeeping: uploads only on change, culling outside the view, release of GPU
// copies whose mesh is gone, draw calls per mesh.
#include <gtest/gtest.h>

#include "RenderFixture.h"
#include "engine/core/Log.h"

namespace ew::test {
namespace {

TEST_F(RenderTest, MeshIsUploadedOnlyWhenItsVersionChanges) {
    AddCamera({0, 0, -3}, {0, 0, 0});
    GameObject* go = AddMesh(CubeMesh({0, 0, 0}, {1, 1, 1, 1, 1, 1}), "Opaque");
    Draw();
    EXPECT_EQ(renderer_->stats().meshUploads, 1);
    // Nothing changed since the last frame, so the mesh is drawn from its GPU copy. The zero also
    // shows that the counters cover one frame and do not add up.
    Draw();
    EXPECT_EQ(renderer_->stats().meshUploads, 0);
    EXPECT_EQ(renderer_->stats().drawCalls, 1);
    go->GetComponent<MeshFilter>()->mesh->MarkChanged();
    Draw();
    EXPECT_EQ(renderer_->stats().meshUploads, 1);
}

TEST_F(RenderTest, MeshesOutsideTheViewAreNotDrawn) {
    // At zero rotation the camera looks along positive z, and the fixture sets its far plane at
    // 100, so the cube at 150 is too far.
    AddCamera({0, 0, 0}, {0, 0, 0});
    AddMesh(CubeMesh({0, 0, 5}, {1, 1, 1, 1, 1, 1}), "Opaque");    // ahead
    AddMesh(CubeMesh({0, 0, -5}, {1, 1, 1, 1, 1, 1}), "Opaque");   // behind
    AddMesh(CubeMesh({50, 0, 5}, {1, 1, 1, 1, 1, 1}), "Opaque");   // far to the side
    AddMesh(CubeMesh({0, 0, 150}, {1, 1, 1, 1, 1, 1}), "Opaque");  // beyond the far clip
    // The vertices lie around z = -5 in the mesh itself. Moved by 10, the cube stands at z = 5, so
    // culling on untransformed bounds would wrongly drop it.
    GameObject* moved = AddMesh(CubeMesh({0, 0, -5}, {1, 1, 1, 1, 1, 1}), "Opaque");
    moved->transform().SetPosition({0, 0, 10});  // bounds follow the transform: now ahead
    Draw();
    EXPECT_EQ(renderer_->stats().objectsDrawn, 2);
    EXPECT_EQ(renderer_->stats().objectsCulled, 3);
    EXPECT_EQ(renderer_->stats().drawCalls, 2);
}

TEST_F(RenderTest, EmptyOrBrokenMeshesAreSkippedSafely) {
    AddCamera({0, 0, -3}, {0, 0, 0});
    AddMesh(std::make_shared<Mesh>(), "Opaque");
    AddMesh(nullptr, "Opaque");
    auto broken = std::make_shared<Mesh>();
    broken->vertices = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
    // Three vertices allow indices 0 to 2. Drawing with 7 would make the GPU read beyond the
    // vertex data.
    broken->triangles = {0, 1, 7};  // index past the end
    AddMesh(broken, "Opaque");
    Draw();
    EXPECT_EQ(renderer_->stats().drawCalls, 0);
}

TEST_F(RenderTest, GpuCopiesOfDestroyedMeshesAreReleased) {
    AddCamera({0, 0, -3}, {0, 0, 0});
    GameObject* go = AddMesh(CubeMesh({0, 0, 0}, {1, 1, 1, 1, 1, 1}), "Opaque");
    Draw(16, 16);
    std::size_t before = renderer_->cachedMeshCount();
    engine_->scene().DestroyImmediate(go);
    // Release need not come with the first frame after the mesh is gone, so the test draws enough
    // frames for a periodic cleanup to happen.
    for (int i = 0; i < 130; ++i) Draw(16, 16);
    EXPECT_LT(renderer_->cachedMeshCount(), before);
}

TEST_F(RenderTest, UnknownMaterialDrawsAsDefaultWithOneWarning) {
    LogCapture log;
    AddCamera({0, 0, -3}, {0, 0, 0});
    AddMesh(CubeMesh({0, 0, 0}, {1, 1, 1, 1, 1, 1}), "Sparkly");
    Draw();
    Draw();
    EXPECT_EQ(renderer_->stats().drawCalls, 1);
    // Two frames met the unknown name, yet the warning appears once and not once per frame.
    EXPECT_EQ(log.Count(LogLevel::Warning), 1);
    EXPECT_TRUE(log.Contains("Renderer: unknown material 'Sparkly', drawing it as Default"));
}

}  // namespace
}  // namespace ew::test
