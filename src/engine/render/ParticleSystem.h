// Billboard particle effects (fire, fairy dust, fish, hearts, rain). The simulation runs in the
// component's Update, so a headless run moves the same particles a windowed run draws; the
// renderer only draws them. Each system draws from its own generator, so effects never shift
// the game's shared random sequence.
#pragma once

#include <cstdint>
#include <random>
#include <vector>

#include "engine/math/MathUtil.h"
#include "engine/scene/Component.h"

namespace ew {

// Built-in sprite shapes of the renderer's particle sheet.
enum class ParticleShape { Circle, Square, Star, Heart, Drop, Fish, Spark };
const char* ParticleShapeName(ParticleShape shape);
inline constexpr int kParticleShapeCount = 7;

struct Particle {
    Vector3 position{0, 0, 0};
    Vector3 velocity{0, 0, 0};
    float age = 0;
    float lifetime = 1;
    float size = 0.1f;
    float rotation = 0;  // degrees, for shapes that tumble
};

class ParticleSystem : public Component {
public:
    ParticleSystem();

    // Emission
    bool playOnAwake = true;  // starts playing before its first step
    bool looping = true;
    float duration = 5;       // seconds of emission per loop when not looping
    float emissionRate = 10;  // particles per second
    int burstCount = 0;       // emitted at once on Play
    int maxParticles = 500;
    Vector3 boxSize{0, 0, 0};  // particles start anywhere in this box around the object
    // Motion
    float startLifetime = 2;
    float lifetimeSpread = 0;  // ± seconds
    Vector3 startVelocity{0, 1, 0};
    Vector3 velocitySpread{0.2f, 0.2f, 0.2f};  // ± per axis
    Vector3 gravity{0, 0, 0};                 // acceleration, world units/s²
    bool simulateInWorldSpace = true;          // false: particles follow the object
    // Look
    Vector4 startColor{1, 1, 1, 1};
    Vector4 endColor{1, 1, 1, 0};  // colour over life: start to end
    float startSize = 0.2f;
    float endSize = 0.2f;
    ParticleShape shape = ParticleShape::Circle;
    bool additive = false;

    void Play();
    void Stop(bool clear = false);  // stops emitting; live particles finish unless cleared
    void Clear();
    void Emit(int count);
    void Simulate(float dt);
    bool isPlaying() const { return playing_; }
    int particleCount() const { return static_cast<int>(particles_.size()); }
    const std::vector<Particle>& particles() const { return particles_; }
    // Colour and size of a particle at its age, as drawn.
    Vector4 ColorAt(const Particle& p) const;
    float SizeAt(const Particle& p) const;

    // Plays on start rather than on awake, so a template that sets its fields after adding the
    // component still gets its first burst.
    void Start() override;
    void Update() override;

private:
    float Spread(float range);

    std::vector<Particle> particles_;
    std::minstd_rand rng_;
    bool playing_ = false;
    float emitAccumulator_ = 0;
    float playTime_ = 0;
};

}  // namespace ew
