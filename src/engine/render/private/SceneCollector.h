// Finds the things a frame draws: one pass over the scene's components, sorting them by kind.
// The kind of each component class is worked out once and cached, so the pass costs a table
// lookup per component rather than a chain of dynamic casts.
#pragma once

#include <typeindex>
#include <unordered_map>
#include <vector>

namespace ew {

class Camera;
class CameraEffects;
class Component;
class Light;
class MeshRenderer;
class ParticleSystem;
class RenderSettings;
class Scene;
class TextMesh;

struct SceneItems {
    std::vector<MeshRenderer*> renderers;
    std::vector<Camera*> cameras;
    std::vector<Light*> lights;
    std::vector<ParticleSystem*> particleSystems;
    std::vector<TextMesh*> texts;
    const RenderSettings* settings = nullptr;

    void Clear();
};

class SceneCollector {
public:
    // Only components that are enabled on active objects.
    void Collect(const Scene& scene, SceneItems& out);

private:
    enum class Kind { Other, Renderer, Camera, Light, Particles, Text, Settings };
    Kind KindOf(Component* c);
    std::unordered_map<std::type_index, Kind> kinds_;
};

}  // namespace ew
