// Pictures made outside the frame (a camera rendered once into its texture, as the block menu
// does for its icons) and the per-renderer texture offset that lets one model show any atlas strip.
#include <gtest/gtest.h>

#include "RenderFixture.h"

namespace ew::test {
namespace {

TEST_F(RenderTest, ACameraRenderedOnceFillsItsTextureAndKeepsAClearBackground) {
    AddNeutralLighting();
    AddMesh(CubeMesh({0, 1000, 0}, {20, 21, 22, 23, 24, 25}), "Opaque");
    GameObject* camObject = AddCamera({0, 1000, -3}, {0, 0, 0}, {0, 0, 0, 0});
    auto* cam = camObject->GetComponent<Camera>();
    auto target = std::make_shared<RenderTexture>(64, 64);
    cam->targetTexture = target;
    camObject->SetActive(false);  // an icon camera stays off between pictures

    ASSERT_TRUE(cam->Render());
    Image img;
    ASSERT_TRUE(renderer_->ReadTexture(target, img));
    ASSERT_EQ(img.width, 64);
    EXPECT_LT(ColourDistance(img.Color(32, 32), TileColour(24, 0)), 0.03f);  // the south face
    EXPECT_EQ(img.At(1, 1)[3], 0) << "the background of a picture is see-through";
    EXPECT_GE(target->lastRenderedFrame, 0);
}

TEST(CameraRenderWithoutRenderer, DrawsNothingAndSaysSo) {
    ASSERT_EQ(Renderer::Active(), nullptr);
    Engine engine;
    auto* cam = engine.scene().CreateObject("Icon Camera")->AddComponent<Camera>();
    cam->targetTexture = std::make_shared<RenderTexture>(8, 8);
    EXPECT_FALSE(cam->Render());
    EXPECT_EQ(cam->targetTexture->lastRenderedFrame, -1);
}

// One step of x is a six-tile strip, one step of y a row down, as a block model's mover sets it.
TEST_F(RenderTest, TheTextureOffsetShiftsWhatAMeshShows) {
    AddNeutralLighting();
    GameObject* floor = AddMesh(FloorMesh(1, 0, 0, 0), "Opaque");
    floor->GetComponent<MeshRenderer>()->textureOffset = Vector2(2 * 0.1f, 3 * (-1.0f / 60.0f));
    AddCamera({0, 2, 0}, {90, 0, 0});
    Image img = Draw();
    EXPECT_LT(ColourDistance(img.Color(img.width / 2, img.height / 2), TileColour(12, 3)), 0.03f);
}

}  // namespace
}  // namespace ew::test
