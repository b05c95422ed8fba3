// Widget behaviour under pointer and keyboard input: buttons, toggles, sliders, input fields,
// scroll views and the log view.
#include <gtest/gtest.h>

#include "UiTestUtil.h"
#include "engine/core/Log.h"
#include "engine/render/WindowEvent.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Layout.h"
#include "engine/ui/LogView.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"

namespace ew::ui::test {
namespace {

// Drives widgets through the event system with pointer, key, text and window events, then checks
// their state, the callbacks they fire and, for the log view, the draw commands. Positions are
// written as canvas points with y upwards and turned into window pixels by Px(), which holds only
// while the canvas scale is 1. Callbacks append to counters and lists, so many checks are about
// how often and in which order they ran, not just the final value. The input field and scroll view
// tests extend the base fixture and must run its SetUp first, since that creates the canvas and
// event system they use.
class WidgetTest : public UiTest {};

TEST_F(WidgetTest, ButtonClicksOnReleaseOverTheSameButtonOnly) {
    GameObject* go = Panel("Play", nullptr, {0.5f, 0.5f}, {200, 100});
    auto* button = go->AddComponent<Button>();
    GameObject* otherGo = Panel("Other", nullptr, {0, 0}, {100, 100});
    auto* other = otherGo->AddComponent<Button>();
    int clicks = 0, otherClicks = 0;
    button->onClick.AddListener([&] { ++clicks; });
    other->onClick.AddListener([&] { ++otherClicks; });

    EXPECT_TRUE(events->PointerDown(Px(640, 360)));
    EXPECT_TRUE(button->pressed());
    EXPECT_EQ(clicks, 0);  // not on the press
    EXPECT_TRUE(events->PointerUp(Px(650, 370)));
    EXPECT_EQ(clicks, 1);
    EXPECT_FALSE(button->pressed());

    // released over another button: neither fires
    events->PointerDown(Px(640, 360));
    // The point lies inside the other button, which spans 0 to 100 on both axes, so this shows
    // that a release alone does not count as a click there.
    events->PointerUp(Px(50, 50));
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(otherClicks, 0);

    // pressed outside, released over it: no click either
    EXPECT_FALSE(events->PointerDown(Px(1000, 100)));
    events->PointerUp(Px(640, 360));
    EXPECT_EQ(clicks, 1);

    // two fingers at once are separate pointers
    events->PointerDown(Px(640, 360), 3);
    events->PointerDown(Px(50, 50), 4);
    // The second finger lifts first. Each id has to keep its own press target, or this release
    // would be matched against the first button and one of the two clicks would be lost.
    events->PointerUp(Px(50, 50), 4);
    events->PointerUp(Px(640, 360), 3);
    EXPECT_EQ(clicks, 2);
    EXPECT_EQ(otherClicks, 1);
}

TEST_F(WidgetTest, HandlersMayHideTheirPanelDuringTheClick) {
    GameObject* panel = Panel("Panel", nullptr, {0.5f, 0.5f}, {400, 400});
    GameObject* go = Panel("Close", panel, {0.5f, 0.5f}, {100, 100});
    auto* button = go->AddComponent<Button>();
    int second = 0;
    // This hides the button in the middle of its own click, as the button is a child of the panel.
    // The listener added after it must still be called.
    button->onClick.AddListener([&] { panel->SetActive(false); });
    button->onClick.AddListener([&] { ++second; });
    Tap(Px(640, 360));
    EXPECT_FALSE(panel->activeSelf());
    EXPECT_EQ(second, 1);  // the handlers of one click all run
    Tap(Px(640, 360));
    // The count stays at 1 because a button under a hidden parent no longer receives the pointer.
    EXPECT_EQ(second, 1);
}

TEST_F(WidgetTest, TogglesFlipOnClickAndAGroupKeepsOneOn) {
    auto* group = scene().CreateObject("Levels")->AddComponent<ToggleGroup>();
    std::vector<Toggle*> toggles;
    std::vector<std::string> log;
    for (int i = 0; i < 3; ++i) {
        // Boxes are pivoted at their anchor, here the left edge, so the toggles cover x from 0,
        // 200 and 400, each 100 wide. Their centres are at 50, 250 and 450.
        GameObject* go =
            Panel("Level" + std::to_string(i), nullptr, {0, 0.5f}, {100, 100}, {200.0f * static_cast<float>(i), 0});
        auto* t = go->AddComponent<Toggle>();
        // The index is captured by value because the loop variable is gone by the time the toggle
        // fires; the log outlives the loop and is taken by reference.
        t->onValueChanged.AddListener([&log, i](bool on) { log.push_back(std::to_string(i) + (on ? "+" : "-")); });
        toggles.push_back(t);
    }
    // a lone toggle simply flips
    Tap(Px(50, 360));
    EXPECT_TRUE(toggles[0]->isOn());
    Tap(Px(50, 360));
    EXPECT_FALSE(toggles[0]->isOn());
    EXPECT_EQ(log, (std::vector<std::string>{"0+", "0-"}));
    log.clear();

    for (Toggle* t : toggles)
        t->SetGroup(group);
    toggles[1]->SetIsOn(true);
    Tap(Px(450, 360));  // level 2
    EXPECT_FALSE(toggles[1]->isOn());
    EXPECT_TRUE(toggles[2]->isOn());
    // The toggle that gives way reports before the new one does, so a listener never sees two on
    // at once. Joining the group while all were off added no entries.
    EXPECT_EQ(log, (std::vector<std::string>{"1+", "1-", "2+"}));
    // the last one on cannot be switched off by a click or from code
    Tap(Px(450, 360));
    toggles[2]->SetIsOn(false);
    EXPECT_TRUE(toggles[2]->isOn());
    group->allowSwitchOff = true;
    toggles[2]->SetIsOn(false);
    EXPECT_FALSE(group->AnyTogglesOn());

    // Drops the entry from switching level 2 off, so that an empty log below can only mean the
    // silent setter stayed silent.
    log.clear();
    toggles[0]->SetIsOnWithoutNotify(true);
    EXPECT_TRUE(log.empty());
}

TEST_F(WidgetTest, SliderFollowsThePointerWithinItsRange) {
    GameObject* go = Box("Sensitivity", nullptr, {0.5f, 0.5f}, {400, 60});
    auto* slider = go->AddComponent<Slider>();
    // The slider spans x from 440 to 840, so 400 pixels cover a range of 4 and each 100 pixels are
    // worth 1. The middle is 0.5 + 2 = 2.5.
    slider->SetRange(0.5f, 4.5f);
    std::vector<float> seen;
    slider->onValueChanged.AddListener([&](float v) { seen.push_back(v); });

    events->PointerDown(Px(640, 360));  // the middle
    EXPECT_FLOAT_EQ(slider->value(), 2.5f);
    events->PointerMove(Px(640 + 100, 360));  // a drag a quarter further
    EXPECT_FLOAT_EQ(slider->value(), 3.5f);
    events->PointerMove(Px(2000, 360));  // far past the end
    EXPECT_FLOAT_EQ(slider->value(), 4.5f);
    events->PointerUp(Px(2000, 360));
    // One entry for each change: the release at the same spot as the last move adds nothing.
    EXPECT_EQ(seen, (std::vector<float>{2.5f, 3.5f, 4.5f}));

    slider->wholeNumbers = true;
    slider->SetRange(0, 10);
    slider->SetValue(3.4f);
    EXPECT_FLOAT_EQ(slider->value(), 3);
    slider->SetValue(-7);
    EXPECT_FLOAT_EQ(slider->value(), 0);
    slider->direction = SliderDirection::BottomToTop;
    slider->SetValueWithoutNotify(0);
    // Changing the range and setting values above may have notified too; from here only the press
    // is counted.
    seen.clear();
    events->PointerDown(Px(640, 360 + 15));  // three quarters up the 60-unit height
    // The box runs from 330 to 390 in height, so 375 is 45 of 60 units up, or 7.5 of 10. The
    // listener hears once, after rounding.
    EXPECT_FLOAT_EQ(slider->value(), 8);     // 7.5 rounds to even
    EXPECT_EQ(seen.size(), 1u);
    events->PointerUp(Px(640, 375));
}

class InputFieldTest : public UiTest {
protected:
    void SetUp() override {
        // The base goes first: Box() needs the canvas, and the text input hook below needs the
        // event system.
        UiTest::SetUp();
        GameObject* go = Box("ChatInput", nullptr, {0.5f, 0}, {600, 80}, {0, 100});
        field = go->AddComponent<InputField>();
        field->onSubmit.AddListener([this](const std::string& t) { submitted.push_back(t); });
        field->onEndEdit.AddListener([this](const std::string& t) { ended.push_back(t); });
        Panel("Elsewhere", nullptr, {0.5f, 1}, {200, 100});
        events->onTextInputWanted = [this](bool on) { textInput.push_back(on); };
    }
    // The field stands on the bottom edge raised by 100 and is 80 high, so its middle is at 140.
    Vector2 FieldPx() const { return Px(640, 140); }

    InputField* field = nullptr;
    std::vector<std::string> submitted, ended;
    std::vector<bool> textInput;
};

TEST_F(InputFieldTest, PressGivesFocusTypingEditsEnterSubmits) {
    EXPECT_FALSE(events->TextInput("a"));  // nothing has the focus
    EXPECT_FALSE(events->IsTyping());
    Tap(FieldPx());
    EXPECT_TRUE(field->isFocused());
    EXPECT_TRUE(events->IsTyping());
    EXPECT_EQ(textInput, (std::vector<bool>{true}));

    EXPECT_TRUE(events->TextInput("hi "));
    EXPECT_TRUE(events->TextInput("小马"));  // an input method delivers whole characters
    EXPECT_EQ(field->text(), "hi 小马");
    // The caret counts characters: three from "hi " and two Chinese ones, although the string is
    // nine bytes long.
    EXPECT_EQ(field->caretPosition(), 5);
    events->KeyDown("backspace");  // removes one character, not one byte
    EXPECT_EQ(field->text(), "hi 小");
    events->KeyDown("home");
    events->TextInput(">");
    events->KeyDown("end");
    // One step back from the end puts the caret before the remaining Chinese character, which the
    // delete key then removes as a whole.
    events->KeyDown("left");
    events->KeyDown("delete");
    EXPECT_EQ(field->text(), ">hi ");

    // a handler that clears the field, as the chat does, sees the submitted text
    field->onSubmit.AddListener([this](const std::string&) { field->SetText(""); });
    EXPECT_TRUE(events->KeyDown("return"));
    EXPECT_EQ(submitted, (std::vector<std::string>{">hi "}));
    // The end-edit event carries the text as it stood when Enter was pressed, even though a submit
    // handler empties the field.
    EXPECT_EQ(ended, (std::vector<std::string>{">hi "}));
    EXPECT_EQ(field->text(), "");
    EXPECT_FALSE(field->isFocused());
    EXPECT_FALSE(events->IsTyping());
    // The hook fires once on gaining the focus and once on losing it, not for each key or piece of
    // text.
    EXPECT_EQ(textInput, (std::vector<bool>{true, false}));
    EXPECT_FALSE(events->TextInput("x"));
}

TEST_F(InputFieldTest, FocusEndsWithoutSubmitWhenPressingElsewhereOrHiding) {
    Tap(FieldPx());
    events->TextInput("名字");
    Tap(Px(640, 690));  // the other panel
    EXPECT_FALSE(field->isFocused());
    EXPECT_TRUE(submitted.empty());
    EXPECT_EQ(ended, (std::vector<std::string>{"名字"}));

    Tap(FieldPx());
    Tap(Px(5, 5));  // empty space takes the focus away too
    EXPECT_FALSE(field->isFocused());

    Tap(FieldPx());
    field->gameObject()->SetActive(false);
    EXPECT_FALSE(events->IsTyping());
    // Each loss of focus reports an end of edit: the press on the panel, the press on empty space
    // and the hiding. The last two count although nothing was typed in between.
    EXPECT_EQ(ended.size(), 3u);

    field->gameObject()->SetActive(true);
    field->interactable = false;
    Tap(FieldPx());
    EXPECT_FALSE(field->isFocused());
}

TEST_F(InputFieldTest, CharacterLimitCountsCharactersAndBadBytesAreDropped) {
    field->characterLimit = 4;
    Tap(FieldPx());
    events->TextInput("龙龙");
    events->TextInput("ab龙");  // only two fit
    EXPECT_EQ(field->text(), "龙龙ab");
    events->KeyDown("backspace");
    // The backspace left three characters under a limit of four, so there is room for one more.
    // These inputs are therefore refused for what they contain, not for lack of space.
    events->TextInput("\xE9\xBE");  // a cut-off character
    events->TextInput("\x01\t");    // control characters
    events->TextInput("\xC0\xAF");  // an overlong slash
    EXPECT_EQ(field->text(), "龙龙a");
    events->TextInput("好好");
    EXPECT_EQ(field->text(), "龙龙a好");

    field->SetText("一二三四五六");
    // The limit holds for text set from code as well as for typed text.
    EXPECT_EQ(field->text(), "一二三四");
    // multi-line fields take Enter as a line break
    field->characterLimit = 0;
    field->lineType = LineType::MultiLineNewline;
    events->KeyDown("return");
    // The line break is the fifth character, which shows that a limit of 0 means no limit. Had 4
    // still applied, it would have been refused.
    EXPECT_EQ(field->text(), "一二三四\n");
    EXPECT_TRUE(field->isFocused());
    events->KeyDown("escape");
    EXPECT_FALSE(field->isFocused());
    EXPECT_TRUE(submitted.empty());
}

TEST_F(InputFieldTest, WindowEventsDriveTheFieldAndRightClicksDoNot) {
    WindowEvent down;
    down.type = WindowEventType::MouseButtonDown;
    down.x = 640;
    // Window events carry y from the top, so this is the same flip that Px() makes.
    down.y = 720 - 140;
    down.button = 1;
    events->HandleWindowEvent(down);
    EXPECT_FALSE(field->isFocused());
    down.button = 0;
    EXPECT_TRUE(events->HandleWindowEvent(down));
    // Copying the press keeps position and button, so the release belongs to the same click.
    WindowEvent up = down;
    up.type = WindowEventType::MouseButtonUp;
    events->HandleWindowEvent(up);
    EXPECT_TRUE(field->isFocused());
    WindowEvent text;
    text.type = WindowEventType::TextInput;
    text.text = "你好";
    EXPECT_TRUE(events->HandleWindowEvent(text));
    WindowEvent key;
    key.type = WindowEventType::KeyDown;
    key.key = "return";
    EXPECT_TRUE(events->HandleWindowEvent(key));
    EXPECT_EQ(submitted, (std::vector<std::string>{"你好"}));

    // touches arrive normalised to the window
    WindowEvent touch;
    touch.type = WindowEventType::TouchDown;
    touch.fingerId = 77;
    touch.touchX = 0.5f;
    // The fractions map back to 0.5 × 1280 = 640 and 580, the middle of the field. Enter has just
    // ended the focus, so the check below proves that the touch gave it anew.
    touch.touchY = (720 - 140) / 720.0f;
    events->HandleWindowEvent(touch);
    touch.type = WindowEventType::TouchUp;
    events->HandleWindowEvent(touch);
    EXPECT_TRUE(field->isFocused());
}

class ScrollViewTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        GameObject* view = Panel("ChatView", nullptr, {0.5f, 0.5f}, {400, 300});
        scroll = view->AddComponent<ScrollRect>();
        view->AddComponent<RectMask>();
        GameObject* contentGo = Box("Content", view, {0, 1}, {400, 0});
        contentGo->GetComponent<RectTransform>()->anchorMax = {1, 1};
        // Once the anchors span the view's width, sizeDelta is added to it. Keeping the 400 from
        // Box() would make the content 800 wide.
        contentGo->GetComponent<RectTransform>()->sizeDelta = {0, 0};
        contentGo->AddComponent<VerticalLayoutGroup>();
        // The height is not set by hand: it follows from the lines stacked by the layout group.
        // With the pivot at the top, the content grows downwards and an offset of 0 shows its
        // first line.
        contentGo->AddComponent<ContentSizeFitter>();
        content = contentGo->GetComponent<RectTransform>();
        scroll->SetContent(content);
    }
    void AddLines(int n) {
        for (int i = 0; i < n; ++i)
            Panel("Line", content->gameObject(), {0, 1}, {400, 100});
    }
    // distance the content has moved up
    float Offset() const { return content->anchoredPosition.y; }

    ScrollRect* scroll = nullptr;
    RectTransform* content = nullptr;
};

TEST_F(ScrollViewTest, NormalisedPositionMapsTopToOneAndBottomToZero) {
    AddLines(2);  // 200 of 300: nothing to scroll
    EXPECT_FLOAT_EQ(scroll->verticalNormalizedPosition(), 0);
    scroll->SetVerticalNormalizedPosition(0);
    EXPECT_FLOAT_EQ(Offset(), 0);  // short content stays at the top

    AddLines(3);  // 500 of 300
    EXPECT_FLOAT_EQ(scroll->verticalNormalizedPosition(), 1);
    std::vector<Vector2> changes;
    scroll->onValueChanged.AddListener([&](Vector2 p) { changes.push_back(p); });
    scroll->SetVerticalNormalizedPosition(0);  // the newest line
    // The travel is content minus view, 500 - 300 = 200, and the offset is (1 - position) × 200. A
    // position of 0.25 therefore gives 150, and 7 is clamped to 1, which gives 0.
    EXPECT_FLOAT_EQ(Offset(), 200);
    EXPECT_FLOAT_EQ(scroll->verticalNormalizedPosition(), 0);
    scroll->SetVerticalNormalizedPosition(0.25f);
    EXPECT_FLOAT_EQ(Offset(), 150);
    scroll->SetVerticalNormalizedPosition(7);
    EXPECT_FLOAT_EQ(Offset(), 0);
    EXPECT_EQ(changes.size(), 3u);
    // a line added below leaves the view where it was, a third of the way up from the new end,
    // until the chat scrolls again
    scroll->SetVerticalNormalizedPosition(0);
    AddLines(1);
    // The offset stays at 200 while the travel grows to 600 - 300 = 300, leaving 100 of 300 below
    // the view.
    EXPECT_NEAR(scroll->verticalNormalizedPosition(), 100.0f / 300.0f, 1e-5f);
    scroll->SetVerticalNormalizedPosition(0);
    EXPECT_FLOAT_EQ(Offset(), 300);
}

TEST_F(ScrollViewTest, DraggingScrollsClampedAndCancelsTheButtonUnderThePointer) {
    AddLines(5);
    auto* button = content->transform().GetChild(0)->gameObject()->AddComponent<Button>();
    int clicks = 0;
    button->onClick.AddListener([&] { ++clicks; });

    // The view's top edge is at 510, so this point is 60 units down, within the first line's 100.
    // Pixel y grows downwards, so the negative offsets below are upward moves.
    Vector2 start = Px(640, 450);  // on the first line
    events->PointerDown(start);
    EXPECT_TRUE(button->pressed());
    events->PointerMove(start + Vector2(0, -5));  // within the threshold: still a press
    EXPECT_FLOAT_EQ(Offset(), 0);
    events->PointerMove(start + Vector2(0, -60));  // dragging up moves the content up
    EXPECT_FALSE(button->pressed());
    // The pointer is 60 pixels up but the content only 55: the 5 pixels moved while it was still a
    // press are not made up.
    EXPECT_FLOAT_EQ(Offset(), 55);
    events->PointerMove(start + Vector2(0, -1000));
    EXPECT_FLOAT_EQ(Offset(), 200);  // no further than the end
    events->PointerUp(start + Vector2(0, -1000));
    EXPECT_EQ(clicks, 0);

    events->Scroll(Px(640, 360), {0, 1});  // the wheel away from the player shows earlier lines
    EXPECT_FLOAT_EQ(Offset(), 200 - scroll->scrollSensitivity);
}

TEST_F(WidgetTest, ScriptedClickFindsWidgetsByNameAndReportsCoveredOnes) {
    GameObject* go = Panel("SettingsButton", nullptr, {1, 1}, {100, 100});
    auto* button = go->AddComponent<Button>();
    int clicks = 0;
    button->onClick.AddListener([&] { ++clicks; });
    EXPECT_TRUE(events->ClickObject("SettingsButton"));
    EXPECT_EQ(clicks, 1);

    LogCapture capture;
    EXPECT_FALSE(events->ClickObject("NoSuchButton"));
    // Created later and covering the whole canvas, this lies above the button. It needs the image
    // that Panel() adds, since that is what catches the pointer.
    GameObject* cover = Panel("Cover", nullptr, {0.5f, 0.5f}, {1280, 720});
    EXPECT_FALSE(events->ClickObject("SettingsButton"));
    EXPECT_EQ(clicks, 1);
    EXPECT_TRUE(capture.Contains("EventSystem: ClickObject(SettingsButton) - covered by Cover"));
    // The cover goes first, so the refusal that follows can only come from the button being
    // inactive.
    cover->SetActive(false);
    go->SetActive(false);
    EXPECT_FALSE(events->ClickObject("SettingsButton"));
}

TEST_F(WidgetTest, LogViewFollowsTheNewestLineAndScrollsBack) {
    GameObject* go = Box("Console", nullptr, {0.5f, 0.5f}, {1280, 200});
    auto* view = go->AddComponent<LogView>();
    view->fontSize = 20;  // 26 units a line
    for (int i = 0; i < 20; ++i)
        view->AddLine("line " + std::to_string(i), {1, 1, 1, 1});
    view->scroll.y = 99999;
    // The value written above is far out of range on purpose. Twenty lines of 26 plus 16 make 536
    // units, and the box shows 200 of them, so the limit is 336.
    EXPECT_FLOAT_EQ(view->maxScroll(), 20 * 26 + 16 - 200);
    DrawFrame f = CollectDrawFrame(scene(), GetCanvasScreen());
    // the last line ends at the bottom of the box
    const DrawCommand* last = nullptr;
    // Commands are listed in drawing order, so the last text found is the newest line.
    for (const DrawCommand& c : f.canvases[0].commands)
        if (c.op == DrawOp::Text)
            last = &c;
    ASSERT_NE(last, nullptr);
    EXPECT_EQ(last->text, "line 19");
    // Draw rects have y running down, so the box's bottom edge is 360 + 100, and the line ends 8
    // units above it.
    EXPECT_NEAR(last->rect.y + last->rect.height, 360 + 100 - 8, 1e-3f);

    events->Scroll(Px(640, 360), {0, 1});
    // One wheel step is three lines, 78 units. It counts from the limit of 336, not from 99999, so
    // the view ends at 258.
    EXPECT_FLOAT_EQ(view->scroll.y, view->maxScroll() - 3 * 26);
    view->maxLines = 5;
    view->AddLine("newest", {1, 0, 0, 1});
    EXPECT_EQ(view->lines.size(), 5u);
    EXPECT_EQ(view->lines.front().text, "line 16");
}

}  // namespace
}  // namespace ew::ui::test
