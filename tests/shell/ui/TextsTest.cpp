// The interface texts: which language the system locale chooses, labels that follow a change of
// language (shown ones at the next frame, hidden ones when they show), and one language per
// running game.
#include <gtest/gtest.h>

#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "shell/ui/LocalizedText.h"
#include "shell/ui/Texts.h"
#include "shell/ui/UiBuilders.h"

namespace ew::texts {
namespace {

TEST(Texts, TheLocaleOfTheSystemChoosesTheLanguageAsTheCLibraryReadsIt) {
    struct Case {
        const char* lcAll;
        const char* lcMessages;
        const char* lang;
        Language expected;
    };
    const Case cases[] = {
        {nullptr, nullptr, "zh_CN.UTF-8", Language::Chinese},
        {nullptr, nullptr, "zh_TW", Language::Chinese},
        {nullptr, nullptr, "en_GB.UTF-8", Language::English},
        {nullptr, nullptr, "C.UTF-8", Language::English},
        {nullptr, nullptr, nullptr, Language::English},                    // no locale at all
        {"", "", "zh_CN.UTF-8", Language::Chinese},                        // empty variables do not count
        {nullptr, "zh_CN.UTF-8", "en_US.UTF-8", Language::Chinese},        // LC_MESSAGES before LANG
        {"en_US.UTF-8", "zh_CN.UTF-8", "zh_CN.UTF-8", Language::English},  // LC_ALL before both
        {"zh_HK.UTF-8", nullptr, "en_US.UTF-8", Language::Chinese},
        {nullptr, nullptr, "fr_FR.UTF-8", Language::English},  // no French: English
    };
    for (const Case& c : cases) {
        EXPECT_EQ(LanguageFromLocale(c.lcAll, c.lcMessages, c.lang), c.expected)
            << (c.lcAll ? c.lcAll : "-") << " " << (c.lcMessages ? c.lcMessages : "-") << " "
            << (c.lang ? c.lang : "-");
    }
    EXPECT_EQ(LanguageFromCode(LanguageCode(Language::English)), Language::English);
    EXPECT_EQ(LanguageFromCode(LanguageCode(Language::Chinese)), Language::Chinese);
    EXPECT_EQ(LanguageFromCode("fr"), std::nullopt);
}

TEST(Texts, FillPutsTheNameIntoTheTranslatedSentence) {
    EXPECT_EQ(Fill("Delete \"{}\"?", "castle"), "Delete \"castle\"?");
    EXPECT_EQ(Fill("{} and {}", "a{}"), "a{} and a{}");  // the value is not read as a pattern
    EXPECT_EQ(Fill("no name", "x"), "no name");
}

class LocalizedLabels : public testing::Test {
protected:
    void SetUp() override {
        Register({{"设置", "Settings"}, {"方块：", "Block: "}, {"红砖", "Red Brick"}});
        canvas = ui::CreateCanvas(engine.scene(), "Canvas")->gameObject();
    }
    Engine engine;
    GameObject* canvas = nullptr;
};

TEST_F(LocalizedLabels, LabelsShowTheirTextAgainInTheNewLanguage) {
    ui::Text* title = uib::Label(uib::Box(engine.scene(), "Title", canvas, {0.5f, 0.5f}, {100, 40}), "设置", 30);
    ui::Text* number = uib::Label(uib::Box(engine.scene(), "Value", canvas, {0.5f, 0.5f}, {100, 40}), "2.0", 30);
    ui::Text* held = uib::Label(uib::Box(engine.scene(), "Held", canvas, {0.5f, 0.5f}, {100, 40}), "", 30);
    SetLocalizedText(held, [] { return Tr("方块：") + Tr("红砖"); });
    GameObject* hiddenBox = uib::Box(engine.scene(), "Hidden", canvas, {0.5f, 0.5f}, {100, 40});
    ui::Text* hidden = uib::Label(hiddenBox, "设置", 30);
    hiddenBox->SetActive(false);
    engine.Frame(0.016f);
    EXPECT_EQ(title->text, "设置");
    EXPECT_EQ(held->text, "方块：红砖");

    SetCurrent(Language::English);
    engine.Frame(0.016f);
    EXPECT_EQ(title->text, "Settings");
    EXPECT_EQ(held->text, "Block: Red Brick");
    EXPECT_EQ(number->text, "2.0");
    EXPECT_EQ(number->GetComponent<LocalizedText>(), nullptr) << "numbers are not game texts";
    // code that writes a new value keeps it through the next change
    number->text = "3.5";
    EXPECT_EQ(hidden->text, "设置") << "a hidden label waits";
    hiddenBox->SetActive(true);
    EXPECT_EQ(hidden->text, "Settings") << "and catches up as it shows";

    SetCurrent(Language::Chinese);
    engine.Frame(0.016f);
    EXPECT_EQ(title->text, "设置");
    EXPECT_EQ(held->text, "方块：红砖");
    EXPECT_EQ(number->text, "3.5");
    // a label given a new text follows with the new one, not its first
    SetLocalizedText(title, "红砖");
    SetCurrent(Language::English);
    engine.Frame(0.016f);
    EXPECT_EQ(title->text, "Red Brick");
}

TEST_F(LocalizedLabels, EachRunningGameHasItsOwnLanguage) {
    SetCurrent(Language::English);
    EXPECT_EQ(Tr("设置"), "Settings");
    {
        Engine second;  // the engine made last is the current one outside a frame
        EXPECT_EQ(Current(), Language::Chinese);
        EXPECT_EQ(Tr("设置"), "设置");
    }
    EXPECT_EQ(Current(), Language::English);
    EXPECT_EQ(In(Language::Chinese, "设置"), "设置");
    EXPECT_EQ(Tr("没有英文的句子"), "没有英文的句子") << "a text without an English entry shows as written";
}

}  // namespace
}  // namespace ew::texts
