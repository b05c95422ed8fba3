// The F1 help: the controls as the bindings have them now, shown over whatever the game shows,
// and the hint that points at it on the very first start only.
#include "shell/settings/HelpOverlay.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "engine/input/Input.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/scene/Engine.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "persistence/prefs/Serialization.h"
#include "shell/settings/ControlsTable.h"
#include "shell/ui/Texts.h"

namespace {

using ew::Input;

struct HelpScene {
    ew::Engine engine;
    shell::HelpOverlay* help = nullptr;

    HelpScene() {
        Input::Attach(engine);
        ew::GameObject* canvas = ew::ui::CreateCanvas(engine.scene(), "Canvas")->gameObject();
        help = shell::BuildHelpOverlay(engine.scene(), canvas);
        engine.Frame(0.1f);
    }
    void F1() {
        ew::WindowEvent e;
        e.type = ew::WindowEventType::KeyDown;
        e.key = shell::kHelpKey;
        Input::QueueEvent(e);
        engine.Frame(0.1f);
        e.type = ew::WindowEventType::KeyUp;
        Input::QueueEvent(e);
        engine.Frame(0.1f);
    }
};

class HelpOverlayTest : public testing::Test {
protected:
    void SetUp() override {
        Input::Reset();
        std::string error;
        auto bindings = ew::InputBindings::Parse("button Jump = key:space, pad:a\ntoggle Fly = key:g\n", &error);
        ASSERT_TRUE(bindings) << error;
        Input::SetBindings(*bindings);
    }
    void TearDown() override { Input::Reset(); }
    ew::ScopedPreferenceStore prefs;
};

TEST_F(HelpOverlayTest, F1ListsTheBoundKeysAlsoWhileAPanelHoldsTheInput) {
    HelpScene s;
    ASSERT_FALSE(s.help->panel->activeSelf());
    const int capture = Input::BeginCapture();  // as under the pause panel
    s.F1();
    ASSERT_TRUE(s.help->panel->activeSelf());
    // each action on the line of its keys, as the player's bindings have them (G, not V, flies)
    const std::string& captions = s.help->captions->text;
    const std::string& keys = s.help->keys->text;
    auto lineOf = [](const std::string& text, const std::string& what) {
        std::size_t at = text.find(what);
        return at == std::string::npos ? -1 : static_cast<int>(std::count(text.begin(), text.begin() + at, '\n'));
    };
    const shell::ControlLine fly{"Fly", shell::ControlSlot::Button, "飞行（开/关）"};
    const int flyLine = lineOf(captions, ew::texts::Tr(fly.caption));
    ASSERT_GE(flyLine, 0) << captions;
    EXPECT_EQ(lineOf(keys, shell::KeysText(Input::bindings(), fly)), flyLine) << keys;
    EXPECT_EQ(lineOf(keys, "F1"), lineOf(captions, ew::texts::Tr("操作说明")));
    EXPECT_EQ(captions.find("Fire1"), std::string::npos) << "no inputs of the model rig";
    s.F1();
    EXPECT_FALSE(s.help->panel->activeSelf());
    Input::EndCapture(capture);
}

TEST_F(HelpOverlayTest, TheHintShowsOnTheFirstStartOnlyForItsSecondsOrUntilF1) {
    {
        HelpScene first;
        ASSERT_TRUE(first.help->hintShowing());
        EXPECT_TRUE(Serialization::GetBool(shell::kHelpHintShownKey, false));
        // real time: a paused game does not keep it up for ever
        first.engine.timeScale = 0;
        for (int i = 0; i < 95; ++i) first.engine.Frame(0.1f);
        EXPECT_TRUE(first.help->hintShowing());
        for (int i = 0; i < 10; ++i) first.engine.Frame(0.1f);
        EXPECT_FALSE(first.help->hintShowing());
    }
    {
        HelpScene second;
        EXPECT_FALSE(second.help->hintShowing()) << "it was shown once";
    }
    ew::CurrentPreferenceStore().DeleteAll();
    HelpScene afresh;
    ASSERT_TRUE(afresh.help->hintShowing());
    afresh.F1();
    EXPECT_FALSE(afresh.help->hintShowing()) << "F1 was found";
}

}  // namespace
