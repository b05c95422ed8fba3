// The dragon menu's 21 pictures (256 × 256 each), printed, never asserted: the time from making
// each kind's copy to the finished picture, as the menu draws them, on this machine's GL (Mesa's
// software renderer under SDL's offscreen driver when there is no display). Target: at most 1 s
// for all 21. The first round uploads the meshes and builds the programs' caches; later rounds
// show the steady cost.
//
// Run: SDL_VIDEODRIVER=offscreen build/<folder>/bench/creatures/bench_creatures_pictures
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "creatures/art/MenuPicture.h"
#include "creatures/art/Models.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"
#include "engine/render/Window.h"
#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"

int main() {
    using namespace ew;
    using Clock = std::chrono::steady_clock;
    WindowConfig config;
    config.width = 320;
    config.height = 180;
    config.vsync = false;
    std::string error;
    auto window = Window::Create(config, &error);
    if (!window) {
        std::fprintf(stderr, "bench_creatures_pictures: %s (try SDL_VIDEODRIVER=offscreen)\n", error.c_str());
        return 1;
    }
    auto renderer = Renderer::Create(&error);
    if (!renderer) {
        std::fprintf(stderr, "bench_creatures_pictures: %s\n", error.c_str());
        return 1;
    }
    std::printf("GL: %s (%s driver)\n", window->glRenderer().c_str(), window->videoDriver().c_str());
    Engine engine;
    Scene& scene = engine.scene();
    scene.CreateObject("Sun")->AddComponent<Light>()->transform().SetRotation(math::Euler(45, 30, 0));
    scene.CreateObject("Render Settings")->AddComponent<RenderSettings>();
    GameObject* camObject = scene.CreateObject("Menu Camera");
    auto* camera = camObject->AddComponent<Camera>();
    creature_art::SetUpMenuCamera(*camera);
    camObject->SetActive(false);

    for (int round = 0; round < 4; ++round) {
        auto start = Clock::now();
        for (int i = 0; i < Creature::kCreatureTypeCount; ++i) {
            GameObject* copy = creature_art::BuildDragon(scene, static_cast<Creature::CreatureType>(i));
            std::shared_ptr<RenderTexture> picture = creature_art::DrawMenuPicture(*camera, *copy);
            scene.DestroyImmediate(copy);
        }
        renderer->Finish();
        double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
        std::printf("%s: 21 menu pictures of %d x %d in %.1f ms (%.2f ms each)  [target <= 1000 ms]\n",
                    round == 0 ? "first round (meshes made and uploaded)" : "again", creature_art::kMenuPictureSize,
                    creature_art::kMenuPictureSize, ms, ms / Creature::kCreatureTypeCount);
    }
    return 0;
}
