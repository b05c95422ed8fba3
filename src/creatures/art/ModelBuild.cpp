// Putting the models into a scene, with the meshes and state machines made once per engine.
#include <array>
#include <vector>

#include "creatures/art/CreatureAnimators.h"
#include "creatures/art/Models.h"
#include "creatures/art/Palettes.h"
#include "engine/anim/Animator.h"
#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Mesh.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Services.h"

namespace ew::creature_art {
namespace {

// What every copy of a creature shares within one engine.
struct CreatureArtCache {
    // The plans are held here because each build reads them by reference instead of making its
    // tables again.
    ModelPlan dragon = DragonPlan(), pony = PonyPlan(), egg = EggPlan();
    // One list for each dragon type, indexed by its number, since the types share a plan but
    // differ in palette. The pony and the egg have a single palette and need one list each.
    std::array<std::vector<std::shared_ptr<Mesh>>, Creature::kCreatureTypeCount> dragonMeshes;
    std::vector<std::shared_ptr<Mesh>> ponyMeshes, eggMeshes;
    std::shared_ptr<const anim::AnimatorController> dragonController, ponyController, eggController;
};

// A scene that belongs to no engine falls back to the current services, so its models share
// whatever cache is found there.
CreatureArtCache& Cache(Scene& scene) {
    Services& services = scene.engine() ? scene.engine()->services() : Services::Current();
    return services.Get<CreatureArtCache>();
}

// `meshes` and `controller` refer to slots in the cache, so what the first build puts there serves
// later copies. Pass the list that belongs to this plan and palette, or a copy would get another
// kind's meshes.
GameObject* Build(Scene& scene, GameObject* parent, const ModelPlan& plan, const Palette& palette,
                  std::vector<std::shared_ptr<Mesh>>& meshes,
                  std::shared_ptr<const anim::AnimatorController>& controller,
                  std::shared_ptr<anim::AnimatorController> (*make)()) {
    RegisterCreatureTextures();
    GameObject* model = scene.CreateObject("Model", parent);
    if (parent)
        model->layer = parent->layer;
    BuildParts(scene, *model, plan, palette, &meshes);
    // `make` runs only while the slot is empty; all dragon types share one controller.
    if (!controller)
        controller = make();
    model->AddComponent<anim::Animator>()->controller = controller;
    return model;
}

}  // namespace

GameObject* BuildDragon(Scene& scene, Creature::CreatureType type, GameObject* parent) {
    CreatureArtCache& cache = Cache(scene);
    int i = static_cast<int>(type);
    // An unknown type becomes type 0 before it is used as an index, which the array does not
    // check. The same `i` then picks both palette and meshes, so the two always match.
    if (i < 0 || i >= Creature::kCreatureTypeCount)
        i = 0;
    return Build(scene, parent, cache.dragon, DragonPalette(static_cast<Creature::CreatureType>(i)),
                 cache.dragonMeshes[static_cast<std::size_t>(i)], cache.dragonController, &MakeDragonController);
}

GameObject* BuildPony(Scene& scene, GameObject* parent) {
    CreatureArtCache& cache = Cache(scene);
    return Build(scene, parent, cache.pony, PonyPalette(), cache.ponyMeshes, cache.ponyController, &MakePonyController);
}

GameObject* BuildEgg(Scene& scene, GameObject* parent) {
    CreatureArtCache& cache = Cache(scene);
    return Build(scene, parent, cache.egg, EggPalette(), cache.eggMeshes, cache.eggController, &MakeEggController);
}

// Expects the object that a build function returned, as the animator sits there and not on a part
// or the parent.
anim::Animator* ModelAnimator(GameObject& model) {
    return model.GetComponent<anim::Animator>();
}

}  // namespace ew::creature_art
