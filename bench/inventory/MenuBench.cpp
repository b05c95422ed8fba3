// The block menu of the game scene, printed, never asserted: building it with every picture (the
// catalogue's blocks and the 21 dragons, 256 x 256 each) on this machine's GL (Mesa's software
// renderer under SDL's offscreen driver without a display), a second build in a new scene that
// finds the pictures made (as after a trip to the start screen and back), and opening and
// closing it once built. Targets: the build at most 1 s, opening at most 2 ms.
//
// Run: SDL_VIDEODRIVER=offscreen build/<folder>/bench/inventory/bench_inventory
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "app/scene/CreatureTemplates.h"
#include "app/scene/InventoryRig.h"
#include "blocks/BlockModels.h"
#include "blocks/CatalogueObjects.h"
#include "blocks/art/AtlasPainter.h"
#include "creatures/CreatureManager.h"
#include "engine/prefs/MemoryPreferenceStore.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/render/Light.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Renderer.h"
#include "engine/render/Window.h"
#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiRenderer.h"
#include "inventory/InventoryController.h"

namespace {

using Clock = std::chrono::steady_clock;

double Ms(Clock::time_point since) { return std::chrono::duration<double, std::milli>(Clock::now() - since).count(); }

struct Built {
    ew::InventoryController* menu = nullptr;
    double buildMs = 0;
    std::size_t pictures = 0;
};

// A game-like scene: light, the catalogue, the creature templates and manager, the menu; the
// menu draws its pictures at its start (the scene's first frame).
Built BuildMenu(ew::Engine& engine, ew::Renderer& renderer) {
    using namespace ew;
    Scene& s = engine.scene();
    s.CreateObject("Sun")->AddComponent<Light>()->transform().SetRotation(math::Euler(45, 30, 0));
    s.CreateObject("Render Settings")->AddComponent<RenderSettings>();
    std::vector<BlockObj*> catalogue = BuildCatalogue(s);
    app::RegisterCreatureTemplates(s);
    auto* creatures = s.CreateObject("CreatureManager")->AddComponent<CreatureManager>();
    app::AssignCreatureTemplates(*creatures, s);
    GameObject* body = s.CreateObject("Player");
    GameObject* hud = ui::CreateCanvas(s, "Game Canvas")->gameObject();
    app::InventoryRig rig = app::BuildInventory(s, hud, catalogue, creatures, &body->transform());
    Built out;
    out.menu = rig.controller;
    auto start = Clock::now();
    engine.Frame(0.02f);
    renderer.Finish();
    out.buildMs = Ms(start);
    out.pictures = rig.controller->blockButtons.size() + rig.controller->ponyButtons.size();
    return out;
}

}  // namespace

int main() {
    using namespace ew;
    WindowConfig config;
    config.width = 640;
    config.height = 360;
    config.vsync = false;
    std::string error;
    auto window = Window::Create(config, &error);
    if (!window) {
        std::fprintf(stderr, "bench_inventory: %s (try SDL_VIDEODRIVER=offscreen)\n", error.c_str());
        return 1;
    }
    auto renderer = Renderer::Create(&error);
    if (!renderer) {
        std::fprintf(stderr, "bench_inventory: %s\n", error.c_str());
        return 1;
    }
    std::printf("GL: %s (%s driver)\n", window->glRenderer().c_str(), window->videoDriver().c_str());
    art::RegisterGameTextures();
    SetCurrentPreferenceStore(std::make_shared<MemoryPreferenceStore>());
    Engine engine;
    Built first = BuildMenu(engine, *renderer);
    std::printf("menu built with %zu pictures in %.1f ms  [target <= 1000 ms]\n", first.pictures, first.buildMs);

    // a new scene in the same engine: the pictures made before are found again
    engine.scene().DestroyAll();
    Built again = BuildMenu(engine, *renderer);
    std::printf("built again in a new scene: %.1f ms\n", again.buildMs);

    // opening: the toggle and the frame that follows, without drawing and with the interface drawn
    renderer->SetOverlayPass([&](int w, int h) { ui::DrawAllCanvases(engine.scene(), w, h); });
    ui::SetTextureResolver([&](const std::shared_ptr<Texture2D>& t) { return renderer->NativeTextureId(t); });
    for (bool draw : {false, true}) {
        std::vector<double> opens;
        for (int i = 0; i < 50; ++i) {
            auto start = Clock::now();
            again.menu->ToggleInventory();
            engine.Frame(0.02f);
            if (draw) {
                renderer->Render(engine.scene(), config.width, config.height);
                renderer->Finish();
            }
            opens.push_back(Ms(start));
            again.menu->ToggleInventory();
            engine.Frame(0.02f);
        }
        std::sort(opens.begin(), opens.end());
        std::printf("opening the menu, %s: median %.3f ms, max %.3f ms  [target <= 2 ms]\n",
                    draw ? "its frame drawn (world and interface)" : "the toggle and its frame", opens[opens.size() / 2],
                    opens.back());
    }
    std::vector<double> closed;
    for (int i = 0; i < 50; ++i) {
        auto start = Clock::now();
        engine.Frame(0.02f);
        renderer->Render(engine.scene(), config.width, config.height);
        renderer->Finish();
        closed.push_back(Ms(start));
    }
    std::sort(closed.begin(), closed.end());
    std::printf("a frame drawn with the menu closed, for comparison: median %.3f ms\n", closed[closed.size() / 2]);
    ui::ShutdownUiRenderer();
    return 0;
}
