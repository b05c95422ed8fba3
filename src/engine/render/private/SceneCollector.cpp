/*
 * Sorts a scene's live, enabled components into typed lists in one pass. Collect empties the
 * output, asks KindOf for each component's kind and appends it to the matching list, so every list
 * keeps creation order. The lists hold borrowed pointers, valid only while the components exist.
 */
#include "engine/render/private/SceneCollector.h"

#include <typeinfo>

#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/TextMesh.h"
#include "engine/scene/Mesh.h"
#include "engine/scene/Scene.h"

namespace ew {

void SceneItems::Clear() {
    renderers.clear();
    cameras.clear();
    lights.clear();
    particleSystems.clear();
    texts.clear();
    settings = nullptr;
}

SceneCollector::Kind SceneCollector::KindOf(Component* c) {
    // Keyed by the dynamic type, so a subclass of Light gets its own entry, which still maps to
    // Kind::Light.
    std::type_index type(typeid(*c));
    auto it = kinds_.find(type);
    if (it != kinds_.end()) return it->second;
    Kind k = Kind::Other;
    if (dynamic_cast<MeshRenderer*>(c)) k = Kind::Renderer;
    else if (dynamic_cast<Camera*>(c)) k = Kind::Camera;
    else if (dynamic_cast<Light*>(c)) k = Kind::Light;
    else if (dynamic_cast<ParticleSystem*>(c)) k = Kind::Particles;
    else if (dynamic_cast<TextMesh*>(c)) k = Kind::Text;
    else if (dynamic_cast<RenderSettings*>(c)) k = Kind::Settings;
    // Other is stored too, so classes that match nothing run the casts only once.
    kinds_.emplace(type, k);
    return k;
}

void SceneCollector::Collect(const Scene& scene, SceneItems& out) {
    out.Clear();
    for (Component* c : scene.componentsInCreationOrder()) {
        // Must come before KindOf, which dereferences the pointer.
        if (!c || c->IsDestroyed()) continue;
        Kind k = KindOf(c);
        if (k == Kind::Other || !c->isActiveAndEnabled()) continue;
        switch (k) {
            // The static casts here rely on KindOf having proved the type with a dynamic_cast.
            case Kind::Renderer: out.renderers.push_back(static_cast<MeshRenderer*>(c)); break;
            case Kind::Camera: out.cameras.push_back(static_cast<Camera*>(c)); break;
            case Kind::Light: out.lights.push_back(static_cast<Light*>(c)); break;
            case Kind::Particles: out.particleSystems.push_back(static_cast<ParticleSystem*>(c)); break;
            case Kind::Text: out.texts.push_back(static_cast<TextMesh*>(c)); break;
            case Kind::Settings:
                // The earliest created enabled settings win; later ones are ignored.
                if (!out.settings) out.settings = static_cast<RenderSettings*>(c);
                break;
            case Kind::Other: break;
        }
    }
}

}  // namespace ew
