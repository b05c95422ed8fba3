// The creatures' particle effects, configured in code like the rest of their art:
// - fire breath from the dragon's mouth: a hot core of flame puffs that swell, redden and fade,
//   with sparks thrown ahead;
// - hearts rising over a creature that became fully happy (a burst, then a few more);
// - trails streaming from the dragon's wing tips while it is ridden in flight.
// None plays on its own: the creature's controller plays and stops them.
#pragma once

#include <vector>

namespace ew {
class GameObject;
class ParticleSystem;
}  // namespace ew

namespace ew::creature_art {

// An effect of one or more particle systems that play and stop together.
struct Effect {
    GameObject* object = nullptr;  // the effect's root object
    std::vector<ParticleSystem*> systems;

    void Play() const;
    void Stop(bool clear = false) const;
    bool isPlaying() const;
};

// Under the dragon model's "Head", at the tip of the snout, blowing forward.
Effect AddFireBreath(GameObject& dragonModel);
// Above the creature's back (any model: dragon, pony).
Effect AddHearts(GameObject& model);
// At the ends of both wing tips of a dragon model.
Effect AddWingTrails(GameObject& dragonModel);

}  // namespace ew::creature_art
