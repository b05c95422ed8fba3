/*
 * Emits, moves and ages particles. Start may call Play, which resets the clocks and fires the
 * burst; Update then passes the frame time to Simulate, which moves the living particles before it
 * emits new ones. Stopping ends emission only, so existing particles keep moving until their
 * lifetime runs out, unless they are cleared.
 */
#include "engine/render/ParticleSystem.h"

#include <algorithm>
#include <atomic>

#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"

namespace ew {
namespace {

std::uint32_t NextSeed() {
    // fixed sequence of seeds: the same scene gives the same effects on every run
    static std::atomic<std::uint32_t> counter{12345};
    // Returns the value before the addition: 12345 first, then 20264. Seeds therefore depend on
    // the order in which systems are constructed.
    return counter.fetch_add(7919);
}

}  // namespace

const char* ParticleShapeName(ParticleShape shape) {
    static const char* const names[] = {"Circle", "Square", "Star", "Heart", "Drop", "Fish", "Spark"};
    return names[static_cast<int>(shape)];
}

ParticleSystem::ParticleSystem() : rng_(NextSeed()) {}

void ParticleSystem::Start() {
    if (playOnAwake) Play();
}

void ParticleSystem::Play() {
    if (!playing_) {
        playing_ = true;
        playTime_ = 0;
        emitAccumulator_ = 0;
    }
    // Outside the check above, so calling Play on a running system fires another burst without
    // restarting its clocks.
    if (burstCount > 0) Emit(burstCount);
}

void ParticleSystem::Stop(bool clear) {
    playing_ = false;
    if (clear) Clear();
}

void ParticleSystem::Clear() { particles_.clear(); }

float ParticleSystem::Spread(float range) {
    // Returns before touching the generator, so a zero spread uses up no random number.
    if (range <= 0) return 0;
    std::uniform_real_distribution<float> d(-range, range);
    return d(rng_);
}

void ParticleSystem::Emit(int count) {
    // In local mode particles start around zero with no rotation, leaving the object's transform
    // out of their stored positions.
    Vector3 origin = simulateInWorldSpace && gameObject() ? transform().position() : Vector3(0);
    Quaternion rotation = simulateInWorldSpace && gameObject() ? transform().rotation() : math::Identity();
    for (int i = 0; i < count && static_cast<int>(particles_.size()) < maxParticles; ++i) {
        Particle p;
        Vector3 offset(Spread(boxSize.x * 0.5f), Spread(boxSize.y * 0.5f), Spread(boxSize.z * 0.5f));
        p.position = origin + rotation * offset;
        Vector3 v = startVelocity + Vector3(Spread(velocitySpread.x), Spread(velocitySpread.y), Spread(velocitySpread.z));
        p.velocity = rotation * v;
        // The floor keeps a lifetime positive when the spread exceeds startLifetime.
        p.lifetime = std::max(0.01f, startLifetime + Spread(lifetimeSpread));
        p.size = startSize;
        p.rotation = Spread(180);
        particles_.push_back(p);
    }
}

void ParticleSystem::Simulate(float dt) {
    if (dt <= 0) return;
    // age and move, dropping the dead in place
    std::size_t alive = 0;
    for (std::size_t i = 0; i < particles_.size(); ++i) {
        Particle p = particles_[i];
        p.age += dt;
        if (p.age >= p.lifetime) continue;
        p.velocity += gravity * dt;
        p.position += p.velocity * dt;
        // Survivors slide down over the dead, keeping their order; alive never passes i, so no
        // unread particle is overwritten.
        particles_[alive++] = p;
    }
    particles_.resize(alive);

    if (!playing_) return;
    playTime_ += dt;
    if (!looping && playTime_ > duration) {
        playing_ = false;
        return;
    }
    // Carries the fraction between steps: at 10 per second and 0.016 s each step adds 0.16, so the
    // seventh reaches 1.12, emits one and keeps 0.12. Particles refused by maxParticles are not
    // owed later.
    emitAccumulator_ += emissionRate * dt;
    int n = static_cast<int>(emitAccumulator_);
    if (n > 0) {
        emitAccumulator_ -= static_cast<float>(n);
        Emit(n);
    }
}

Vector4 ParticleSystem::ColorAt(const Particle& p) const {
    // Age 0.5 of lifetime 2 gives a quarter of the way from start to end; SizeAt uses the same
    // fraction.
    return math::Lerp(startColor, endColor, p.lifetime > 0 ? p.age / p.lifetime : 1.0f);
}

float ParticleSystem::SizeAt(const Particle& p) const {
    return math::Lerp(startSize, endSize, p.lifetime > 0 ? p.age / p.lifetime : 1.0f);
}

void ParticleSystem::Update() { Simulate(engine().deltaTime()); }

}  // namespace ew
