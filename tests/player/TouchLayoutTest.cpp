// The game's touch layout: every control is reachable where it is drawn (nothing covers it, the
// look pad lies under the buttons) and reports its own input name.
#include <gtest/gtest.h>

#include "player/TouchControlsRig.h"
#include "engine/input/Input.h"
#include "engine/input/TouchControls.h"
#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"

namespace ew {
namespace {

class TouchLayout : public testing::Test {
protected:
    void SetUp() override {
        Input::Reset();
        Input::Attach(engine);
        ui::SetCanvasScreen(ui::CanvasScreen{1920, 1080});
        canvas = ui::CreateCanvas(engine.scene(), "Game Canvas");
        events = engine.scene().CreateObject("EventSystem")->AddComponent<ui::EventSystem>();
    }
    void TearDown() override {
        engine.scene().DestroyAll();
        Input::Reset();
    }
    Engine engine;
    ui::Canvas* canvas = nullptr;
    ui::EventSystem* events = nullptr;
};

TEST_F(TouchLayout, EachShownButtonIsOnTopAndPressesItsInput) {
    TouchControlsRig rig = BuildTouchControls(engine.scene(), canvas, true);
    struct Case {
        const char* object;
        const char* input;
    };
    for (const Case& c : {Case{"jumpButton", "Jump"}, Case{"digButton", "Dig"}, Case{"placeButton", "Place"},
                          Case{"inventoryButton", "Inventory"}, Case{"flyButton", "Fly"}}) {
        EXPECT_TRUE(events->ClickObject(c.object)) << c.object;
        engine.Frame(0.016f);
        EXPECT_TRUE(Input::GetButtonDown(c.input)) << c.object;
    }
    EXPECT_TRUE(Input::GetToggle("Fly"));
    EXPECT_FALSE(rig.fire->activeSelf());
    EXPECT_FALSE(rig.dismount->activeSelf());

    // the stick's centre is under the finger: pushing right of it walks right
    Vector2 centre;
    ASSERT_TRUE(rig.stick->GetComponent<ui::RectTransform>()->CenterOnScreen(centre));
    events->PointerDown(centre + Vector2(150, 0), 0);  // past the rim at this scale, still on the stick
    engine.Frame(0.016f);
    EXPECT_FLOAT_EQ(Input::GetAxis("Horizontal"), 1.0f);
}

TEST_F(TouchLayout, HiddenControlsStillHoldTheButtonsThePlayerShowsAndHides) {
    TouchControlsRig rig = BuildTouchControls(engine.scene(), canvas, false);
    EXPECT_FALSE(rig.root->activeSelf());
    ASSERT_TRUE(rig.fire && rig.dismount && rig.fly);
    EXPECT_FALSE(events->PointerDown(Vector2(1800, 900), 0)) << "nothing of the hidden controls catches a touch";
}

}  // namespace
}  // namespace ew
