// The mapping from named input to a driven dragon model.
#include "player/DragoInput.h"

#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"

namespace ew {

// Looked up before Start, which asks the model for its start speed. If none is found, Update and
// FixedUpdate return at once.
void DragoInput::Awake() {
    mydrago = GetComponent<DragoControls>();
}

void DragoInput::Start() {
    if (Camera* main = Camera::FindMain(scene()))
        m_Cam = &main->transform();
    else
        Log::Warning("DragoInput: no main camera found; moves go along the world axes");
    // SpeedCont counts from 0 while speeds count from 1: a start speed of 2 gives 1, so the first
    // Shift step makes it 2 and sets speed 2 % 3 + 1 = 3.
    if (mydrago)
        SpeedCont = mydrago->StartSpeed() - 1;
}

void DragoInput::Update() {
    if (!mydrago)
        return;
    mydrago->SetMovementAxis(Vector3(Input::GetAxis("Horizontal"), 0, Input::GetAxis("Vertical")));
    mydrago->SetAttack1(Input::GetButton(Attack1));
    mydrago->SetAttack2(Input::GetButtonDown(Attack2));
    if (Input::GetKeyDown(fly))
        mydrago->SetFly(true);  // on only: the model lands by itself
    // Written every frame, so the true of a key press is followed by a false on the next frame.
    mydrago->SetAction(Input::GetKeyDown(action));
    mydrago->SetJump(Input::GetButton(Jump));
    mydrago->SetShift(Input::GetButton(Shift));
    mydrago->SetDown(Input::GetKey(down));
    mydrago->SetDodge(Input::GetKey(dodge));
    mydrago->SetDamage(Input::GetKeyDown("h"));
    mydrago->SetStun(Input::GetMouseButton(2));
    mydrago->SetDeath(Input::GetKeyDown("k"));
    if (!SpeedShiftSwap) {
        for (int speed = 1; speed <= 3; ++speed) {
            if (Input::GetKeyDown(std::to_string(speed)))
                mydrago->SetSpeed(speed);
        }
    } else if (Input::GetButtonDown(Shift)) {
        ++SpeedCont;
        mydrago->SetSpeed(SpeedCont % 3 + 1);
    }
}

void DragoInput::FixedUpdate() {
    if (!mydrago)
        return;
    const float v = Input::GetAxis("Vertical");
    const float h = Input::GetAxis("Horizontal");
    if (m_Cam) {
        Vector3 f = m_Cam->forward();
        const float len = glm::length(f);
        // A forward vector of almost no length would make the division blow up, so world z stands
        // in. The vertical part is kept: with the camera tilted down, a forward push also points
        // down.
        m_CamForward = len > 1e-6f ? f / len : Vector3(0, 0, 1);
        m_Move = v * m_CamForward + h * m_Cam->right();
    } else {
        m_Move = v * Vector3(0, 0, 1) + h * Vector3(1, 0, 0);
    }
    mydrago->Move(m_Move);
}

}  // namespace ew
