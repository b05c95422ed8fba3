// The pony: the dragon's simpler sibling. It wanders in compass directions and jumps when stuck
// (see RideableController), but never rests and never turns to face the player; it has no fire
// breath, stops sinking at the fixed height 7.3 rather than at the sea level, and plays its heart
// effect whenever it is found fully happy. It is ridden like a dragon, hanging lower below the
// rider's camera. The only parameter of its model it writes is "Flying".
#pragma once

#include "creatures/RideableController.h"

namespace ew {

class MoxPonyController : public RideableController {
public:
    static constexpr float kLowestHeight = 7.3f;

    Handle<GameObject> hideForLocalPlayer;  // not used
    Handle<GameObject> cam;                 // not used

    MoxPonyController();

    void OnUpdate(float deltaTime) override;
    void OnFixedUpdate(float fixedDeltaTime) override;
    void MountUp(Transform& playerTran) override;
    void Dismount() override;
    bool IsPony() const override { return true; }

    void ReachedMaxHappiness() override;

protected:
    // Not while the last move touched only the ground.
    bool PushesOnContact() const override { return collisionFlags != CollisionFlags::Below; }
};

}  // namespace ew
