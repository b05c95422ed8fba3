// The on-screen controls driven through the interface's event system, as fingers would: the
// stick and look pad make the named axes, buttons and toggles the down and up events.
#include <gtest/gtest.h>

#include "engine/input/Input.h"
#include "engine/input/TouchControls.h"
#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace ew {
namespace {

// Input is static and outlives a test, so the fixture resets it both before and after each one,
// while the engine and its scene are made anew. A test sends pointer events to `events`, runs a
// frame, and then reads Input: the controls are checked through what a game would ask for, not
// through their own fields alone.
class TouchControlsTest : public testing::Test {
protected:
    void SetUp() override {
        Input::Reset();
        Input::Attach(engine);
        ui::SetCanvasScreen(ui::CanvasScreen{1280, 720});
        canvas = ui::CreateCanvas(engine.scene(), "Touch Canvas");  // 1280 x 720: one unit a pixel
        events = engine.scene().CreateObject("EventSystem")->AddComponent<ui::EventSystem>();

        // The stick, look pad, buttons and toggle take up separate parts of the canvas, so a press
        // at the centre of one cannot land on another. The stick covers 100 to 300 both ways and
        // the pad x 700 to 1100, y 200 to 600.
        GameObject* s = Element("Stick", {200, 200}, {200, 200});
        GameObject* k = Element("Knob", {0, 0}, {60, 60}, s);
        stick = s->AddComponent<TouchStick>();
        stick->knob = k->GetComponent<ui::RectTransform>()->handle<ui::RectTransform>();
        pad = Element("Look", {900, 400}, {400, 400})->AddComponent<TouchLookPad>();
        const char* names[] = {"Jump", "Dig", "Place", "Fire", "Dismount", "Inventory"};
        for (int i = 0; i < 6; ++i) {
            // Centres are 70 apart and boxes 60 wide, which leaves a gap of 10: Jump covers x 570
            // to 630 and Dig starts at 640.
            auto* b = Element(names[i], {600.0f + 70.0f * static_cast<float>(i), 60}, {60, 60})->AddComponent<TouchButton>();
            b->buttonName = names[i];
            buttons.push_back(b);
        }
        fly = Element("Fly", {600, 150}, {60, 60})->AddComponent<TouchToggleButton>();
        fly->toggleName = "Fly";
        Frame();
    }
    // The objects go while the engine still lives, since TearDown runs before the fixture's
    // members are destroyed. Input is reset last, so that anything written to it while they go is
    // cleared too.
    void TearDown() override {
        engine.scene().DestroyAll();
        Input::Reset();
    }

    // A box centred at canvas point `at` (y up) with an image.
    GameObject* Element(const char* name, Vector2 at, Vector2 size, GameObject* parent = nullptr) {
        // With a parent, `at` is not used: the box sits in the middle of its parent, as the knob
        // does in the stick. Without one it goes straight on the canvas and `at` counts from the
        // lower left corner.
        GameObject* go = ui::CreateUiObject(engine.scene(), name, parent ? parent : canvas->gameObject());
        auto* rt = go->GetComponent<ui::RectTransform>();
        rt->Place(parent ? Vector2(0.5f) : Vector2(0, 0), size, parent ? Vector2(0) : at);
        rt->pivot = Vector2(0.5f);  // `at` is the centre
        go->AddComponent<ui::Image>();
        return go;
    }
    // Layout counts y upwards but pointer events count it downwards from the top of the 720 high
    // screen: Px(240, 200) gives (240, 520).
    static Vector2 Px(float x, float yUp) { return {x, 720 - yUp}; }
    void Frame() { engine.Frame(0.016f); }

    Engine engine;
    ui::Canvas* canvas = nullptr;
    ui::EventSystem* events = nullptr;
    TouchStick* stick = nullptr;
    TouchLookPad* pad = nullptr;
    // Same order as the names in SetUp; a test below relies on buttons[0] being Jump.
    std::vector<TouchButton*> buttons;
    TouchToggleButton* fly = nullptr;
};

TEST_F(TouchControlsTest, TheStickSetsTheMoveAxesAndLettingGoCentresThem) {
    // The stick's centre is (200, 200). 40 pixels to the right gives half an axis, so full
    // deflection is 80 pixels, and the knob moves the same 40 units as the finger.
    events->PointerDown(Px(240, 200), 0);  // half way to the right
    Frame();
    EXPECT_NEAR(Input::GetAxis("Horizontal"), 0.5f, 1e-4f);
    EXPECT_NEAR(Input::GetAxis("Vertical"), 0.0f, 1e-4f);
    EXPECT_NEAR(stick->knob.Get()->anchoredPosition.x, 40.0f, 1e-3f);

    // 200 pixels from the centre is beyond the full travel of 80, so the axis stops at 1 and does
    // not reach 2.5.
    events->PointerMove(Px(200, 400), 0);  // far past the rim, straight up
    Frame();
    EXPECT_NEAR(Input::GetAxis("Horizontal"), 0.0f, 1e-4f);
    EXPECT_NEAR(Input::GetAxis("Vertical"), 1.0f, 1e-4f);

    // If finger 1 were followed, Horizontal would become -0.5; if its release counted, the stick
    // would centre while finger 0 still holds it.
    events->PointerDown(Px(160, 200), 1);  // a second finger on the stick changes nothing
    events->PointerUp(Px(160, 200), 1);
    Frame();
    EXPECT_NEAR(Input::GetAxis("Vertical"), 1.0f, 1e-4f);

    events->PointerUp(Px(200, 400), 0);
    Frame();
    EXPECT_FLOAT_EQ(Input::GetAxis("Horizontal"), 0.0f);
    EXPECT_FLOAT_EQ(Input::GetAxis("Vertical"), 0.0f);
    EXPECT_FALSE(stick->held());
}

TEST_F(TouchControlsTest, DraggingTheLookPadLooksLikeTheMouseIncludingTheFirstFewPixels) {
    events->PointerDown(Px(900, 400), 3);
    // The pad has to count from the press point. If the first 6 pixels were lost to the threshold,
    // the total would be 24 pixels and the axis 2.4, not 3.
    events->PointerMove(Px(906, 400), 3);  // under the drag threshold
    events->PointerMove(Px(930, 400), 3);
    Frame();
    EXPECT_FLOAT_EQ(Input::GetAxis("Mouse X"), 3.0f);  // 30 pixels at 10 pixels a unit
    events->PointerMove(Px(930, 420), 3);              // up the screen: look up
    Frame();
    // The axis holds just the movement since the last frame, as a mouse's does. The finger still
    // rests 30 pixels from where it started, yet Mouse X is back to 0.
    EXPECT_FLOAT_EQ(Input::GetAxis("Mouse X"), 0.0f);
    EXPECT_FLOAT_EQ(Input::GetAxis("Mouse Y"), 2.0f);
    events->PointerUp(Px(930, 420), 3);
    Frame();
    EXPECT_FLOAT_EQ(Input::GetAxis("Mouse Y"), 0.0f);
}

TEST_F(TouchControlsTest, EveryButtonGoesDownHeldAndUpWhereverTheFingerLeaves) {
    for (TouchButton* b : buttons) {
        const std::string& name = b->buttonName;
        Vector2 centre;
        ASSERT_TRUE(b->GetComponent<ui::RectTransform>()->CenterOnScreen(centre));
        events->PointerDown(centre, 5);
        // The down event lasts one frame: the next frame, with the finger still there, reports the
        // button as held but no longer as just pressed.
        Frame();
        EXPECT_TRUE(Input::GetButtonDown(name)) << name;
        EXPECT_TRUE(IsTouchButtonPressed(name)) << name;
        Frame();
        EXPECT_FALSE(Input::GetButtonDown(name)) << name;
        EXPECT_TRUE(Input::GetButton(name)) << name;
        // This point is far outside every button. The release must still reach the button that
        // took the press, or it would stay held for good.
        events->PointerUp(Px(20, 700), 5);  // slid off before letting go
        Frame();
        EXPECT_TRUE(Input::GetButtonUp(name)) << name;
        EXPECT_FALSE(IsTouchButtonPressed(name)) << name;
    }
}

TEST_F(TouchControlsTest, AButtonStaysHeldUntilItsLastFingerLeavesOrItIsHidden) {
    TouchButton* jump = buttons[0];
    Vector2 c;
    ASSERT_TRUE(jump->GetComponent<ui::RectTransform>()->CenterOnScreen(c));
    // Two fingers press the same button and one lifts. Finger 1 still holds it, so the first
    // release must not end the press.
    events->PointerDown(c, 0);
    events->PointerDown(c, 1);
    events->PointerUp(c, 0);
    Frame();
    EXPECT_TRUE(Input::GetButton("Jump"));
    // Finger 1 is never lifted in this test, so hiding the button is the sole thing that can
    // release it here.
    jump->gameObject()->SetActive(false);  // hidden while held
    Frame();
    EXPECT_TRUE(Input::GetButtonUp("Jump"));
    EXPECT_FALSE(IsTouchButtonPressed("Jump"));
}

TEST_F(TouchControlsTest, TheFlyToggleSwitchesOnTapsAndFollowsCode) {
    Vector2 c;
    ASSERT_TRUE(fly->GetComponent<ui::RectTransform>()->CenterOnScreen(c));
    // The whole tap happens between two frames and must still switch the toggle. Switching on
    // reads as a button going down, switching off as one going up.
    events->PointerDown(c, 2);
    events->PointerUp(c, 2);
    Frame();
    EXPECT_TRUE(Input::GetButtonDown("Fly"));
    EXPECT_TRUE(fly->isOn());

    Input::SetToggle("Fly", false);  // the player said no to the video
    Frame();
    EXPECT_TRUE(Input::GetButtonUp("Fly"));
    EXPECT_FALSE(fly->isOn());
    EXPECT_EQ(fly->GetComponent<ui::Image>()->color, fly->colors.normal) << "the widget shows the state code set";

    Input::SetToggle("Fly", true);  // a watched video turns flying on
    Frame();
    EXPECT_TRUE(Input::GetButtonDown("Fly"));
    EXPECT_EQ(fly->GetComponent<ui::Image>()->color, fly->colors.active);
    // This tap switches flying off because the widget took over the state that code set. Had it
    // kept its own idea of being off, the tap would have asked for on again and no up event would
    // follow.
    events->PointerDown(c, 2);
    events->PointerUp(c, 2);
    Frame();
    EXPECT_TRUE(Input::GetButtonUp("Fly"));
}

}  // namespace
}  // namespace ew
