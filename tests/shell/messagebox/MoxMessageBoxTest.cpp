/*
 * Puts a MoxMessageBox on a scene with its labels and buttons and checks how requests become
 * visible boxes and answers. Show is a static that queues a message; a later engine frame puts it
 * on the labels, and a button, Escape or an expired countdown hands the response to the callback.
 * Host messages take the same road to the box once they are delivered in a frame. Input, the host
 * bridge and the countdown length are shared statics, so the fixture resets them around the tests.
 */
#include "shell/messagebox/MoxMessageBox.h"

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/host/HostBridge.h"
#include "engine/input/Input.h"
#include "engine/scene/Engine.h"
#include "engine/ui/Text.h"

namespace {

using ew::GameObject;

class MessageBoxTest : public testing::Test {
protected:
    void SetUp() override {
        ew::Input::Reset();
        ew::Input::Attach(engine);
        ew::HostBridge::ClearForTests();
        ew::HostBridge::Attach(engine);
        ew::Log::SetConsoleMuted(true);
        auto& s = engine.scene();
        GameObject* root = s.CreateObject("MessageBox");
        box = root->AddComponent<MoxMessageBox>();
        // The wiring is done by hand here; a box that lacks one of these references answers
        // without showing, as a later test checks by clearing ButtonOk.
        box->PanelParent = s.CreateObject("Panel", root);
        box->ScaleParent = s.CreateObject("Frame", box->PanelParent);
        box->TitleLabel = s.CreateObject("Title", box->ScaleParent)->AddComponent<ew::ui::Text>();
        box->MainTextLabel = s.CreateObject("Text", box->ScaleParent)->AddComponent<ew::ui::Text>();
        box->CountdownText = s.CreateObject("Countdown", box->ScaleParent)->AddComponent<ew::ui::Text>();
        box->ButtonYes = s.CreateObject("Yes", box->ScaleParent);
        box->ButtonNo = s.CreateObject("No", box->ScaleParent);
        box->ButtonOk = s.CreateObject("Ok", box->ScaleParent);
        box->ButtonAdvert = s.CreateObject("Advert", box->ScaleParent);
        box->PanelParent->SetActive(false);
        // The duration is static and would carry over from another test, while the countdown test
        // counts on ten seconds.
        MoxMessageBox::countdownDuration = 10;
    }
    void TearDown() override {
        ew::Log::SetConsoleMuted(false);
        ew::Input::Reset();
        ew::HostBridge::ClearForTests();
    }
    // Only queues the press and the release; the box sees them in the next engine.Frame.
    void PressEscape() {
        ew::WindowEvent e;
        e.type = ew::WindowEventType::KeyDown;
        e.key = "escape";
        ew::Input::QueueEvent(e);
        e.type = ew::WindowEventType::KeyUp;
        ew::Input::QueueEvent(e);
    }
    ew::Engine engine;
    MoxMessageBox* box = nullptr;
};

TEST_F(MessageBoxTest, QueuedBoxesShowOneAtATimeAndTheNextAppearsWithTheAnswer) {
    std::vector<std::string> answers;
    MoxMessageBox::Show("first", "a", MoxMsgBoxType::YES_NO,
                        [&](MoxMsgBoxResponse r) { answers.push_back(std::string("1:") + EnumName(r)); });
    MoxMessageBox::Show("Second 二", "b", MoxMsgBoxType::OK,
                        [&](MoxMsgBoxResponse r) { answers.push_back(std::string("2:") + EnumName(r)); });
    // Show has queued both messages, but none is current until a frame runs.
    EXPECT_FALSE(box->currentMessage());
    engine.Frame(0.016f);
    ASSERT_TRUE(box->currentMessage());
    // Titles are put in capitals; characters without case, like the one in the second title, pass
    // through unchanged.
    EXPECT_EQ(box->TitleLabel->text, "FIRST");
    EXPECT_TRUE(box->ButtonYes->activeSelf());
    EXPECT_TRUE(box->ButtonNo->activeSelf());
    EXPECT_FALSE(box->ButtonOk->activeSelf());
    EXPECT_TRUE(MoxMessageBox::IsShowingDialog());
    box->ButtonYes_OnClick();
    EXPECT_EQ(answers, std::vector<std::string>{"1:YES"});
    EXPECT_EQ(box->TitleLabel->text, "SECOND 二");  // shown at once, in the same frame
    EXPECT_TRUE(box->ButtonOk->activeSelf());
    box->ButtonOk_OnClick();
    EXPECT_FALSE(box->PanelParent->activeSelf());
    EXPECT_FALSE(MoxMessageBox::IsShowingDialog());
}

TEST_F(MessageBoxTest, EscapeAnswersByType) {
    struct Case {
        MoxMsgBoxType type;
        MoxMsgBoxResponse expected;
    };
    const Case cases[] = {{MoxMsgBoxType::YES_NO, MoxMsgBoxResponse::NO},
                          {MoxMsgBoxType::ADVERT, MoxMsgBoxResponse::ADVERT},
                          {MoxMsgBoxType::OK, MoxMsgBoxResponse::OK},
                          {MoxMsgBoxType::COUNTDOWN, MoxMsgBoxResponse::OK}};
    // One box serves the whole loop, so each answer must also clear the current message or the
    // next type would never come up.
    for (const auto& c : cases) {
        std::optional<MoxMsgBoxResponse> got;
        MoxMessageBox::Show("t", "m", c.type, [&](MoxMsgBoxResponse r) { got = r; });
        engine.Frame(0.016f);
        PressEscape();
        engine.Frame(0.016f);
        ASSERT_TRUE(got) << EnumName(c.type);
        EXPECT_EQ(*got, c.expected) << EnumName(c.type);
    }
}

TEST_F(MessageBoxTest, ACountdownShowsWholeSecondsAndAnswersWhenItRunsOut) {
    std::optional<MoxMsgBoxResponse> got;
    MoxMessageBox::Show("wait", "m", MoxMsgBoxType::COUNTDOWN, [&](MoxMsgBoxResponse r) { got = r; });
    // A frame of zero length brings the box up without using any of the ten seconds.
    engine.Frame(0.0f);
    EXPECT_EQ(box->CountdownText->text, "10");
    EXPECT_TRUE(box->CountdownText->gameObject()->activeSelf());
    // 8.25 s are left after this, which reads as 8, so the remainder is not rounded up.
    for (int i = 0; i < 7; ++i) engine.Frame(0.25f);  // 1.75 s
    EXPECT_EQ(box->CountdownText->text, "8");
    // 39 quarter-second frames leave 0.25 s, and the fortieth uses it up. A quarter is exact in
    // binary, so the sum has no rounding error.
    for (int i = 0; i < 32; ++i) engine.Frame(0.25f);  // 9.75 s
    EXPECT_FALSE(got);
    engine.Frame(0.25f);
    ASSERT_TRUE(got);
    EXPECT_EQ(*got, MoxMsgBoxResponse::OK);
}

TEST_F(MessageBoxTest, AnIncompleteBoxAnswersAtOnceAndWarns) {
    // ButtonOk is required even for an ADVERT box that would not need it. The answer comes from
    // inside Show, with no frame run: YES for ADVERT and OK for OK.
    box->ButtonOk = nullptr;
    ew::LogCapture logs;
    std::optional<MoxMsgBoxResponse> got;
    MoxMessageBox::Show("offer", "m", MoxMsgBoxType::ADVERT, [&](MoxMsgBoxResponse r) { got = r; });
    EXPECT_EQ(got, MoxMsgBoxResponse::YES);
    MoxMessageBox::Show("notice", "m", MoxMsgBoxType::OK, [&](MoxMsgBoxResponse r) { got = r; });
    EXPECT_EQ(got, MoxMsgBoxResponse::OK);
    EXPECT_TRUE(logs.Contains("MoxMsgBox: ButtonOk is null"));
    EXPECT_TRUE(logs.Contains("MoxMsgBox: Show() - Could not show message box so invoking function"));
    // A frame after the immediate answers shows that the messages were not queued as well.
    engine.Frame(0.016f);
    EXPECT_FALSE(box->currentMessage());
}

TEST_F(MessageBoxTest, TheHostCanAskForAnOkBox) {
    // Without a # there is no title and body to split, so the request is dropped; two frames pass
    // to rule out a late delivery.
    ew::HostBridge::Post("MessageBox", "ShowOkDialogFromExternalRequest", "no hash here");
    engine.Frame(0.016f);
    engine.Frame(0.016f);
    EXPECT_FALSE(box->currentMessage());
    // The part before the first # is the title and the next one the body; the third does not reach
    // the main text.
    ew::HostBridge::Post("MessageBox", "ShowOkDialogFromExternalRequest", "标题#正文#extra");
    engine.Frame(0.016f);
    ASSERT_TRUE(box->currentMessage());
    EXPECT_EQ(box->MainTextLabel->text, "正文");
}

TEST_F(MessageBoxTest, WithoutABoxShowOnlyWarns) {
    // With the box destroyed there is no instance to answer for it, so the callback is dropped,
    // unlike the incomplete box, which still calls it.
    engine.scene().DestroyImmediate(box->gameObject());
    ew::LogCapture logs;
    bool called = false;
    MoxMessageBox::Show("t", "m", MoxMsgBoxType::OK, [&](MoxMsgBoxResponse) { called = true; });
    EXPECT_FALSE(called);
    EXPECT_TRUE(logs.Contains("MoxMsgBox: Show() - _Instance is null!!!"));
}

}  // namespace
