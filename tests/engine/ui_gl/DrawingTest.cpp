// The interface's draw pass on a real OpenGL context (SDL's offscreen driver): a canvas with a Chinese
// label, a panel, a button and a ring fill, checked the way a viewer would look at them.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "engine/render/Camera.h"
#include "engine/render/Image.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"
#include "engine/render/Window.h"
#include "engine/scene/Engine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/FontGlyphs.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/LogView.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Style.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UiRenderer.h"

// Mesa's offscreen EGL stack keeps a few small allocations until exit, in its own threads, so
// this binary does not check for leaks; the toolkit's other tests (test_engine_ui) do.
extern "C" const char* __asan_default_options() {
    return "detect_leaks=0";
}

namespace ew::ui::test {
namespace {

constexpr int kW = 320;
constexpr int kH = 180;

struct Region {
    int bright = 0;  // pixels brighter than the background
    int total = 0;
};

Region Count(const ew::Image& img, int x0, int y0, int x1, int y1) {
    Region r;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            Vector4 c = img.Color(x, y);
            r.total++;
            if (c.r + c.g + c.b > 1.5f)
                r.bright++;
        }
    return r;
}

class DrawingTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        WindowConfig config;
        config.width = kW;
        config.height = kH;
        config.vsync = false;
        window_ = Window::Create(config, &error_).release();
        if (window_)
            renderer_ = Renderer::Create(&error_).release();
    }
    static void TearDownTestSuite() {
        ShutdownUiRenderer();
        delete renderer_;
        delete window_;
        renderer_ = nullptr;
        window_ = nullptr;
    }
    void SetUp() override {
        ASSERT_TRUE(window_) << "no OpenGL window under SDL's offscreen driver: " << error_;
        ASSERT_TRUE(renderer_) << error_;
        GameObject* cam = engine.scene().CreateObject("Camera");
        cam->tag = "MainCamera";
        cam->AddComponent<Camera>()->backgroundColor = {0, 0, 0, 1};
        renderer_->SetOverlayPass([this](int w, int h) { DrawAllCanvases(engine.scene(), w, h); });
    }
    void TearDown() override {
        renderer_->SetOverlayPass(nullptr);
        engine.scene().DestroyAll();
    }
    ew::Image Draw() {
        renderer_->Render(engine.scene(), kW, kH);
        ew::Image img;
        EXPECT_TRUE(renderer_->ReadPixels(img));
        if (const char* dir = std::getenv("EW_UI_SHOTS"))
            WritePng(std::string(dir) + "/ui_drawing.png", img);
        return img;
    }
    GameObject* Add(const std::string& name, GameObject* parent, Vector2 anchor, Vector2 size, Vector2 pos = {0, 0}) {
        GameObject* go = CreateUiObject(engine.scene(), name, parent);
        go->GetComponent<RectTransform>()->Place(anchor, size, pos);
        return go;
    }

    Engine engine;
    static inline Window* window_ = nullptr;
    static inline Renderer* renderer_ = nullptr;
    static inline std::string error_;
};

TEST_F(DrawingTest, ChineseLabelPanelsAndFillsAppearWhereTheyAre) {
    Canvas* canvas = CreateCanvas(engine.scene(), "Canvas", {kW, kH});
    GameObject* root = canvas->gameObject();
    // a blue panel on the left third
    auto* panel = Add("Panel", root, {0, 0.5f}, {100, 180})->AddComponent<Image>();
    panel->color = {0.1f, 0.2f, 0.9f, 1};
    // the loading caption, white, on the right
    auto* label = Add("Caption", root, {1, 1}, {200, 60})->AddComponent<Text>();
    label->text = "建造世界中";
    label->fontSize = 32;
    label->alignment = TextAnchor::MiddleCenter;
    // a button in the toolkit's look at the bottom right, a half ring at the bottom left
    Add("Play", root, {1, 0}, {120, 50}, {-10, 10})->AddComponent<Button>();
    auto* ring = Add("Ring", root, {0, 0}, {60, 60}, {120, 10})->AddComponent<Image>();
    ring->type = ImageType::Filled;
    ring->fillMethod = FillMethod::Radial360;
    ring->fillOrigin = 2;
    ring->fillAmount = 0.5f;
    // a texture painted in code, top half red, bottom half green
    auto tex = std::make_shared<Texture2D>(ew::Image(2, 2));
    tex->image.SetColor(0, 0, {1, 0, 0, 1});
    tex->image.SetColor(1, 0, {1, 0, 0, 1});
    tex->image.SetColor(0, 1, {0, 1, 0, 1});
    tex->image.SetColor(1, 1, {0, 1, 0, 1});
    Add("Picture", root, {0.5f, 1}, {20, 40}, {0, -10})->AddComponent<RawImage>()->texture = tex;

    ew::Image img = Draw();
    ASSERT_EQ(img.width, kW);
    const UiRenderStats& stats = GetUiRenderStats();
    EXPECT_TRUE(stats.cjkFont);
    EXPECT_TRUE(UiGlyphs().Contains(U'建'));
    EXPECT_GT(stats.drawCalls, 0);

    Vector4 p = img.Color(50, 90);
    EXPECT_NEAR(p.b, 0.9f, 0.02f);
    EXPECT_NEAR(p.r, 0.1f, 0.02f);
    Vector4 bg = img.Color(125, 90);
    EXPECT_LT(bg.r + bg.g + bg.b, 0.05f);  // the camera's background between the widgets

    // the caption: strokes, not a filled box, and inside its rect only
    Region caption = Count(img, 120, 0, 320, 60);
    EXPECT_GT(caption.bright, caption.total / 20);
    EXPECT_LT(caption.bright, caption.total / 2);
    EXPECT_EQ(Count(img, 120, 62, 320, 110).bright, 0);

    Vector4 button = img.Color(320 - 70, 180 - 35);
    EXPECT_GT(button.b, 0.6f);
    EXPECT_LT(button.r, 0.4f);

    // the half ring from the top, clockwise, covers the right half of its square
    Vector4 filled = img.Color(120 + 45, 180 - 40);
    Vector4 empty = img.Color(120 + 15, 180 - 40);
    EXPECT_GT(filled.r + filled.g + filled.b, 2.5f);
    EXPECT_LT(empty.r + empty.g + empty.b, 0.05f);

    // the texture's first row is drawn at the top
    EXPECT_GT(img.Color(160, 15).r, 0.9f);
    EXPECT_GT(img.Color(160, 40).g, 0.9f);
}

TEST_F(DrawingTest, NewCharactersGrowTheFontAtlasAndAnInputFieldShowsItsText) {
    Canvas* canvas = CreateCanvas(engine.scene(), "Canvas", {kW, kH});
    auto* label = Add("Label", canvas->gameObject(), {0.5f, 1}, {300, 60})->AddComponent<Text>();
    label->text = "abc";
    label->fontSize = 30;
    Draw();
    int builds = GetUiRenderStats().atlasBuilds;
    Draw();
    EXPECT_EQ(GetUiRenderStats().atlasBuilds, builds);  // nothing new, nothing rebuilt

    label->text = "飞龙";
    ew::Image img = Draw();
    EXPECT_EQ(GetUiRenderStats().atlasBuilds, builds + 1);
    EXPECT_GT(Count(img, 0, 0, kW, 60).bright, 50);

    auto* field = Add("Field", canvas->gameObject(), {0.5f, 0}, {300, 60}, {0, 10})->AddComponent<InputField>();
    field->SetText("你好");
    img = Draw();
    // dark text on the field's light background
    Region light = Count(img, 20, 180 - 65, 300, 180 - 15);
    EXPECT_GT(light.bright, light.total / 2);
    EXPECT_LT(light.bright, light.total);
}

TEST_F(DrawingTest, WidgetsWithoutPicturesDrawInTheToolkitLook) {
    Canvas* canvas = CreateCanvas(engine.scene(), "Canvas", {kW, kH});
    GameObject* root = canvas->gameObject();
    Add("Sound", root, {0, 1}, {60, 30}, {10, -10})->AddComponent<Toggle>()->SetIsOn(true);
    Add("Music", root, {0, 1}, {60, 30}, {80, -10})->AddComponent<Toggle>();
    auto* slider = Add("Sensitivity", root, {0, 1}, {200, 30}, {10, -50})->AddComponent<Slider>();
    slider->SetValue(0.75f);
    auto* console = Add("Console", root, {0, 0}, {320, 80})->AddComponent<LogView>();
    console->fontSize = 14;
    console->AddLine("Chunk saved", {1, 1, 1, 1});
    console->AddLine("MoxMsgBox: TitleLabel is null", {1, 1, 0, 1});
    console->AddLine("缺少 AudioClip", {1, 0, 0, 1});
    console->scroll.y = 99999;

    ew::Image img = Draw();
    const Style& st = style();
    auto near = [](Vector4 a, Vector4 b) { return glm::length(Vector3(a) - Vector3(b)) < 0.08f; };
    EXPECT_TRUE(near(img.Color(20, 25), st.accent));  // the switch that is on
    EXPECT_TRUE(near(img.Color(125, 25), st.track));  // the one that is off, right of its knob
    // slider: filled up to three quarters, then the bare track
    EXPECT_TRUE(near(img.Color(10 + 60, 65), st.accent));
    EXPECT_TRUE(near(img.Color(10 + 185, 65), st.track));
    // the console's last line is red, and the lines are inside the dark box
    int red = 0;
    for (int y = 100; y < 180; ++y)
        for (int x = 0; x < 200; ++x) {
            Vector4 c = img.Color(x, y);
            if (c.r > 0.8f && c.g < 0.3f)
                ++red;
        }
    EXPECT_GT(red, 20);
}

}  // namespace
}  // namespace ew::ui::test
