// The world scene: objects, wiring and tuning.
#include "app/scene/WorldScene.h"

#include "blocks/ShapedTemplates.h"
#include "worldgen/SkyTemplates.h"

#include "engine/scene/Engine.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "persistence/SaveFileStore.h"
#include "persistence/prefs/Serialization.h"
#include "persistence/upgrade/DataVersionUpdater.h"
#include "shell/loading/Loading.h"
#include "world/LoadChunks.h"
#include "world/World.h"
#include "worldgen/ModelLoader.h"
#include "worldgen/TerrainGen.h"

namespace ew::app {

// The second component of velocity drives z, and y gets no movement. Scaling by the frame's time
// keeps the speed independent of the frame rate: velocity (2, 4) over a 0.5 s frame moves 1 along
// x and 2 along z.
void CentreMover::Update() {
    float dt = Time::deltaTime();
    transform().Translate(Vector3(velocity.x * dt, 0, velocity.y * dt));
}

void WorldSaveOnQuit::OnApplicationQuit() {
    // Without a world the quit passes quietly, as the pointer starts null until the builder sets
    // it.
    if (world) world->SaveAll();
}

// The templates are registered first because the world loads its chunk template by path further
// down. The overlay comes before the world, and the world before the streaming and the sky, which
// both take a pointer to it.
WorldScene BuildWorldScene(Engine& engine, const WorldSceneSettings& settings) {
    Scene& scene = engine.scene();
    RegisterChunkTemplates(scene);
    RegisterShapedTemplates(scene);
    WorldScene out;

    // the loading overlay: a canvas above the game's interface, carrying the overlay logic, its
    // full-screen panel and two labels
    Loading::ResetStatics();
    ui::Canvas* loadingCanvas = ui::CreateCanvas(scene, "Loading Canvas");
    // Canvases with a sorting order below 50 are drawn underneath, so a game canvas must stay
    // below that to be covered while loading.
    loadingCanvas->sortingOrder = 50;
    GameObject* canvas = loadingCanvas->gameObject();
    GameObject* panel = ui::CreateUiObject(scene, "Loading Panel", canvas);
    panel->GetComponent<ui::RectTransform>()->Stretch();
    panel->AddComponent<ui::Image>()->color = Vector4(0.16f, 0.30f, 0.42f, 1);
    GameObject* caption = ui::CreateUiObject(scene, "Loading Text", panel);
    // With centred pivots, this 90-high label at offset 40 spans -5 to 85 and the 60-high one at
    // -40 spans -70 to -10, so the two lines don't overlap.
    caption->GetComponent<ui::RectTransform>()->Place(Vector2(0.5f, 0.5f), Vector2(900, 90), Vector2(0, 40));
    auto* captionText = caption->AddComponent<ui::Text>();
    captionText->text = Loading::Caption();
    captionText->fontSize = 56;
    captionText->color = Vector4(1, 0.93f, 0.70f, 1);
    captionText->alignment = ui::TextAnchor::MiddleCenter;
    GameObject* subCaption = ui::CreateUiObject(scene, "Loading Sub Text", panel);
    subCaption->GetComponent<ui::RectTransform>()->Place(Vector2(0.5f, 0.5f), Vector2(900, 60), Vector2(0, -40));
    auto* subText = subCaption->AddComponent<ui::Text>();
    subText->fontSize = 30;
    subText->color = Vector4(0.85f, 0.88f, 0.92f, 1);
    subText->alignment = ui::TextAnchor::MiddleCenter;
    auto* loading = canvas->AddComponent<Loading>();
    // The overlay logic gets handles to the labels and the panel; the second label has no text set
    // here.
    loading->LoadingText = captionText->handle<ui::Text>();
    loading->LoadingSubText = subText->handle<ui::Text>();
    loading->loadingPanel = panel->handle();
    out.loading = loading;

    // the world and its block models
    GameObject* worldObject = scene.CreateObject("World");
    auto* world = worldObject->AddComponent<World>();
    world->worldName = settings.worldName;
    world->chunkTemplate = scene.LoadTemplate(kChunkTemplate);
    BlockModels models = settings.modelsFolder.empty() ? LoadBlockModels() : LoadBlockModels(settings.modelsFolder);
    world->Trees = std::move(models.Trees);
    world->PineTrees = std::move(models.PineTrees);
    world->Grass = std::move(models.Grass);
    world->Seaweed = std::move(models.Seaweed);
    // Model errors don't stop the build: they travel back in the result for the caller to report.
    out.modelErrors = std::move(models.errors);
    world->generator = std::make_shared<TerrainChunkGenerator>();
    // A supplied store wins even when saveFiles is set, and then no save-on-quit component is
    // added here, so saving at quit is left to others.
    if (settings.store) {
        world->store = settings.store;
    } else if (settings.saveFiles) {
        world->store = std::make_shared<SaveFileStore>();
        worldObject->AddComponent<WorldSaveOnQuit>()->world = world;
    }
    DataVersionUpdater::Install();
    out.world = world;

    // the streaming centre (the player carries it once there is one)
    GameObject* centre = scene.CreateObject("Chunk Loader");
    centre->transform().SetPosition(settings.centre);
    centre->AddComponent<CentreMover>()->velocity = settings.centreVelocity;
    auto* streaming = centre->AddComponent<LoadChunks>();
    streaming->world = world;
    if (settings.chunkDistanceDivider) {
        // The value is copied so that the callback holds its own float; a captured reference to
        // the settings could dangle once this function returns.
        const float divider = *settings.chunkDistanceDivider;
        streaming->chunkDistanceDivider = [divider] { return divider; };
    } else {
        streaming->chunkDistanceDivider = [] {
            return Serialization::GetFloat(Serialization::keys::ChunkDistanceDivider, 1.0f);
        };
    }
    // Streaming reaches the overlay through these two callbacks, which use static functions and
    // capture nothing.
    streaming->loadingShowing = [] { return Loading::Showing(); };
    streaming->hideLoading = [] { Loading::Hide(); };
    out.streaming = streaming;
    out.centre = centre;

    // the sky: drifting clouds and storms around the centre
    out.sky = BuildSky(scene, centre, world);
    return out;
}

}  // namespace ew::app
