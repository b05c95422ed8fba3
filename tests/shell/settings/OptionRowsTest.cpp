// The rows this game adds to the settings screen: the language (the whole screen switches at once
// and the choice is kept), the inverted look and the field of view (kept at once), and where the
// language comes from at start.
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "engine/host/HostBridge.h"
#include "engine/input/Input.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/render/Camera.h"
#include "engine/scene/Engine.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "persistence/prefs/Serialization.h"
#include "shell/settings/PlayerOptions.h"
#include "shell/settings/SettingsScreens.h"

namespace shell {
namespace {

using ew::texts::Language;

// Builds the full settings screen on a scene with a camera and an event system, so the tests click
// the rows by object name as a player would and then look at the preference store.
class OptionRows : public testing::Test {
protected:
    void SetUp() override {
        ew::Input::Reset();
        ew::Input::Attach(engine);
        ew::HostBridge::ClearForTests();
        auto& s = engine.scene();
        events = s.CreateObject("EventSystem")->AddComponent<ew::ui::EventSystem>();
        camera = s.CreateObject("Main Camera")->AddComponent<ew::Camera>();
        canvas = ew::ui::CreateCanvas(s, "Canvas")->gameObject();
        // Nothing wakes until the canvas is switched on again with the screen complete.
        canvas->SetActive(false);
        screen = ew::BuildSettingsScreen(s, canvas, camera);
        canvas->SetActive(true);
        // One frame runs with the canvas active before the panel is opened, and a second with the
        // panel open.
        engine.Frame(0.016f);
        screen.panel->SetActive(true);
        engine.Frame(0.016f);
    }
    void TearDown() override { ew::Input::Reset(); }
    std::string TextOf(const char* object) {
        ew::GameObject* go = engine.scene().Find(object);
        auto* t = go ? go->GetComponentInChildren<ew::ui::Text>() : nullptr;
        return t ? t->text : "(none)";
    }
    // Declared ahead of the engine and so destroyed after it: components that save while they are
    // torn down still write to this scoped store.
    ew::ScopedPreferenceStore prefs;
    ew::Engine engine;
    ew::ui::EventSystem* events = nullptr;
    ew::Camera* camera = nullptr;
    ew::GameObject* canvas = nullptr;
    ew::SettingsScreen screen;
};

TEST_F(OptionRows, ChoosingEnglishSwitchesTheScreenAtOnceAndIsKept) {
    EXPECT_EQ(TextOf("Title"), "设置");
    ASSERT_TRUE(events->ClickObject("English"));
    // The language changes within the click, while the labels are read after another frame.
    EXPECT_EQ(ew::texts::Current(), Language::English);
    EXPECT_EQ(Serialization::GetString(kLanguageKey, ""), "en");
    engine.Frame(0.016f);
    EXPECT_EQ(TextOf("Title"), "Settings");
    EXPECT_EQ(TextOf("Erase Data"), "Erase data");
    EXPECT_EQ(TextOf("Medium"), "Medium");
    EXPECT_EQ(TextOf("Chinese"), "中文") << "each language is named in its own";
    EXPECT_EQ(StartLanguage(), Language::English) << "the next start";
    // Besides checking the way back, this leaves the shared language at Chinese for the tests that
    // follow.
    ASSERT_TRUE(events->ClickObject("Chinese"));
    engine.Frame(0.016f);
    EXPECT_EQ(TextOf("Title"), "设置");
    EXPECT_EQ(Serialization::GetString(kLanguageKey, ""), "zh");
}

TEST_F(OptionRows, TheLookOptionsAreKeptAtOnceAndShownAgainWhenTheScreenOpens) {
    EXPECT_FALSE(InvertLook());
    ASSERT_TRUE(events->ClickObject("Invert On"));
    EXPECT_TRUE(InvertLook());
    ASSERT_TRUE(events->ClickObject("Invert Off"));
    EXPECT_FALSE(InvertLook());
    auto* fov = engine.scene().Find("Field Of View")->GetComponentInChildren<ew::ui::Slider>();
    ASSERT_NE(fov, nullptr);
    EXPECT_EQ(fov->value(), kDefaultFieldOfView);
    // 90.4 is stored as 90.
    fov->SetValue(90.4f);
    EXPECT_EQ(FieldOfView(), 90.0f) << "whole degrees";

    // the store changes behind the screen (an erase): the next opening shows what it holds
    screen.panel->SetActive(false);
    ew::CurrentPreferenceStore().DeleteAll();
    // The screen last showed the look as not inverted, so finding "Invert On" set proves that
    // opening reads the store again. The field of view does the same on its way from 90 to the
    // default.
    Serialization::SetBool(kInvertLookKey, true);
    screen.panel->SetActive(true);
    EXPECT_EQ(fov->value(), kDefaultFieldOfView);
    EXPECT_TRUE(engine.scene().Find("Invert On")->GetComponent<ew::ui::Toggle>()->isOn());
}

TEST(PlayerOptions, TheStoredLanguageWinsOverTheSystemsAndABadFieldOfViewIsTheDefault) {
    ew::ScopedPreferenceStore prefs;
    // The environment belongs to the whole process, so the three variables are remembered and put
    // back; an empty optional means the variable was not set.
    struct Saved {
        const char* name;
        std::optional<std::string> value;
    } saved[] = {{"LC_ALL", {}}, {"LC_MESSAGES", {}}, {"LANG", {}}};
    // Copies the text, because the pointer from getenv may not survive the setenv and unsetenv
    // calls below.
    for (Saved& s : saved)
        if (const char* v = std::getenv(s.name))
            s.value = v;
    // LC_ALL and LC_MESSAGES rank above LANG, so they must go for LANG to decide.
    unsetenv("LC_ALL");
    unsetenv("LC_MESSAGES");
    setenv("LANG", "zh_CN.UTF-8", 1);
    EXPECT_EQ(StartLanguage(), Language::Chinese) << "never chosen: the system's";
    Serialization::SetString(kLanguageKey, "en");
    EXPECT_EQ(StartLanguage(), Language::English);
    Serialization::SetString(kLanguageKey, "klingon");
    EXPECT_EQ(StartLanguage(), Language::Chinese) << "a value the game does not know counts as none";
    for (const Saved& s : saved) {
        if (s.value)
            setenv(s.name, s.value->c_str(), 1);
        else
            unsetenv(s.name);
    }

    // A value outside the range that is already in the store reads as the default, not as the
    // nearest limit.
    for (float bad : {10.0f, 500.0f, -60.0f}) {
        Serialization::SetFloat(kFieldOfViewKey, bad);
        EXPECT_EQ(FieldOfView(), kDefaultFieldOfView) << bad;
    }
    // The setter clamps before storing; a raw 200 would have read back as the default.
    SetFieldOfView(200);
    EXPECT_EQ(FieldOfView(), kMaxFieldOfView) << "a setting is kept within the range";
}

}  // namespace
}  // namespace shell
