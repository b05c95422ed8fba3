// A creature's reference to one of its effects (fire breath, hearts, wing trails): the particle
// systems that make it up, played and stopped together. Systems that are gone are skipped; an
// effect without any live system is absent.
#pragma once

#include <vector>

#include "engine/scene/Handle.h"

namespace ew {

class ParticleSystem;

struct ParticleEffect {
    std::vector<Handle<ParticleSystem>> systems;

    void Play() const;
    void Stop() const;
    void Clear() const;
    bool isPlaying() const;
    explicit operator bool() const;
};

}  // namespace ew
