// Keyboard and mouse input for a dragon model that an animation controller drives on its own (a
// showcase model, not the game's wandering dragons): every frame the named buttons and keys
// become the controller's movement axis, attacks, flight, jump, dodge and the rest, and its
// speed; every physics step the stick becomes a move relative to the main camera.
//
// The controller is whatever component on the same object implements DragoControls; the game's
// dragon controller does, for the controls it has (movement, jump, flight, shift).
#pragma once

#include <string>

#include "engine/math/MathUtil.h"
#include "engine/scene/Component.h"

namespace ew {

class Transform;

// The controls of a driven dragon model. Each does nothing unless the model has it.
class DragoControls {
public:
    virtual ~DragoControls() = default;
    virtual void SetMovementAxis(const Vector3& /*axis*/) {}
    virtual void SetAttack1(bool /*held*/) {}
    virtual void SetAttack2(bool /*pressed*/) {}
    virtual void SetFly(bool /*on*/) {}
    virtual void SetAction(bool /*pressed*/) {}
    virtual void SetJump(bool /*held*/) {}
    virtual void SetShift(bool /*held*/) {}
    virtual void SetDown(bool /*held*/) {}
    virtual void SetDodge(bool /*held*/) {}
    virtual void SetDamage(bool /*pressed*/) {}
    virtual void SetStun(bool /*held*/) {}
    virtual void SetDeath(bool /*pressed*/) {}
    // 1, 2 or 3.
    virtual void SetSpeed(int /*speed*/) {}
    virtual int StartSpeed() const { return 1; }
    virtual void Move(const Vector3& /*move*/) {}
};

class DragoInput : public Component {
public:
    DragoControls* mydrago = nullptr;  // found when created
    Vector3 m_CamForward{0, 0, 0};
    Vector3 m_Move{0, 0, 0};
    Transform* m_Cam = nullptr;  // the main camera's, found at start
    std::string Attack1 = "Fire1";
    std::string Attack2 = "Fire2";
    std::string Shift = "Fire3";
    std::string Jump = "Jump";
    std::string fly = "q";
    std::string action = "e";
    std::string down = "c";
    std::string dodge = "f";
    bool SpeedShiftSwap = false;  // scene data: "Fire3" steps through the speeds instead of keys 1-3
    int SpeedCont = 0;

    void Awake() override;
    void Start() override;
    void Update() override;
    void FixedUpdate() override;
};

}  // namespace ew
