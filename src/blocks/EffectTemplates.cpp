/*
 * Registers builder functions for particle effects with a scene, each under a path. A builder
 * takes the scene, creates a new object in it, sets up a particle system there and returns the
 * object. The two water effects share one builder and differ in name, colour, size and rate. No
 * state is kept here between calls.
 */
#include "blocks/EffectTemplates.h"

#include "engine/render/ParticleSystem.h"
#include "engine/scene/Scene.h"

namespace ew {
namespace {

GameObject* Fairy(Scene& s) {
    GameObject* go = s.CreateObject("Fairy Particles");
    auto* ps = go->AddComponent<ParticleSystem>();
    ps->emissionRate = 6;
    ps->maxParticles = 40;
    ps->boxSize = Vector3(0.9f, 0.8f, 0.9f);
    ps->startLifetime = 2.5f;
    ps->lifetimeSpread = 0.8f;
    ps->startVelocity = Vector3(0, 0.25f, 0);
    ps->velocitySpread = Vector3(0.25f, 0.15f, 0.25f);
    ps->startColor = Vector4(1.0f, 0.95f, 0.55f, 1);
    // Alpha falls from 1 to 0 over a mote's life, so it fades out instead of vanishing at once.
    ps->endColor = Vector4(0.85f, 0.55f, 1.0f, 0);
    ps->startSize = 0.09f;
    ps->endSize = 0.03f;
    ps->shape = ParticleShape::Star;
    ps->additive = true;
    return go;
}

// Water creatures drift slowly about the plant and fade in and out.
GameObject* Swimmers(Scene& s, const char* name, const Vector4& colour, float size, float rate) {
    GameObject* go = s.CreateObject(name);
    auto* ps = go->AddComponent<ParticleSystem>();
    // At a rate of 0.8 and a lifetime of 4, about 3 fish live at once, well under the cap of 12.
    ps->emissionRate = rate;
    ps->maxParticles = 12;
    ps->boxSize = Vector3(1.6f, 0.8f, 1.6f);
    ps->startLifetime = 4;
    ps->lifetimeSpread = 1;
    ps->startVelocity = Vector3(0.35f, 0, 0);
    ps->velocitySpread = Vector3(0.3f, 0.05f, 0.3f);
    ps->startColor = colour;
    ps->endColor = Vector4(colour.r, colour.g, colour.b, 0);
    ps->startSize = size;
    ps->endSize = size;
    ps->shape = ParticleShape::Fish;
    return go;
}

}  // namespace

void RegisterEffectTemplates(Scene& scene) {
    scene.RegisterTemplate("Particles/Fairy", Fairy);
    // The lambda fixes the extra arguments, leaving a builder that takes only the scene, as Fairy
    // does.
    scene.RegisterTemplate("Particles/Fish", [](Scene& s) {
        return Swimmers(s, "Fish Particles", Vector4(1.0f, 0.55f, 0.15f, 1), 0.22f, 0.8f);
    });
    scene.RegisterTemplate("Particles/Seahorse", [](Scene& s) {
        return Swimmers(s, "Seahorse Particles", Vector4(0.95f, 0.80f, 0.30f, 1), 0.28f, 0.4f);
    });
}

}  // namespace ew
