// The start screen and the loading scene as the game assembles them: every control reaches its
// handler and every reference their components need is set.
#include <gtest/gtest.h>

#include "WiringChecks.h"

#include "engine/host/HostBridge.h"
#include "engine/host/ScriptedHost.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "rewards/ADManager.h"
#include "rewards/EmailManager.h"
#include "shell/messagebox/MoxMessageBox.h"
#include "shell/settings/SettingsController.h"
#include "shell/startup/StartScreens.h"
#include "shell/startup/StartupScenes.h"

namespace ew {
namespace {

TEST(StartScreenWiring, EveryControlReachesItsHandler) {
    ScopedPreferenceStore prefs;
    Engine engine;
    RegisterStartupScenes(engine);
    ASSERT_TRUE(engine.scenes().LoadScene(kStartSceneName));
    engine.Frame(0.016f);
    Scene& s = engine.scene();

    for (const char* name : {"Play", "Settings", "Contact"}) EXPECT_GT(test::ButtonListeners(s, name), 0) << name;
    EXPECT_NE(s.Find("Play Button Logic"), nullptr);
    EXPECT_NE(rewards::ADManager::Instance(), nullptr) << "the contact advert needs the manager";
    test::ExpectSettingsWired(s.FindObjectOfType<shell::SettingsController>(true));
    test::ExpectMessageBoxWired(s.FindObjectOfType<MoxMessageBox>(true));  // the erase confirmation asks it
}

// The start screen with a host that has (or has not) a page of more games, a policy page and a
// service mailbox: what it has shows and reaches it, what it has not hides; the data erase asks
// in its own panel and only its Yes reaches the host.
struct HostServices {
    const char* label;
    bool has;
};

class StartScreenHostPages : public ::testing::TestWithParam<HostServices> {
protected:
    void SetUp() override {
        HostBridge::ClearForTests();
        host = std::make_shared<ScriptedHost>();
        const std::string answer = GetParam().has ? "yes" : "-1";
        host->answers = {{"SetMoreGame", answer}, {"SetPolicy", answer}, {"SetEmail", GetParam().has ? "help" : "-1"}};
        HostBridge::SetHost(host);
        HostBridge::Attach(engine);
        RegisterStartupScenes(engine);
        ASSERT_TRUE(engine.scenes().LoadScene(kStartSceneName));
        Frames(3);  // the questions go out as the screen wakes; the answers come a frame later
    }
    void TearDown() override { HostBridge::ClearForTests(); }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine.Frame(0.016f);
    }
    bool Shows(const char* name) {
        GameObject* go = engine.scene().Find(name);
        return go && go->activeInHierarchy();
    }
    bool Click(const char* name) {
        const bool reached = ui::EventSystem::current() && ui::EventSystem::current()->ClickObject(name);
        Frames(1);
        return reached;
    }

    ScopedPreferenceStore prefs;
    Engine engine;
    std::shared_ptr<ScriptedHost> host;
};

TEST_P(StartScreenHostPages, PagesShowAsTheHostHasThemAndTheEraseAsksFirst) {
    const bool has = GetParam().has;
    for (const char* query : {"SetMoreGame", "SetPolicy", "SetEmail"}) EXPECT_EQ(host->CountCalls(query), 1) << query;
    EXPECT_EQ(Shows("More Games"), has);
    EXPECT_EQ(Shows("Privacy Policy"), has);
    EXPECT_EQ(Shows("Service Mailbox"), has);
    if (has) {
        EXPECT_TRUE(Click("More Games"));
        EXPECT_TRUE(Click("Privacy Policy"));
        EXPECT_EQ(host->CountCalls("MoreGame"), 1);
        EXPECT_EQ(host->CountCalls("Policy"), 1);
        auto* mailbox = engine.scene().FindObjectOfType<rewards::EmailManager>();
        ASSERT_NE(mailbox, nullptr);
        ASSERT_NE(mailbox->EmailNum.Get(), nullptr);
        EXPECT_EQ(mailbox->EmailNum.Get()->text, "客服邮箱：help" + mailbox->emailDomain);
    }

    // the erase is there whatever the host has; only its panel's Yes hands it over
    EXPECT_FALSE(Shows("Delete Data Panel"));
    ASSERT_TRUE(Click("Delete My Data"));
    EXPECT_TRUE(Shows("Delete Data Panel"));
    ASSERT_TRUE(Click("No"));
    EXPECT_FALSE(Shows("Delete Data Panel"));
    EXPECT_EQ(host->CountCalls("CleanPackageData"), 0);
    ASSERT_TRUE(Click("Delete My Data"));
    ASSERT_TRUE(Click("Yes"));
    EXPECT_FALSE(Shows("Delete Data Panel"));
    EXPECT_EQ(host->CountCalls("CleanPackageData"), 1);
}

INSTANTIATE_TEST_SUITE_P(Hosts, StartScreenHostPages,
                         ::testing::Values(HostServices{"WithPages", true}, HostServices{"WithoutPages", false}),
                         [](const auto& info) { return std::string(info.param.label); });

TEST(LoadingSceneWiring, TheLoaderHasItsCaptionAndBar) {
    ScopedPreferenceStore prefs;
    Engine engine;
    RegisterStartupScenes(engine);
    ASSERT_TRUE(engine.scenes().LoadScene(kLoadingSceneName));
    auto* loader = engine.scene().FindObjectOfType<MainGameLoader>(true);
    ASSERT_NE(loader, nullptr);
    EXPECT_NE(loader->progressText, nullptr);
    EXPECT_NE(loader->fillBar, nullptr);
}

}  // namespace
}  // namespace ew
