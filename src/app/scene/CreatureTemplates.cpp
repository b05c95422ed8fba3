// The creature templates: object, capsule, controller, record and model with its effects.
//
// The capsules are smaller than the models: a dragon's (radius 0.45, height 1.5) and a pony's
// (0.4, 1.3) let them walk under a two-block overhang and between trees, while the head, the tail
// and the wings reach past the capsule as an animal's do. The pivot is at the feet (the art's
// convention), so the capsule's centre is half its height up.
//
// Which kinds are ponies is scene data. Every kind of the enumeration is a dragon kind, and
// nothing else spawns creatures; so that the pony lives in play and not only in tests, the
// single companion of the first spawn (the BananaDragon) is a pony. kPonyKind in the header is
// the one place to change that.
#include "app/scene/CreatureTemplates.h"

#include <memory>

#include "creatures/CreatureManager.h"
#include "creatures/MoxDragonController.h"
#include "creatures/MoxPonyController.h"
#include "creatures/ParticleEffect.h"
#include "creatures/art/CreatureEffects.h"
#include "creatures/art/MenuPicture.h"
#include "creatures/art/Models.h"
#include "creatures/record/CreatureNames.h"
#include "engine/physics/CharacterController.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Mesh.h"
#include "engine/scene/Scene.h"
#include "player/PlayerRig.h"

namespace ew::app {
namespace {

using CreatureType = Creature::CreatureType;

ParticleEffect EffectOf(const creature_art::Effect& effect) {
    ParticleEffect out;
    for (ParticleSystem* system : effect.systems)
        out.systems.push_back(system->handle<ParticleSystem>());
    return out;
}

GameObject* CreatureObject(Scene& s, const std::string& name, float radius, float height) {
    GameObject* root = s.CreateObject(name);
    root->layer = PlayerLayers::Creature;
    auto* capsule = root->AddComponent<CharacterController>();
    capsule->radius = radius;
    capsule->height = height;
    capsule->center = Vector3(0, height / 2, 0);
    return root;
}

Handle<MeshRenderer> BodyRenderer(GameObject& model) {
    Transform* body = model.transform().Find("Body");
    MeshRenderer* renderer = body ? body->gameObject()->GetComponent<MeshRenderer>() : nullptr;
    return renderer ? renderer->handle<MeshRenderer>() : Handle<MeshRenderer>();
}

// The rider's view clears the dragon's horns (1.8 above its feet) and sees over its head: the
// 1.21 below the camera that suits a model pivoted at its middle would put this model's head and
// neck, pivoted at its feet, across the middle of the view.
const Vector3 kDragonMountOffset{0, -1.95f, 0.2f};

// The chat screen's live portrait: a camera riding on the creature, framed as the menu pictures
// are (three quarters of the face). It stays off until a chat with this creature opens; the chat
// gives it its target texture then, so the flock does not each hold one.
GameObject* AddPortraitCamera(Scene& s, GameObject& root) {
    GameObject* go = s.CreateObject("PortraitCamera");
    go->transform().SetParent(&root.transform(), false);
    // the menu picture turns the creature; turning the camera back puts it in the creature's frame
    const Quaternion back = math::Euler(-creature_art::kMenuPictureTurn);
    const Vector3 eye{-0.4f, 1.45f, -3.6f};
    const Vector3 target{0.05f, 0.78f, 0};
    go->transform().localPosition = math::Rotate(back, eye);
    go->transform().localRotation = back * math::LookRotation(target - eye);
    auto* camera = go->AddComponent<Camera>();
    camera->fieldOfView = 40;
    camera->nearClipPlane = 0.1f;
    camera->farClipPlane = 200;
    go->SetActive(false);
    return go;
}

GameObject* MakeDragon(Scene& s, CreatureType type) {
    GameObject* root = CreatureObject(s, EnumName(type), 0.45f, 1.5f);
    GameObject* model = creature_art::BuildDragon(s, type, root);
    auto* dragon = root->AddComponent<MoxDragonController>();
    dragon->creature = std::make_shared<Creature>(type);
    dragon->creature->CreatureName = CreatureDisplayName(type);
    dragon->flying = true;
    dragon->mountOffset = kDragonMountOffset;
    dragon->voxelLayers = LayerMask::Of({PlayerLayers::Default});
    dragon->creatureRenderer = BodyRenderer(*model);
    dragon->fire = EffectOf(creature_art::AddFireBreath(*model));
    dragon->heartParticles = EffectOf(creature_art::AddHearts(*model));
    dragon->FlyingParticles = EffectOf(creature_art::AddWingTrails(*model));
    dragon->RenderTextureCamera = AddPortraitCamera(s, *root)->handle();
    return root;
}

GameObject* MakePony(Scene& s) {
    GameObject* root = CreatureObject(s, "Pony", 0.4f, 1.3f);
    GameObject* model = creature_art::BuildPony(s, root);
    auto* pony = root->AddComponent<MoxPonyController>();
    pony->creature = std::make_shared<Creature>(kPonyKind);
    pony->creature->CreatureName = "小马";
    pony->flying = false;
    pony->voxelLayers = LayerMask::Of({PlayerLayers::Default});
    pony->creatureRenderer = BodyRenderer(*model);
    pony->heartParticles = EffectOf(creature_art::AddHearts(*model));
    pony->RenderTextureCamera = AddPortraitCamera(s, *root)->handle();
    return root;
}

}  // namespace

std::string CreatureTemplatePath(CreatureType type) {
    const char* name = EnumName(type);
    return std::string("Creatures/") + (name ? name : "");
}

void RegisterCreatureTemplates(Scene& scene) {
    for (int i = 0; i < Creature::kCreatureTypeCount; ++i) {
        const auto type = static_cast<CreatureType>(i);
        scene.RegisterTemplate(CreatureTemplatePath(type), [type](Scene& s) { return MakeDragon(s, type); });
    }
    scene.RegisterTemplate(kPonyTemplate, [](Scene& s) { return MakePony(s); });
}

void AssignCreatureTemplates(CreatureManager& manager, const Scene& scene) {
    for (int i = 0; i < Creature::kCreatureTypeCount; ++i) {
        const auto type = static_cast<CreatureType>(i);
        manager.TemplateOf(type) = scene.LoadTemplate(type == kPonyKind ? kPonyTemplate : CreatureTemplatePath(type));
    }
}

}  // namespace ew::app
