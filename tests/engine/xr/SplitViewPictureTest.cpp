// The split view drawn: each half of the window shows the scene from its own eye, so a block in
// front of the head sits right of the middle in the left eye's half and left of it in the right
// eye's, as each eye sees it. The picture is written to xr-pictures/split-view.png (to look at).
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/render/RenderFixture.h"
#include "engine/xr/Headset.h"

namespace ew::test {
namespace {

const Vector4 kSky{0.2f, 0.4f, 0.8f, 1};

// The mean column of the pixels between columns x0 and x1 that are not sky, as a fraction of
// that range; -1 when there are none.
float BlockColumn(const Image& img, int x0, int x1) {
    double sum = 0;
    int n = 0;
    for (int y = 0; y < img.height; ++y)
        for (int x = x0; x < x1; ++x)
            if (ColourDistance(img.Color(x, y), kSky) > 0.1f) {
                sum += x - x0;
                ++n;
            }
    return n ? static_cast<float>(sum / n) / static_cast<float>(x1 - x0) : -1.0f;
}

TEST_F(RenderTest, EachHalfShowsTheSceneFromItsOwnEye) {
    AddNeutralLighting();
    AddMesh(CubeMesh({0, 0, 3}, {12, 12, 12, 12, 12, 12}), "Opaque");
    GameObject* head = AddCamera({0, 0, 0}, {0, 0, 0}, kSky);
    auto* support = engine_->scene().CreateObject("Headset")->AddComponent<xr::Headset>();
    support->makeDevice = [](const std::string& name) {
        auto device = std::make_unique<xr::SplitViewDevice>(name);
        device->eyeSeparation = 0.8f;  // wide, so the eyes' pictures differ by many pixels
        return device;
    };
    support->LoadDeviceByName("viewer");
    Image single = Draw();
    ASSERT_NEAR(BlockColumn(single, 0, 128), 0.5f, 0.02f) << "the block stands in the middle of one view";
    ASSERT_TRUE(support->SetOn(true));

    Image split = Draw();
    std::filesystem::create_directories(EW_XR_PICTURES_DIR);
    WritePng(EW_XR_PICTURES_DIR "/split-view.png", split);
    const float left = BlockColumn(split, 0, 64);
    const float right = BlockColumn(split, 64, 128);
    ASSERT_GE(left, 0) << "the left eye shows the block";
    ASSERT_GE(right, 0) << "the right eye shows the block";
    EXPECT_GT(left, 0.55f);
    EXPECT_LT(right, 0.45f);
    EXPECT_NEAR(left - 0.5f, 0.5f - right, 0.03f) << "the eyes sit evenly either side of the head";
    EXPECT_EQ(head->GetComponent<Camera>(), Camera::FindMain(engine_->scene()));

    support->SetOn(false);
    Image back = Draw();
    EXPECT_NEAR(BlockColumn(back, 0, 128), 0.5f, 0.02f) << "one view again";
}

}  // namespace
}  // namespace ew::test
