// What the player needs of a creature it can target and ride: the creature controllers (dragon
// and pony) implement this, so the player and the game manager need not know the creature code,
// which builds on them.
#pragma once

#include "engine/math/MathUtil.h"

namespace ew {

class Transform;

class RideableCreature {
public:
    virtual ~RideableCreature() = default;

    // The creature's position, for the nearest-companion choice.
    virtual Vector3 position() const = 0;
    // Its record allows riding now.
    virtual bool CanMount() const = 0;
    // It flies while ridden (a dragon) rather than walking (a pony).
    virtual bool Flying() const = 0;
    // Attaches itself below the rider's camera; undone by Dismount.
    virtual void MountUp(Transform& riderCamera) = 0;
    virtual void Dismount() = 0;
    // A pony: nothing is placed on it.
    virtual bool IsPony() const { return false; }
};

}  // namespace ew
