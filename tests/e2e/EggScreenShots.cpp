// The egg screen drawn in a real window under SDL's offscreen driver, with the game's dragon
// templates: the whole egg, and the hatchling grown in front of the opened egg. Each picture is
// written as a PNG (egg-screen/, to look at) and checked where a player would look: the stage's
// picture shows the egg in the middle of the screen, the grown dragon fills much more of it, and
// the title is written above.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "app/scene/CreatureTemplates.h"
#include "app/scene/EggScreenRig.h"
#include "creatures/CreatureManager.h"
#include "creatures/art/VoxelModel.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/render/Camera.h"
#include "engine/render/Image.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"
#include "engine/render/Window.h"
#include "engine/scene/Engine.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/UiRenderer.h"
#include "inventory/EggController.h"
#include "persistence/prefs/Serialization.h"
#include "support/OffscreenView.h"

// Mesa's drivers keep allocations until process exit; leak checks would report them as ours.
extern "C" const char* __asan_default_options() {
    return "detect_leaks=0";
}

namespace ew::app {
namespace {

constexpr int kW = 960;
constexpr int kH = 540;

// Pixels in a box (fractions of the picture, from the top left) that differ from `from`.
int PixelsUnlike(const ew::Image& img, float x0, float y0, float x1, float y1, const Vector4& from) {
    return test::CountPixels(img, x0, y0, x1, y1, [&from](const Vector4& c) {
        return glm::length(Vector3(c) - Vector3(from)) > 0.08f;
    });
}

class EggStep : public Component {
public:
    EggController* egg = nullptr;
    void Update() override { egg->OnUpdate(Time::deltaTime()); }
};

TEST(EggScreenShots, TheEggAndTheGrownHatchling) {
    test::OffscreenView view;
    ASSERT_TRUE(view.Open(kW, kH)) << "no OpenGL under SDL's offscreen driver: " << view.error();
    Renderer* renderer = view.renderer();
    creature_art::RegisterCreatureTextures();
    {
        ScopedPreferenceStore prefs;
        Engine engine;
        Scene& s = engine.scene();
        Serialization::SetInt(Serialization::keys::SpawnComplete, 1);
        GameObject* cam = s.CreateObject("Main Camera");
        cam->tag = "MainCamera";
        cam->AddComponent<Camera>();
        s.CreateObject("EventSystem")->AddComponent<ui::EventSystem>();
        RegisterCreatureTemplates(s);
        auto* manager = s.CreateObject("CreatureManager")->AddComponent<CreatureManager>();
        AssignCreatureTemplates(*manager, s);
        EggScreen screen = BuildEggScreen(s, nullptr, manager);
        s.CreateObject("EggStep")->AddComponent<EggStep>()->egg = screen.controller;
        // the picture is the texture the stage's camera drew into (the view resolves it as the game does)
        renderer->SetOverlayPass([&engine](int w, int h) { ui::DrawAllCanvases(engine.scene(), w, h); });
        auto frames = [&engine](int n) {
            for (int i = 0; i < n; ++i)
                engine.Frame(1.0f / 60);
        };
        const std::filesystem::path dir = std::getenv("EW_EGG_SHOTS") ? std::getenv("EW_EGG_SHOTS") : EW_EGG_SHOTS_DIR;
        std::filesystem::create_directories(dir);
        auto shot = [&](const std::string& name) {
            frames(1);
            renderer->Render(engine.scene(), kW, kH);
            ew::Image img;
            EXPECT_TRUE(renderer->ReadPixels(img));
            EXPECT_TRUE(WritePng((dir / (name + ".png")).string(), img));
            return img;
        };

        frames(1);
        screen.controller->StartHatching(false);
        frames(30);
        ew::Image whole = shot("egg_whole");
        const Vector4 background = whole.Color(kW / 20, kH / 2);
        // the egg stands in the middle; the screen's edges show only the background
        const int egg = PixelsUnlike(whole, 0.4f, 0.35f, 0.6f, 0.75f, background);
        EXPECT_GT(egg, 4000) << "the egg in the middle";
        EXPECT_LT(PixelsUnlike(whole, 0.0f, 0.3f, 0.15f, 0.7f, background), 50) << "nothing at the left edge";
        EXPECT_GT(PixelsUnlike(whole, 0.25f, 0.05f, 0.65f, 0.2f, background), 200) << "the title";

        screen.eggButton->onClick.Invoke();
        frames(150);
        ew::Image grown = shot("egg_grown");
        const int dragon = PixelsUnlike(grown, 0.2f, 0.15f, 0.8f, 0.85f, background);
        EXPECT_GT(dragon, PixelsUnlike(whole, 0.2f, 0.15f, 0.8f, 0.85f, background) * 3 / 2) << "the grown dragon";
        EXPECT_GT(PixelsUnlike(grown, 0.3f, 0.74f, 0.7f, 0.84f, background), 500) << "the unlock-more button";
        renderer->SetOverlayPass(nullptr);
        s.DestroyAll();
    }
}

}  // namespace
}  // namespace ew::app
