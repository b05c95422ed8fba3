// Chunk templates: the chunk object (chunk, opaque mesh holder and renderer, main collider) and
// its water, transparent and no-walk children, plus the plants' effect templates.
#include "app/scene/WorldScene.h"

#include "blocks/EffectTemplates.h"
#include "engine/scene/Collider.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Mesh.h"
#include "engine/scene/Scene.h"
#include "world/Chunk.h"

namespace ew::app {
namespace {

GameObject* MeshChild(Scene& scene, const char* name, const char* material, bool collider) {
    GameObject* go = scene.CreateObject(name);
    go->AddComponent<MeshFilter>()->mesh = std::make_shared<Mesh>();
    go->AddComponent<MeshRenderer>()->material = material;
    if (collider) go->AddComponent<MeshCollider>();
    return go;
}

}  // namespace

void RegisterChunkTemplates(Scene& scene) {
    using MoxVoxel::Chunk;
    scene.RegisterTemplate(kWaterChunkTemplate,
                           [](Scene& s) { return MeshChild(s, "Water", Chunk::kWaterMaterial, false); });
    scene.RegisterTemplate(kTransparentChunkTemplate,
                           [](Scene& s) { return MeshChild(s, "Transparent", Chunk::kTransparentMaterial, false); });
    // the no-walk collider is for ray casts (targeting plants), not for walking: the physics
    // layer puts it on its own layer
    scene.RegisterTemplate(kNoWalkChunkTemplate, [](Scene& s) {
        GameObject* go = MeshChild(s, "NoWalk", Chunk::kNoWalkMaterial, true);
        go->layer = 2;
        return go;
    });
    scene.RegisterTemplate(kChunkTemplate, [](Scene& s) {
        GameObject* go = MeshChild(s, "Chunk", Chunk::kOpaqueMaterial, true);
        go->tag = "Chunk";
        // mesh holder and collider first: the chunk takes them when it wakes
        auto* chunk = go->AddComponent<Chunk>();
        chunk->waterTemplate = s.LoadTemplate(kWaterChunkTemplate);
        chunk->transparentTemplate = s.LoadTemplate(kTransparentChunkTemplate);
        chunk->transparentNoWalkTemplate = s.LoadTemplate(kNoWalkChunkTemplate);
        return go;
    });
    RegisterEffectTemplates(scene);
}

}  // namespace ew::app
