// Keyboard input for a driven dragon model: which button or key becomes which control, the two
// ways of choosing a speed, and the move relative to the camera.
#include <gtest/gtest.h>

#include "PlayerFixture.h"
#include "player/DragoInput.h"

namespace ew {
namespace {

using test::PlayerFixture;

// A model's controls that remember what they were last told.
class Controls : public Component, public DragoControls {
public:
    Vector3 axis{0}, move{0};
    bool attack1 = false, attack2 = false, fly = false, action = false, jump = false, shift = false, down = false,
         dodge = false, damage = false, stun = false, death = false;
    // speedSets counts the calls, because a repeated call with the same speed would not show in
    // speed alone.
    int speed = 0, speedSets = 0;
    void SetMovementAxis(const Vector3& a) override { axis = a; }
    void SetAttack1(bool v) override { attack1 = v; }
    void SetAttack2(bool v) override { attack2 = v; }
    void SetFly(bool v) override { fly = v; }
    void SetAction(bool v) override { action = v; }
    void SetJump(bool v) override { jump = v; }
    void SetShift(bool v) override { shift = v; }
    void SetDown(bool v) override { down = v; }
    void SetDodge(bool v) override { dodge = v; }
    void SetDamage(bool v) override { damage = v; }
    void SetStun(bool v) override { stun = v; }
    void SetDeath(bool v) override { death = v; }
    void SetSpeed(int s) override {
        speed = s;
        ++speedSets;
    }
    // A start speed of 2 becomes SpeedCont 1 in the input component, which counts from 0.
    int StartSpeed() const override { return 2; }
    void Move(const Vector3& m) override { move = m; }
};

// Only queues the event; the model hears of it when the next frame runs, so callers follow this
// with Frames.
void Key(const char* key, bool down) {
    WindowEvent e;
    e.type = down ? WindowEventType::KeyDown : WindowEventType::KeyUp;
    e.key = key;
    Input::QueueEvent(e);
}

struct DragoFixture : PlayerFixture {
    Controls* controls = nullptr;
    DragoInput* input = nullptr;
    DragoFixture() {
        GameObject* model = engine.scene().CreateObject("Showcase Dragon");
        // The controls go on the model before the input component that drives them, and one frame
        // runs so that both are started before a test sends input.
        controls = model->AddComponent<Controls>();
        input = model->AddComponent<DragoInput>();
        Frames(1);
    }
};

TEST(DragoInput, ButtonsAndKeysBecomeTheModelsControls) {
    struct Case {
        const char* name;
        bool isKey;
        // A pointer to member lets one loop check a different flag in each row;
        // f.controls->*c.control reads that flag on the current model.
        bool Controls::*control;
        bool stays;  // held keys and buttons read as held; presses only for their frame
    };
    // Fire1 and Fire2 differ here: the first attack lasts as long as its button is held, the
    // second is told for a single frame.
    const Case cases[] = {
        {"Fire1", false, &Controls::attack1, true}, {"Fire2", false, &Controls::attack2, false},
        {"Jump", false, &Controls::jump, true},     {"Fire3", false, &Controls::shift, true},
        {"e", true, &Controls::action, false},      {"c", true, &Controls::down, true},
        {"f", true, &Controls::dodge, true},        {"h", true, &Controls::damage, false},
        {"k", true, &Controls::death, false},
    };
    for (const Case& c : cases) {
        // A new model for each row, so a flag set by an earlier row cannot make this one pass.
        DragoFixture f;
        if (c.isKey)
            Key(c.name, true);
        else
            Input::PressButton(c.name);
        f.Frames(1);
        EXPECT_TRUE(f.controls->*c.control) << c.name;
        // Nothing is released in between, so this second frame separates a control that follows
        // the held state from one that follows the press.
        f.Frames(1);
        EXPECT_EQ(f.controls->*c.control, c.stays) << c.name << " a frame later, still held";
    }
    DragoFixture f;
    EXPECT_FALSE(f.controls->fly);
    // Flight must survive both the held frames and the release, which rules out a control that
    // merely mirrors the key.
    Key("q", true);
    f.Frames(2);
    Key("q", false);
    f.Frames(2);
    EXPECT_TRUE(f.controls->fly) << "Q switches flight on and never off";
}

TEST(DragoInput, SpeedsByTheNumberKeysOrSteppedByShift) {
    DragoFixture keys;
    Key("3", true);
    keys.Frames(1);
    EXPECT_EQ(keys.controls->speed, 3);
    Key("3", false);
    Key("1", true);
    keys.Frames(1);
    EXPECT_EQ(keys.controls->speed, 1);

    DragoFixture swap;
    // In this mode Fire3 steps through the speeds instead of being the only way to shift, and
    // SpeedCont is the position it steps from.
    swap.input->SpeedShiftSwap = true;
    EXPECT_EQ(swap.input->SpeedCont, 1) << "the controller's start speed, counted from 0";
    // SpeedCont starts at 1 and each press moves it on by one, wrapping after 2: 2, 0, 1, 2. The
    // speed told to the model is one higher, hence 3, 1, 2, 3.
    std::vector<int> speeds;
    for (int i = 0; i < 4; ++i) {
        Input::PressButton("Fire3");
        swap.Frames(1);
        speeds.push_back(swap.controls->speed);
        // The release needs a frame of its own, or the next PressButton would continue the same
        // hold and not count as a new press.
        Input::ReleaseButton("Fire3");
        swap.Frames(1);
    }
    EXPECT_EQ(speeds, (std::vector<int>{3, 1, 2, 3}));
    EXPECT_EQ(swap.controls->speedSets, 4) << "the number keys do nothing in this mode";
}

TEST(DragoInput, TheStickMovesAlongTheCameraWhereverItLooks) {
    DragoFixture f;
    // With a yaw of 90 the camera's forward is +x and its right is -z. Forward 1 and right 0.5
    // then give a move of (1, 0, -0.5), while axis keeps the raw stick values.
    f.Look(90, 0);  // the camera looks east
    Input::SetAxis("Vertical", 1);
    Input::SetAxis("Horizontal", 0.5f);
    f.Frames(1);
    EXPECT_EQ(f.controls->axis, Vector3(0.5f, 0, 1));
    EXPECT_NEAR(f.controls->move.x, 1, 1e-4f);
    EXPECT_NEAR(f.controls->move.z, -0.5f, 1e-4f) << "right of east is south";
    // Axis values are static and keep their last setting, so they are put back to zero for
    // whatever test runs next.
    Input::SetAxis("Vertical", 0);
    Input::SetAxis("Horizontal", 0);
}

}  // namespace
}  // namespace ew
