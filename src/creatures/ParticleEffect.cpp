// Playing and stopping the systems of an effect together.
#include "creatures/ParticleEffect.h"

#include "engine/render/ParticleSystem.h"

namespace ew {

// Each handle is resolved anew on every call, so a system destroyed in between is passed over.
void ParticleEffect::Play() const {
    for (const Handle<ParticleSystem>& s : systems)
        if (ParticleSystem* p = s.Get())
            p->Play();
}

void ParticleEffect::Stop() const {
    for (const Handle<ParticleSystem>& s : systems)
        if (ParticleSystem* p = s.Get())
            p->Stop();
}

void ParticleEffect::Clear() const {
    for (const Handle<ParticleSystem>& s : systems)
        if (ParticleSystem* p = s.Get())
            p->Clear();
}

// One live system still playing is enough. An absent effect is never playing, so FireBreath calls
// Play on it at every step with the button held, which does nothing.
bool ParticleEffect::isPlaying() const {
    for (const Handle<ParticleSystem>& s : systems)
        if (const ParticleSystem* p = s.Get(); p && p->isPlaying())
            return true;
    return false;
}

// False for an empty list too.
ParticleEffect::operator bool() const {
    for (const Handle<ParticleSystem>& s : systems)
        if (s)
            return true;
    return false;
}

}  // namespace ew
