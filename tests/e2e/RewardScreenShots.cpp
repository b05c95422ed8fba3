// The reward screen and the free-gift button drawn in a real window under SDL's offscreen
// driver, with real block pictures. Each picture is written as a PNG (to look at) and checked where
// a viewer would look: the banner's text at the top, the blocks' pictures in a row in the middle,
// the offer in the accent colour near the bottom, the gift button at the right edge.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "app/scene/RewardScreenRig.h"
#include "blocks/BlockModels.h"
#include "blocks/BlockObj.h"
#include "blocks/art/AtlasPainter.h"
#include "engine/host/HostBridge.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/render/Camera.h"
#include "engine/render/Image.h"
#include "engine/render/Light.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Renderer.h"
#include "engine/render/Window.h"
#include "engine/scene/Engine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Style.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiRenderer.h"
#include "inventory/EggController.h"
#include "inventory/PopupVideo.h"
#include "inventory/VideoWatchReward.h"
#include "support/OffscreenView.h"

// Mesa's drivers keep allocations until process exit; leak checks would report them as ours.
extern "C" const char* __asan_default_options() {
    return "detect_leaks=0";
}

namespace ew::app {
namespace {

constexpr int kW = 960;
constexpr int kH = 540;

// The plain mean of the three channels, alpha ignored: pure yellow (1, 1, 0) gives about 0.67, so
// only near-white pixels pass a limit of 0.85.
float Brightness(const Vector4& c) {
    return (c.r + c.g + c.b) / 3;
}

using test::CountPixels;

// One window and renderer serve the whole suite, while each test gets its own engine, scene and
// preference store. Whatever a test hands to the shared renderer has to be taken back in TearDown.
class RewardScreens : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        view_ = new test::OffscreenView;
        // The textures are registered only once the view is open. A failed open is not reported
        // here: SetUp finds no renderer and fails each test with the view's error.
        if (view_->Open(kW, kH))
            art::RegisterGameTextures();
        renderer_ = view_->renderer();
    }
    static void TearDownTestSuite() {
        delete view_;
        view_ = nullptr;
        renderer_ = nullptr;
    }
    void SetUp() override {
        ASSERT_TRUE(renderer_) << "no OpenGL under SDL's offscreen driver: " << view_->error();
        HostBridge::ClearForTests();
        HostBridge::Attach(engine);
        Scene& s = engine.scene();
        GameObject* cam = s.CreateObject("Main Camera");
        cam->tag = "MainCamera";
        cam->AddComponent<Camera>()->backgroundColor = Vector4(0.45f, 0.68f, 0.92f, 1);
        s.CreateObject("EventSystem")->AddComponent<ui::EventSystem>();
        auto* sun = s.CreateObject("Sun")->AddComponent<Light>();
        sun->transform().SetEulerAngles(Vector3(50, 30, 0));
        s.CreateObject("Render Settings")->AddComponent<RenderSettings>()->fog = false;
        // The picture camera starts switched off and is handed to the reward screen, which needs
        // it only while it makes the blocks' pictures.
        iconCamera = CreateIconCamera(s);
        iconCamera->gameObject()->SetActive(false);
        // The callback holds this fixture's engine, but the renderer outlives the fixture.
        renderer_->SetOverlayPass([this](int w, int h) { ui::DrawAllCanvases(engine.scene(), w, h); });
    }
    void TearDown() override {
        // This goes first, so that the renderer keeps no callback into a scene being emptied or an
        // engine about to be destroyed.
        renderer_->SetOverlayPass(nullptr);
        engine.scene().DestroyAll();
        HostBridge::ClearForTests();
    }
    // The entry belongs to the test's scene, so DestroyAll removes it and callers only borrow the
    // pointer.
    BlockObj* Entry(BlockObj::BlockType type) {
        auto* e = engine.scene().CreateObject(EnumName(type))->AddComponent<BlockObj>();
        e->type = type;
        e->category = BlockObj::BlockCategory::Basic;
        e->model = BlockModelTemplate(engine.scene(), type);
        return e;
    }
    // Small steps let the animation pass through its stages as in play; 2.3 seconds is about 115
    // frames.
    void RunSeconds(float seconds) {
        for (float t = 0; t < seconds; t += 0.02f)
            engine.Frame(0.02f);
    }
    // Runs one more frame before drawing, so a click made just before shows its effect. Each shot
    // therefore also moves the clock on by 0.02 seconds.
    ew::Image Shot(const std::string& name) {
        engine.Frame(0.02f);
        renderer_->Render(engine.scene(), kW, kH);
        ew::Image img;
        EXPECT_TRUE(renderer_->ReadPixels(img));
        std::filesystem::path dir =
            std::getenv("EW_REWARD_SHOTS") ? std::getenv("EW_REWARD_SHOTS") : EW_REWARD_SHOTS_DIR;
        std::filesystem::create_directories(dir);
        EXPECT_TRUE(WritePng((dir / (name + ".png")).string(), img));
        return img;
    }

    // Declared before the engine, so it is set up first and destroyed last: the engine never runs
    // outside the scoped store.
    ScopedPreferenceStore prefs;
    Engine engine;
    Camera* iconCamera = nullptr;
    static inline test::OffscreenView* view_ = nullptr;
    static inline Renderer* renderer_ = nullptr;
};

TEST_F(RewardScreens, ThreeNewBlocksAndTheOfferOfMore) {
    using T = BlockObj::BlockType;
    const std::vector<BlockObj*> blocks = {Entry(T::Stone), Entry(T::Glass), Entry(T::GrassBlock)};
    RewardScreen screen = BuildRewardScreen(engine.scene(), nullptr, nullptr, iconCamera);
    engine.Frame(0.02f);
    screen.controller->ShowRewardScreen(blocks, false);
    // No frame has run since the call, so the pictures must have been made inside ShowRewardScreen
    // itself.
    for (BlockObj* b : blocks)
        ASSERT_TRUE(b->rt) << EnumName(b->type) << " has its picture";
    EXPECT_FALSE(iconCamera->gameObject()->activeSelf()) << "the picture camera is off again";

    RunSeconds(2.3f);  // the banner done, two blocks shown
    ew::Image animating = Shot("reward_animating");
    // A tap cuts the animation short: the next shot, one frame later, must already hold all three
    // blocks and the offer.
    screen.tapArea->onClick.Invoke();
    ew::Image final = Shot("reward_final");

    // Sampled at the left edge, halfway down, away from the row of blocks.
    const Vector4 background = final.Color(8, kH / 2);
    auto differs = [&](const Vector4& c) { return glm::length(Vector3(c) - Vector3(background)) > 0.15f; };
    EXPECT_GT(CountPixels(final, 0.3f, 0.08f, 0.7f, 0.26f, [](const Vector4& c) { return c.r > 0.8f && c.g > 0.7f; }), 300)
        << "the banner's golden text";
    // the row: three pictures side by side around the middle, 200 canvas units apart
    const float pitch = 200.0f / 1280.0f;
    // For i = -1, x is 0.5 - 0.156 = 0.344, about pixel 330. The box is about 58 by 65 pixels,
    // some 3700 in all, so 400 asks for roughly a ninth of it.
    for (int i = -1; i <= 1; ++i) {
        const float x = 0.5f + static_cast<float>(i) * pitch;
        EXPECT_GT(CountPixels(final, x - 0.03f, 0.40f, x + 0.03f, 0.52f, differs), 400) << "block " << i + 1;
    }
    // The box covers only the strip just left of the third block's centre, x from about 0.596 to
    // 0.656.
    EXPECT_LT(CountPixels(animating, 0.5f + pitch - 0.06f, 0.40f, 0.5f + pitch, 0.52f, differs), 50)
        << "the third block not yet shown while animating";
    const Vector4 accent = ui::style().accent;
    EXPECT_GT(CountPixels(final, 0.35f, 0.68f, 0.65f, 0.80f,
                    [&](const Vector4& c) { return glm::length(Vector3(c) - Vector3(accent)) < 0.15f; }),
              1000)
        << "the offer of more blocks";
}

TEST_F(RewardScreens, TheGiftButtonOffersADragon) {
    GameObject* hud = ui::CreateCanvas(engine.scene(), "Game Canvas")->gameObject();
    auto* egg = engine.scene().CreateObject("Egg")->AddComponent<EggController>();
    PopupVideoButton gift = BuildPopupVideo(engine.scene(), hud, nullptr, egg, nullptr);
    engine.Frame(0.02f);
    ASSERT_EQ(gift.label->text, "获得新的 \n龙!");
    ew::Image img = Shot("popup_video");
    EXPECT_GT(CountPixels(img, 0.80f, 0.25f, 0.93f, 0.53f, [](const Vector4& c) { return c.r > 0.85f && c.b < 0.4f; }), 1500)
        << "the orange button at the right";
    // This box lies inside the button's. A pixel counted as orange has blue below 0.4, so its
    // brightness stays under 0.8 and it can't pass for caption.
    EXPECT_GT(CountPixels(img, 0.81f, 0.30f, 0.92f, 0.39f, [](const Vector4& c) { return Brightness(c) > 0.85f; }), 60)
        << "its caption";
}

}  // namespace
}  // namespace ew::app
