// The controller of every dragon in the world. Left alone a dragon wanders (see
// RideableController), rests now and then (a rest-or-walk decision every 30 to 59 seconds while
// it stands dry and away from the player), floats on the sea, and stops to turn and face the
// player who comes within 10 units. Ridden, it hangs below the rider's camera and only animates
// and breathes fire while "Fire" is held. It drives its model's state machine through the
// parameters "Stand", "Swim", "Grounded", "Fly", "Jump", "Fall", "Shift", "Vertical",
// "DragoFloat" and the trigger "Death".
#pragma once

#include "creatures/RideableController.h"
#include "player/DragoInput.h"

namespace ew {

class MoxDragonController : public RideableController, public DragoControls {
public:
    // Seconds between rest-or-walk decisions (drawn anew at each) and since the last one.
    float timeBetweenIdleWalk = 60;
    float timeSinceIdleWalkSwitch = 60;
    static constexpr float kNearPlayer = 10;

    ParticleEffect fire;  // the fire breath
    Handle<GameObject> hideForLocalPlayer;
    Handle<GameObject> cam;  // not used by the logic

    // The animation mirrors.
    bool isIdle = false;
    bool isJump = false;
    bool isFly = false;
    bool isFall = false;
    bool isSwim = false;
    bool isGrounded = false;
    float flyspeedanimator = 0;  // not used
    float dragoFloat = 0;        // scene data: "DragoFloat" while flying
    bool death = false;          // scene data: fires "Death" on every step while set

    MoxDragonController();

    void Start() override;
    void OnUpdate(float deltaTime) override;
    void OnFixedUpdate(float fixedDeltaTime) override;
    void MountUp(Transform& playerTran) override;
    void Dismount() override;

    // Writes "Vertical", "DragoFloat" and "Death".
    virtual void LinkingAnimator(anim::Animator* animator);

    // The parameter setters; each keeps its mirror.
    void idle(bool value);
    void swim(bool value);
    void grounded(bool value);
    void fly(bool value);
    void jump(bool value);
    void fall(bool value);
    void shift(bool value);
    void movementAxis(const Vector3&) {}
    bool swim() const { return isSwim; }
    bool grounded() const { return isGrounded; }
    bool fly() const { return isFly; }
    bool jump() const { return isJump; }
    bool fall() const { return isFall; }

    // What keyboard input (DragoInput) can drive on a dragon.
    void SetMovementAxis(const Vector3& axis) override { movementAxis(axis); }
    void SetJump(bool held) override { jump(held); }
    void SetFly(bool on) override { fly(on); }
    void SetShift(bool held) override { shift(held); }

    // The value "Vertical" gets: the walking speed, none at rest, 0.7 of it in water.
    float VerticalValue() const;

private:
    void WalkStep(float dt);
    // The near and resting branches: held down (or falling) in place, floating on water.
    void StandStill(float dt);
    void FaceThePlayer(const Vector3& playerPosition, float dt);
    void FireBreath();
};

}  // namespace ew
