#include "creatures/art/CreatureEffects.h"

#include "engine/render/ParticleSystem.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"

namespace ew::creature_art {
namespace {

GameObject* Child(GameObject& parent, const char* name, const Vector3& at) {
    GameObject* go = parent.scene().CreateObject(name, &parent);
    go->layer = parent.layer;
    go->transform().localPosition = at;
    return go;
}

GameObject* FindPart(GameObject& model, const char* name) {
    Transform* t = model.transform().Find(name);
    if (t)
        return t->gameObject();
    for (Transform* child : model.transform().children())
        if (GameObject* found = FindPart(*child->gameObject(), name))
            return found;
    return nullptr;
}

ParticleSystem* Quiet(GameObject& go) {
    auto* ps = go.AddComponent<ParticleSystem>();
    ps->playOnAwake = false;
    return ps;
}

}  // namespace

void Effect::Play() const {
    for (ParticleSystem* ps : systems)
        ps->Play();
}

void Effect::Stop(bool clear) const {
    for (ParticleSystem* ps : systems)
        ps->Stop(clear);
}

bool Effect::isPlaying() const {
    for (ParticleSystem* ps : systems)
        if (ps->isPlaying())
            return true;
    return false;
}

Effect AddFireBreath(GameObject& dragonModel) {
    GameObject* head = FindPart(dragonModel, "Head");
    GameObject& parent = head ? *head : dragonModel;
    // the snout's tip, a little below the nostrils: (0, -0.2, 7.6) voxels of 0.08
    GameObject* root = Child(parent, "FireBreath", Vector3(0, -0.016f, 0.61f));
    Effect fx{root, {}};

    // the body of the flame: yellow puffs that swell and redden; alpha above 1 keeps them solid
    // for the first part of their life, so the fire reads as fire over grass and sky alike
    ParticleSystem* flame = Quiet(*root);
    flame->emissionRate = 110;
    flame->maxParticles = 300;
    flame->startLifetime = 0.6f;
    flame->lifetimeSpread = 0.12f;
    flame->startVelocity = Vector3(0, 0.1f, 5.0f);
    flame->velocitySpread = Vector3(0.5f, 0.35f, 0.7f);
    flame->gravity = Vector3(0, 0.6f, 0);  // hot air rises a little
    flame->boxSize = Vector3(0.08f, 0.06f, 0.05f);
    flame->startColor = Vector4(1.0f, 0.85f, 0.3f, 2.2f);
    flame->endColor = Vector4(0.9f, 0.18f, 0.04f, 0.0f);
    flame->startSize = 0.14f;
    flame->endSize = 0.95f;
    flame->shape = ParticleShape::Circle;
    fx.systems.push_back(flame);

    // the white-hot core right at the mouth
    GameObject* coreObject = Child(*root, "Core", Vector3(0));
    ParticleSystem* core = Quiet(*coreObject);
    core->emissionRate = 60;
    core->startLifetime = 0.22f;
    core->startVelocity = Vector3(0, 0, 3.6f);
    core->velocitySpread = Vector3(0.2f, 0.2f, 0.4f);
    core->startColor = Vector4(1, 0.97f, 0.7f, 1);
    core->endColor = Vector4(1, 0.55f, 0.1f, 0);
    core->startSize = 0.1f;
    core->endSize = 0.32f;
    core->shape = ParticleShape::Circle;
    core->additive = true;
    fx.systems.push_back(core);

    GameObject* sparksObject = Child(*root, "Sparks", Vector3(0));
    ParticleSystem* sparks = Quiet(*sparksObject);
    sparks->emissionRate = 25;
    sparks->startLifetime = 0.7f;
    sparks->lifetimeSpread = 0.2f;
    sparks->startVelocity = Vector3(0, 0.6f, 5.0f);
    sparks->velocitySpread = Vector3(1.2f, 0.9f, 1.0f);
    sparks->gravity = Vector3(0, -2.5f, 0);
    sparks->startColor = Vector4(1, 0.85f, 0.35f, 1);
    sparks->endColor = Vector4(1, 0.3f, 0.05f, 0);
    sparks->startSize = 0.07f;
    sparks->endSize = 0.03f;
    sparks->shape = ParticleShape::Spark;
    sparks->additive = true;
    fx.systems.push_back(sparks);
    return fx;
}

Effect AddHearts(GameObject& model) {
    GameObject* root = Child(model, "Hearts", Vector3(0, 1.3f, 0));
    ParticleSystem* hearts = Quiet(*root);
    hearts->looping = false;
    hearts->duration = 1.2f;
    hearts->burstCount = 8;
    hearts->emissionRate = 7;
    hearts->startLifetime = 1.6f;
    hearts->lifetimeSpread = 0.3f;
    hearts->startVelocity = Vector3(0, 0.9f, 0);
    hearts->velocitySpread = Vector3(0.45f, 0.25f, 0.45f);
    hearts->gravity = Vector3(0, 0.25f, 0);
    hearts->boxSize = Vector3(0.9f, 0.3f, 0.9f);
    // solid for most of their rise (alpha above 1 holds), fading only towards the end: a half-faded
    // pink heart over grass would look brown
    hearts->startColor = Vector4(1.0f, 0.25f, 0.5f, 2.5f);
    hearts->endColor = Vector4(1.0f, 0.45f, 0.7f, 0);
    hearts->startSize = 0.22f;
    hearts->endSize = 0.34f;
    hearts->shape = ParticleShape::Heart;
    return Effect{root, {hearts}};
}

Effect AddWingTrails(GameObject& dragonModel) {
    Effect fx;
    for (const char* tip : {"WingLTip", "WingRTip"}) {
        GameObject* part = FindPart(dragonModel, tip);
        GameObject& parent = part ? *part : dragonModel;
        float side = tip[4] == 'L' ? -1.0f : 1.0f;
        // the end of the tip's bone: 7.5 voxels of 0.08 out
        GameObject* at = Child(parent, "WingTrail", Vector3(side * 0.6f, 0, 0));
        if (!fx.object)
            fx.object = at;
        ParticleSystem* trail = Quiet(*at);
        trail->emissionRate = 140;
        trail->startLifetime = 0.7f;
        trail->startVelocity = Vector3(0);
        trail->velocitySpread = Vector3(0.03f);
        trail->simulateInWorldSpace = true;  // left behind in the air as the dragon flies on
        trail->startColor = Vector4(1, 1, 1, 1.2f);
        trail->endColor = Vector4(0.6f, 0.85f, 1, 0);
        trail->startSize = 0.16f;
        trail->endSize = 0.04f;
        trail->shape = ParticleShape::Circle;
        fx.systems.push_back(trail);
    }
    return fx;
}

}  // namespace ew::creature_art
