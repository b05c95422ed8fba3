// The motion effects driven frame by frame on a real engine: where the ends of a bounce land, the
// phases of the pulse, the shaker's rest, the popup's appending, the template browser's stepping
// and the typing check.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "shell/effects/Effects.h"

namespace ew {
namespace {

// Gives the interface tests a canvas and an event system on a fixed 1280 by 720 screen, so sizes
// do not depend on the machine.
struct UiFixture {
    Engine engine;
    ui::Canvas* canvas;
    ui::EventSystem* events;
    UiFixture() {
        ui::SetCanvasScreen(ui::CanvasScreen{1280, 720});
        canvas = ui::CreateCanvas(engine.scene(), "Canvas");
        events = engine.scene().CreateObject("EventSystem")->AddComponent<ui::EventSystem>();
    }
    // The destructor body runs before the members are destroyed, so the scene objects go while the
    // engine is still whole.
    ~UiFixture() { engine.scene().DestroyAll(); }
    GameObject* Box(const std::string& name, Vector2 size) {
        GameObject* go = ui::CreateUiObject(engine.scene(), name, canvas->gameObject());
        go->GetComponent<ui::RectTransform>()->Place({0.5f, 0.5f}, size, {30, 40});
        return go;
    }
};

TEST(Bounce, InterfaceElementMovesBetweenZeroAndItsWidthFractionAndEndsEachLegExactly) {
    UiFixture f;
    GameObject* box = f.Box("Arrow", {200, 50});
    auto* bounce = box->AddComponent<Bounce>();
    bounce->goToTarget = false;
    bounce->percent = 0.5f;
    bounce->frequency = 1;
    bounce->moveWaitTime = 0.5f;
    auto* rect = box->GetComponent<ui::RectTransform>();
    f.engine.Frame(0.1f);
    // The target is the width times percent: 200 * 0.5 = 100.
    EXPECT_FLOAT_EQ(bounce->targetPosition.x, 100);
    float lo = 1e9f, hi = -1e9f;
    bool sawEnd = false;
    // 200 frames of 0.03 s make 6 s. A leg and its wait take about 1.5 s, so both ends are reached
    // more than once.
    for (int i = 0; i < 200; ++i) {
        f.engine.Frame(0.03f);  // 1 / 0.03 is not whole: the leg overshoots its time and is clamped
        lo = std::min(lo, rect->anchoredPosition.x);
        hi = std::max(hi, rect->anchoredPosition.x);
        // Exact equality is intended: the last frame of a leg must land on the end itself, not
        // near it.
        sawEnd = sawEnd || rect->anchoredPosition.x == 100.0f;
        EXPECT_EQ(rect->anchoredPosition.y, 0);
    }
    EXPECT_GE(lo, 0);
    EXPECT_EQ(hi, 100);
    EXPECT_TRUE(sawEnd);
}

TEST(Bounce, WorldObjectGoesToItsTargetAndZeroLengthLegsStillAdvanceFrameByFrame) {
    Engine engine;
    GameObject* target = engine.scene().CreateObject("Target");
    target->transform().SetPosition({10, 0, 0});
    GameObject* mover = engine.scene().CreateObject("Mover");
    auto* bounce = mover->AddComponent<Bounce>();
    bounce->targetTransform = target->handle();
    bounce->frequency = 0;  // a mistuned effect must not hang the frame
    // The first frame gets the effect going; positions are sampled only after it.
    engine.Frame(0.02f);
    std::vector<float> xs;
    for (int i = 0; i < 4; ++i) {
        engine.Frame(0.02f);
        xs.push_back(mover->transform().position().x);
    }
    // a leg and a wait of zero seconds take a frame each, so it alternates between the ends
    EXPECT_NE(std::count(xs.begin(), xs.end(), 0.0f), 0);
    EXPECT_NE(std::count(xs.begin(), xs.end(), 10.0f), 0);
    // With no time to blend over, any position between the ends would mean the zero length was
    // divided by or blended wrongly.
    for (float x : xs) EXPECT_TRUE(x == 0 || x == 10) << x;
}

// The pulse grows from normal to large and later shrinks to smallScale. Stopping freezes the
// current scale and does not return it to normal.
TEST(ScaleBounce, PhasesFollowTheirBlendsAndStopLeavesTheScaleWhereItIs) {
    Engine engine;
    GameObject* go = engine.scene().CreateObject("Reward");
    auto* pulse = go->AddComponent<ScaleBounce>();
    pulse->smallScale = {0.5f, 0.5f, 0.5f};
    engine.Frame(0.1f);
    EXPECT_EQ(go->transform().localScale, Vector3(1, 1, 1));  // `start` is off by default
    pulse->StartBounce();  // the first step runs now, with the last frame's time
    // One step inside StartBounce and five frames make 6 * 0.1 = 0.6 s.
    for (int i = 0; i < 5; ++i) engine.Frame(0.1f);
    // t = 0.6 of 1.2 s into the growth: halfway from normal to large
    EXPECT_NEAR(go->transform().localScale.x, 1.5f, 1e-4f);
    pulse->StopBounce();
    for (int i = 0; i < 10; ++i) engine.Frame(0.1f);
    EXPECT_NEAR(go->transform().localScale.x, 1.5f, 1e-4f);

    pulse->StartBounce();
    // Both start values lie outside the expected range of 0.5 to 2, so the first sample replaces
    // them.
    float smallest = 10, largest = 0;
    for (int i = 0; i < 40; ++i) {
        engine.Frame(0.1f);
        smallest = std::min(smallest, go->transform().localScale.x);
        largest = std::max(largest, go->transform().localScale.x);
    }
    EXPECT_NEAR(largest, 2, 1e-4f);
    EXPECT_NEAR(smallest, 0.5f, 1e-4f);
}

TEST(ExclamationShaker, ZeroSizeNeverTurnsAndTheAmplitudeRisesSmoothly) {
    Engine engine;
    GameObject* go = engine.scene().CreateObject("Mark");
    auto* shaker = go->AddComponent<ExclamationShaker>();
    // The speed is set and the size left alone, so the stillness comes from the zero size and not
    // from a stopped shake.
    shaker->rotationSpeed = 7;
    for (int i = 0; i < 200; ++i) {
        engine.Frame(0.05f);
        ASSERT_NEAR(go->transform().eulerAngles().z, 0, 1e-4f);
    }
    shaker->rotationSize = 20;
    // Amplitude runs from 0 to rotationSize as its argument goes from 0 to 1: half of 20 is 10 in
    // the middle, and beyond 1 it stays at 20.
    EXPECT_EQ(shaker->Amplitude(0), 0);
    EXPECT_FLOAT_EQ(shaker->Amplitude(0.5f), 10);
    EXPECT_FLOAT_EQ(shaker->Amplitude(1), 20);
    EXPECT_FLOAT_EQ(shaker->Amplitude(3), 20);  // clamped
}

TEST(ExclamationShaker, ShakesThenRestsUnturned) {
    Engine engine;
    GameObject* go = engine.scene().CreateObject("Mark");
    auto* shaker = go->AddComponent<ExclamationShaker>();
    shaker->rotationSize = 30;
    shaker->rotationSpeed = 5;
    bool turned = false;
    for (int i = 0; i < 40; ++i) {  // 2 s of shaking (up 1 s, down 1 s)
        engine.Frame(0.05f);
        float z = go->transform().eulerAngles().z;
        // Euler angles are read as 0 to 360, so a small turn the other way shows up near 360: 350
        // becomes -10, which the limit of 30 can then judge.
        if (z > 180) z -= 360;
        EXPECT_LE(std::abs(z), 30.001f);
        turned = turned || std::abs(z) > 1;
    }
    EXPECT_TRUE(turned);
    // These 30 frames cover 2.0 to 3.5 s, so they end before the next shake can begin at 4 s.
    for (int i = 0; i < 30; ++i) {  // inside the 2 s rest
        engine.Frame(0.05f);
        EXPECT_NEAR(go->transform().eulerAngles().z, 0, 1e-4f);
    }
}

TEST(UIPopup, MessagesWhileOpenAreAppendedAfterASemicolonAndLineBreak) {
    Engine engine;
    GameObject* panel = engine.scene().CreateObject("Popup");
    panel->SetActive(false);
    auto* text = engine.scene().CreateObject("Text", panel)->AddComponent<ui::Text>();
    text->text = "stale";
    auto* popup = engine.scene().CreateObject("Owner")->AddComponent<UIPopup>();
    popup->panel = panel->handle();
    popup->messageText = text->handle<ui::Text>();
    // The panel is closed, so the first message replaces the stale text and opens it; the second
    // finds it open and is appended.
    popup->Show("a");
    popup->Show("b");
    EXPECT_TRUE(panel->activeSelf());
    EXPECT_EQ(text->text, "a;\nb");
    // Closing is nothing more than deactivating the panel. Show decides by that state alone, so
    // the next message starts afresh and the old ones are not kept.
    panel->SetActive(false);
    popup->Show("c");
    EXPECT_EQ(text->text, "c");
}

// Registers numbered templates and hands them to a browser at (1, 2, 3). The closing frame lets
// the browser start, so with templates present a copy is already on show when a test begins.
struct BrowserFixture {
    Engine engine;
    TemplateBrowser* browser;
    ui::Text* label;
    BrowserFixture(int templates) {
        for (int i = 0; i < templates; ++i) {
            std::string path = "Models/M" + std::to_string(i);
            // The index is captured by value because the factory is called after the loop has
            // moved on.
            engine.scene().RegisterTemplate(path, [i](Scene& s) { return s.CreateObject("M" + std::to_string(i)); });
        }
        GameObject* go = engine.scene().CreateObject("Browser");
        go->transform().SetPosition({1, 2, 3});
        browser = go->AddComponent<TemplateBrowser>();
        for (int i = 0; i < templates; ++i)
            browser->templates.push_back(engine.scene().LoadTemplate("Models/M" + std::to_string(i)));
        label = engine.scene().CreateObject("Label")->AddComponent<ui::Text>();
        browser->mText = label->handle<ui::Text>();
        engine.Frame(0.02f);
    }
};

// Going up wraps 2 to 0, but going down from 0 does not wrap to 2: the C++ remainder of -1 by 3 is
// -1, and dropping the sign gives 1. No frame runs between the loads, so a replaced copy must
// vanish at once.
TEST(TemplateBrowser, StepsWithASignKeepingRemainderAndShowsOneCopy) {
    BrowserFixture f(3);
    ASSERT_TRUE(f.browser->mActual);
    EXPECT_EQ(f.browser->mActual->transform().position(), Vector3(1, 2, 3));
    std::vector<int> up;
    for (int i = 0; i < 3; ++i) {
        f.browser->Step(+1);
        f.browser->Load();
        up.push_back(f.browser->mIndex);
    }
    EXPECT_EQ(up, (std::vector<int>{1, 2, 0}));
    f.browser->Step(-1);  // |(0 - 1) rem 3| = 1
    f.browser->Load();
    EXPECT_EQ(f.browser->mIndex, 1);
    EXPECT_EQ(f.label->text, "1 Models/M1");
    EXPECT_EQ(f.engine.scene().Find("M0"), nullptr);  // the earlier copies went at once
    EXPECT_EQ(f.engine.scene().Find("M2"), nullptr);
    EXPECT_EQ(f.engine.scene().Find("M1"), f.browser->mActual.Get());
}

// With an empty list the remainder would divide by zero, so the index stays at 0, no copy is made
// and the label stays empty.
TEST(TemplateBrowser, WithNoTemplatesTheArrowsShowNothingAndDoNotDivideByZero) {
    BrowserFixture f(0);
    f.browser->Step(+1);
    f.browser->Step(-1);
    f.browser->Load();
    EXPECT_EQ(f.browser->mIndex, 0);
    EXPECT_FALSE(f.browser->mActual);
    EXPECT_EQ(f.label->text, "");
}

TEST(UIUtils, TypingOnlyWhileAFieldHoldsTheFocus) {
    UiFixture f;
    EXPECT_FALSE(UIUtils::AnyInputActive());
    auto* field = f.Box("Field", {200, 40})->AddComponent<ui::InputField>();
    f.engine.Frame(0.02f);
    EXPECT_FALSE(UIUtils::AnyInputActive());  // a field exists but nobody is typing
    field->ActivateInputField();
    // The check follows the field's focus at once, with no frame needed after activating or
    // deactivating.
    EXPECT_TRUE(UIUtils::AnyInputActive());
    field->DeactivateInputField();
    EXPECT_FALSE(UIUtils::AnyInputActive());
}

// With useChild the follower takes the child's world position: the source at (5, 0, 0) plus the
// local offset (0, 2, 0) gives (5, 2, 0).
TEST(Mirrors, NameAndPositionFollowTheirSourceEveryFrame) {
    Engine engine;
    GameObject* source = engine.scene().CreateObject("Ember");
    GameObject* child = engine.scene().CreateObject("Seat", source);
    child->transform().localPosition = {0, 2, 0};
    auto* label = engine.scene().CreateObject("Label")->AddComponent<ui::Text>();
    label->gameObject()->AddComponent<UITextCopyName>()->source = source->handle();
    auto* follower = engine.scene().CreateObject("Follower")->AddComponent<SetToObjectPosition>();
    follower->target = source->handle();
    follower->useChild = true;
    // The move and the new name come after the mirrors are attached, so a value copied once at
    // that time would be out of date; the single frame below has to bring both across.
    source->transform().SetPosition({5, 0, 0});
    source->name = "Cinder";
    engine.Frame(0.02f);
    EXPECT_EQ(label->text, "Cinder");
    EXPECT_EQ(follower->transform().position(), Vector3(5, 2, 0));
}

}  // namespace
}  // namespace ew
