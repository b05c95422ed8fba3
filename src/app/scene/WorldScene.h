// Assembly of the game world scene: the world with its chunk templates and block models, the
// terrain generator, chunk streaming on a centre object, and the loading overlay. This is what
// a scene file would hold: objects, wiring and tuning values.
#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/math/MathUtil.h"
#include "engine/scene/Component.h"
#include "world/ChunkHooks.h"

namespace ew {
class Engine;
class Scene;
class World;
class LoadChunks;
class Loading;
class GameObject;
class CloudController;
}  // namespace ew

namespace ew::app {

// Template paths registered by RegisterChunkTemplates.
inline constexpr const char* kChunkTemplate = "Prefabs/Chunk";
inline constexpr const char* kWaterChunkTemplate = "Prefabs/Chunk Water";
inline constexpr const char* kTransparentChunkTemplate = "Prefabs/Chunk Transparent";
inline constexpr const char* kNoWalkChunkTemplate = "Prefabs/Chunk NoWalk";

// The chunk template and its three child templates, and the effect templates that plants carry
// ("Particles/Fairy", "Particles/Fish", "Particles/Seahorse", see EffectTemplates.h).
void RegisterChunkTemplates(Scene& scene);

struct WorldSceneSettings {
    Vector3 centre{0, 20, 0};
    Vector2 centreVelocity{0, 0};  // x and z, units per second
    // A fixed streaming divider for a world shown without the settings (tests, benchmarks). Unset,
    // streaming follows the stored "Chunk Distance Divider", read as it searches, so a level
    // chosen on the settings screen or stored by an earlier run takes effect at once.
    std::optional<float> chunkDistanceDivider;
    std::string worldName = "world2";
    std::shared_ptr<ChunkStore> store;  // null: the save files when saveFiles is set, else nothing is kept
    bool saveFiles = false;             // keep changed chunks in the world's save folder
    std::filesystem::path modelsFolder;  // empty: the shipped models
};

struct WorldScene {
    World* world = nullptr;
    LoadChunks* streaming = nullptr;
    Loading* loading = nullptr;
    GameObject* centre = nullptr;
    CloudController* sky = nullptr;
    std::vector<std::string> modelErrors;
};

// Moves its object over the ground at a fixed velocity (the streaming centre in headless runs).
class CentreMover : public Component {
public:
    Vector2 velocity{0, 0};
    void Update() override;
};

// Saves the world's changed chunks when the application quits. The game manager's save-all does
// the same once it is in the scene; a second save of a chunk writes the same file again.
class WorldSaveOnQuit : public Component {
public:
    World* world = nullptr;
    void OnApplicationQuit() override;
};

WorldScene BuildWorldScene(Engine& engine, const WorldSceneSettings& settings);

}  // namespace ew::app
