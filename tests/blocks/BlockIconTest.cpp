// Block models, menu icons and the menu button: icons are real pictures of the kind's model,
// rendered offscreen once and kept; without a renderer there is no picture and no complaint.
#include <gtest/gtest.h>

#include <cstdlib>

#include "blocks/art/AtlasPainter.h"
#include "blocks/BlockModels.h"
#include "blocks/BlockMatMover.h"
#include "blocks/BlockObj.h"
#include "blocks/BlockUIItem.h"
#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"
#include "engine/render/Window.h"
#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Mesh.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/Toggle.h"

// Checks block models and their menu icons at three levels: the model templates alone, icon
// creation without a renderer, and real icons rendered offscreen and read back as pixels.
// AddressSanitizer looks this function up by its plain C name at startup, hence the extern "C"; in
// a build without it nothing calls the function. The rendering tests share one window and one
// renderer for the whole suite, while each test gets a fresh engine, scene and menu button. An
// icon's path there runs from a BlockObj entry through BlockUIItem::SetBlock to the entry's render
// texture, which the tests then measure by coverage and mean colour.
extern "C" const char* __asan_default_options() { return "detect_leaks=0"; }  // Mesa keeps its allocations

namespace ew {
namespace {

using T = BlockObj::BlockType;

// Makes a menu entry with the two fields the icon tests need, its kind and the template to render.
// The scene owns the object, so the pointer is good as long as the test's engine.
BlockObj* Entry(Scene& s, T type) {
    auto* e = s.CreateObject(EnumName(type))->AddComponent<BlockObj>();
    e->type = type;
    e->model = BlockModelTemplate(s, type);
    return e;
}

TEST(BlockModels, CubesShowTheirStripThroughAMoverAndPlantsAreCutOut) {
    Engine engine;
    Scene& s = engine.scene();
    GameObject* wool = s.Instantiate(BlockModelTemplate(s, T::WoolRed), Vector3(0), math::Identity());
    auto* mover = wool->GetComponent<BlockMatMover>();
    ASSERT_TRUE(mover);
    // Strip column 4 goes with a texture offset of 0.4, a tenth for each column, and row 13 with
    // 13 * -1/60, about -0.217. No frame has run, so the offset is already set when the copy is
    // made.
    EXPECT_EQ(mover->XPos, 4);  // strip (24, 13)
    EXPECT_EQ(mover->YPos, 13);
    EXPECT_EQ(wool->GetComponent<MeshRenderer>()->textureOffset, Vector2(0.4f, 13 * (-1.0f / 60.0f)));
    // A cube's six faces, with two triangles each and three indices per triangle: 6 * 2 * 3 = 36.
    EXPECT_EQ(wool->GetComponent<MeshFilter>()->mesh->triangles.size(), 36u);

    GameObject* rose = s.Instantiate(BlockModelTemplate(s, T::Rose), Vector3(0), math::Identity());
    EXPECT_EQ(rose->GetComponent<MeshRenderer>()->material, "Cutout");
    EXPECT_FALSE(rose->GetComponent<MeshFilter>()->mesh->triangles.empty());

    EXPECT_EQ(BlockModelTemplate(s, T::Teleport), nullptr);
    EXPECT_EQ(BlockModelTemplate(s, T::Air), nullptr);
}

TEST(BlockIconHeadless, GivesNoPictureAndLogsNothing) {
    // This test only means something without a renderer. The BlockIcons suite below creates one
    // and drops it again when it ends, so none may be active here.
    ASSERT_EQ(Renderer::Active(), nullptr);
    Engine engine;
    Scene& s = engine.scene();
    BlockObj* entry = Entry(s, T::Sand);
    Camera* cam = CreateIconCamera(s);
    auto* image = s.CreateObject("Icon")->AddComponent<ui::RawImage>();
    LogCapture log;
    // The image comes back even though nothing was drawn, so a caller can use the result without a
    // special case; only the texture stays null.
    EXPECT_EQ(entry->CreateMenuIcon(cam, image), image);
    EXPECT_EQ(image->texture, nullptr);
    EXPECT_EQ(entry->rt, nullptr);
    EXPECT_TRUE(log.Lines().empty());
}

class BlockIcons : public testing::Test {
protected:
    // The driver variable must be set before SDL opens its video system, and the renderer needs
    // the window's OpenGL context. When either step fails, renderer_ stays null and error_ keeps
    // the reason for SetUp to report.
    static void SetUpTestSuite() {
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        WindowConfig config;
        config.width = 64;
        config.height = 64;
        config.vsync = false;
        window_ = Window::Create(config, &error_);
        if (window_) renderer_ = Renderer::Create(&error_);
        art::RegisterGameTextures();
    }
    // The renderer goes first, while the window and its OpenGL context still exist to free its
    // resources in.
    static void TearDownTestSuite() {
        renderer_.reset();
        window_.reset();
    }
    void SetUp() override {
        // A fatal failure in SetUp makes GoogleTest skip the test body, so the tests can use
        // renderer_ without checking it.
        ASSERT_TRUE(renderer_) << "no OpenGL under SDL's offscreen driver: " << error_;
        Scene& s = engine.scene();
        auto* sun = s.CreateObject("Sun")->AddComponent<Light>();
        sun->transform().SetEulerAngles(Vector3(50, 30, 0));
        auto* settings = s.CreateObject("Render Settings")->AddComponent<RenderSettings>();
        // Fog would mix its own colour into the picture and shift the means that the colour checks
        // compare.
        settings->fog = false;
        cam = CreateIconCamera(s);
        // a menu button: a toggle whose child holds the raw image
        GameObject* button = ui::CreateUiObject(s, "Block Button", ui::CreateCanvas(s, "Menu")->gameObject());
        toggle = button->AddComponent<ui::Toggle>();
        image = ui::CreateUiObject(s, "Icon", button)->AddComponent<ui::RawImage>();
        item = button->AddComponent<BlockUIItem>();
        item->Button = toggle;
        item->renderCam = cam;
    }

    // The share of the picture's pixels that are not see-through, and their mean colour.
    static float Coverage(const Image& img, Vector3* mean) {
        // Counts pixels with alpha above 200 of 255, which leaves out faint edges. In a 64 by 64
        // picture, 1024 such pixels give 1024 / 4096 = 0.25. With none, the mean is zero instead
        // of a division by zero, and callers that only want the share may pass null.
        int n = 0;
        Vector3 sum(0);
        for (int y = 0; y < img.height; ++y)
            for (int x = 0; x < img.width; ++x)
                if (img.At(x, y)[3] > 200) {
                    ++n;
                    sum += Vector3(img.Color(x, y));
                }
        if (mean) *mean = n ? sum / static_cast<float>(n) : Vector3(0);
        return static_cast<float>(n) / static_cast<float>(img.width * img.height);
    }

    Image Picture(BlockObj* entry) {
        Image img;
        EXPECT_TRUE(renderer_->ReadTexture(entry->rt, img));
        // To look at the icons by eye, set EW_ICON_DIR to a folder: each picture read here is also
        // written there under its kind's name, such as GrassBlock.png.
        if (const char* dir = std::getenv("EW_ICON_DIR")) WritePng(std::string(dir) + "/" + EnumName(entry->type) + ".png", img);
        return img;
    }

    static std::unique_ptr<Window> window_;
    static std::unique_ptr<Renderer> renderer_;
    static std::string error_;
    Engine engine;
    // This pointer and the three below refer to objects in this test's scene, which owns them;
    // SetUp fills them anew for each test.
    Camera* cam = nullptr;
    ui::Toggle* toggle = nullptr;
    ui::RawImage* image = nullptr;
    BlockUIItem* item = nullptr;
};
std::unique_ptr<Window> BlockIcons::window_;
std::unique_ptr<Renderer> BlockIcons::renderer_;
std::string BlockIcons::error_;

TEST_F(BlockIcons, AMenuButtonShowsTheRenderedModelAndTheIconIsMadeOnce) {
    BlockObj* grass = Entry(engine.scene(), T::GrassBlock);
    item->SetBlock(grass);
    ASSERT_TRUE(grass->rt);
    EXPECT_EQ(grass->rt->width(), 256);
    EXPECT_EQ(grass->rt->depthBits, 16);
    EXPECT_EQ(image->texture, grass->rt);
    EXPECT_EQ(toggle->targetGraphic(), image);
    EXPECT_EQ(item->CurrentBlock, grass);
    EXPECT_FALSE(cam->gameObject()->activeSelf()) << "the icon camera is off between icons";
    // Looked up without running a frame first, so the copy must be removed within SetBlock and not
    // at the end of a frame.
    EXPECT_FALSE(engine.scene().Find("GrassBlock Model")) << "the model's copy is gone at once";

    Image img = Picture(grass);
    Vector3 mean;
    float covered = Coverage(img, &mean);
    EXPECT_GT(covered, 0.3f) << "the block fills much of its icon";
    EXPECT_LT(covered, 0.95f) << "around it the icon is see-through";
    // A corner pixel with alpha 0 shows that the background was cleared to transparent, not to a
    // colour.
    EXPECT_EQ(img.At(0, 0)[3], 0);

    // a second request renders nothing and gives the same texture
    std::shared_ptr<RenderTexture> first = grass->rt;
    // A marker that no real frame number matches: if the second request rendered again, the field
    // would be overwritten and the last check would fail.
    first->lastRenderedFrame = -7;
    auto* other = engine.scene().CreateObject("Other")->AddComponent<ui::RawImage>();
    EXPECT_EQ(grass->CreateMenuIcon(cam, other), other);
    EXPECT_EQ(other->texture, first);
    EXPECT_EQ(first->lastRenderedFrame, -7);
}

TEST_F(BlockIcons, EachKindGetsItsOwnPicture) {
    BlockObj* red = Entry(engine.scene(), T::WoolRed);
    BlockObj* blue = Entry(engine.scene(), T::WoolBlue);
    BlockObj* rose = Entry(engine.scene(), T::Rose);
    // All three go through the same button, so this also shows that an entry keeps its own texture
    // after the button has moved on to another.
    item->SetBlock(red);
    item->SetBlock(blue);
    item->SetBlock(rose);
    ASSERT_TRUE(red->rt && blue->rt && rose->rt);
    EXPECT_NE(red->rt, blue->rt);
    Vector3 redMean, blueMean, roseMean;
    EXPECT_GT(Coverage(Picture(red), &redMean), 0.3f);
    EXPECT_GT(Coverage(Picture(blue), &blueMean), 0.3f);
    // The bound is far lower than for the cubes because a cut-out flower leaves most of its icon
    // see-through.
    EXPECT_GT(Coverage(Picture(rose), &roseMean), 0.02f);
    // Comparing two channels of the mean, not exact values, leaves room for changes in lighting or
    // shade while still catching swapped or shared pictures.
    EXPECT_GT(redMean.r, redMean.b) << "red wool is red";
    EXPECT_GT(blueMean.b, blueMean.r) << "blue wool is blue";
    EXPECT_EQ(image->texture, rose->rt) << "the button shows the last entry set";
}

}  // namespace
}  // namespace ew
