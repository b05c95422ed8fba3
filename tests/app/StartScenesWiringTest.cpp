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
#include "engine/ui/InputField.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "rewards/ADManager.h"
#include "rewards/EmailManager.h"
#include "shell/messagebox/MoxMessageBox.h"
#include "shell/settings/SettingsController.h"
#include "shell/startup/NetplayPanel.h"
#include "shell/startup/StartScreens.h"
#include "shell/startup/StartupScenes.h"

namespace ew {
namespace {

// Builds the start screen and the loading scene through RegisterStartupScenes, with no game scene
// around them, and checks from outside that buttons have listeners and component references are
// set. Each test owns its Engine, with a ScopedPreferenceStore declared before it so that the
// store outlives the engine. The start screen tests load the scene and run at least one frame
// before they look at anything, then drive it through the current EventSystem and read the result
// from objects, services or the scripted host. HostBridge state is shared by the whole process, so
// the fixture with a host clears it before and after each test.
TEST(StartScreenWiring, EveryControlReachesItsHandler) {
    ScopedPreferenceStore prefs;
    Engine engine;
    RegisterStartupScenes(engine);
    ASSERT_TRUE(engine.scenes().LoadScene(kStartSceneName));
    engine.Frame(0.016f);
    Scene& s = engine.scene();

    // ButtonListeners gives -1 for a button that is not in the scene, so asking for more than 0
    // catches both a renamed button and one without a handler.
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
    // Becomes the last part of the test's name, so it has to be unique and made of letters and
    // digits, as GoogleTest requires.
    const char* label;
    bool has;
};

// Runs its test once for each HostServices value. The bridge is cleared in TearDown, while the
// engine it was attached to still exists, because GoogleTest destroys the fixture's members only
// afterwards.
class StartScreenHostPages : public ::testing::TestWithParam<HostServices> {
protected:
    // The order matters: the host and its answers must be in place and the bridge attached before
    // LoadScene, because the screen asks its questions as it wakes. A host set later would miss
    // them.
    void SetUp() override {
        HostBridge::ClearForTests();
        host = std::make_shared<ScriptedHost>();
        const std::string answer = GetParam().has ? "yes" : "-1";
        // For the two pages the answer only says yes or no, while the mailbox answer is itself the
        // text to show: "help" turns up again in the label checked below. "-1" stands for not
        // having it in all three.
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
    // False both for a hidden object and for one that is not found, so a check that something is
    // hidden means little unless the same name is also seen showing somewhere.
    bool Shows(const char* name) {
        GameObject* go = engine.scene().Find(name);
        return go && go->activeInHierarchy();
    }
    // Returns whether the tap reached the object, and false when there is no event system. The
    // frame runs either way, so what the tap changed can be checked straight after the call.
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
    // Exactly one call each after the three frames of SetUp: the screen asks when it wakes and
    // does not repeat the question every frame.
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
        // The host sends only the part before the domain. The expected text takes the domain from
        // the component, so changing emailDomain there does not break this check.
        EXPECT_EQ(mailbox->EmailNum.Get()->text, "客服邮箱：help" + mailbox->emailDomain);
    }

    // the erase is there whatever the host has; only its panel's Yes hands it over
    EXPECT_FALSE(Shows("Delete Data Panel"));
    ASSERT_TRUE(Click("Delete My Data"));
    EXPECT_TRUE(Shows("Delete Data Panel"));
    ASSERT_TRUE(Click("No"));
    EXPECT_FALSE(Shows("Delete Data Panel"));
    // Still zero after opening the panel and answering No, so the single call counted at the end
    // can only come from the Yes. The second round also shows that the panel opens again after a
    // No.
    EXPECT_EQ(host->CountCalls("CleanPackageData"), 0);
    ASSERT_TRUE(Click("Delete My Data"));
    ASSERT_TRUE(Click("Yes"));
    EXPECT_FALSE(Shows("Delete Data Panel"));
    EXPECT_EQ(host->CountCalls("CleanPackageData"), 1);
}

// The label function gives readable names: the two runs end in /WithPages and /WithoutPages
// instead of /0 and /1.
INSTANTIATE_TEST_SUITE_P(Hosts, StartScreenHostPages,
                         ::testing::Values(HostServices{"WithPages", true}, HostServices{"WithoutPages", false}),
                         [](const auto& info) { return std::string(info.param.label); });

// JoinAddressProblem returns an empty text when it accepts an address and fills in host and port;
// otherwise it returns the reason and leaves host as it was.
TEST(JoinAddress, NumericAddressesWithAnOptionalPortAreTakenAndTheRestRefused) {
    struct Good {
        const char* typed;
        const char* host;
        std::uint16_t port;
    };
    // Port 0 is the result when none was typed. "localhost" is the one name taken, and it comes
    // back as 127.0.0.1. The last row holds two limits: 255 as the highest part of an address and
    // 1 as the lowest port.
    const Good good[] = {
        {"127.0.0.1", "127.0.0.1", 0},
        {"192.168.1.20:50001", "192.168.1.20", 50001},
        {"localhost:47801", "127.0.0.1", 47801},
        {"0.0.0.255:1", "0.0.0.255", 1},
    };
    for (const Good& g : good) {
        std::string host;
        std::uint16_t port = 7;
        EXPECT_EQ(shell::JoinAddressProblem(g.typed, host, port), "") << g.typed;
        EXPECT_EQ(host, g.host) << g.typed;
        EXPECT_EQ(port, g.port) << g.typed;
    }
    // Several of these sit just past a limit: 256 is one more than an address part can hold, and
    // 65536 one more than a 16-bit port, where it would wrap round to 0. A typed port 0 is refused
    // too, although 0 is what an address without a port yields.
    for (const char* bad : {"", "1.2.3", "1.2.3.4.5", "256.1.1.1", "a.b.c.d", "1..2.3", "1.2.3.4.", " 1.2.3.4",
                            "1.2.3.4:", "1.2.3.4:0", "1.2.3.4:65536", "1.2.3.4:+80", "example.com", "1.2.3.4:80:80",
                            "0001.2.3.4"}) {
        std::string host = "unchanged";
        std::uint16_t port = 0;
        EXPECT_NE(shell::JoinAddressProblem(bad, host, port), "") << "'" << bad << "'";
        EXPECT_EQ(host, "unchanged") << bad;
    }
}

// Host and Join reach their handlers; Join's dialog starts at 127.0.0.1, refuses a malformed
// address with the reason and without a choice, and a good one chooses the session and plays.
TEST(StartScreenWiring, HostAndJoinChooseTheSessionAndABadAddressIsRefused) {
    ScopedPreferenceStore prefs;
    Engine engine;
    RegisterStartupScenes(engine);
    ASSERT_TRUE(engine.scenes().LoadScene(kStartSceneName));
    engine.Frame(0.016f);
    Scene& s = engine.scene();
    for (const char* name : {"Host Game", "Join Game", "Confirm Join", "Cancel Join"})
        EXPECT_GT(test::ButtonListeners(s, name), 0) << name;
    auto* play = s.Find("Play Button Logic")->GetComponent<PlayButton>();
    auto* panel = s.FindObjectOfType<shell::NetplayPanel>(true);
    ASSERT_NE(panel, nullptr);
    ASSERT_NE(panel->addressField, nullptr);
    ASSERT_NE(panel->nameField, nullptr);
    EXPECT_EQ(panel->play, play);
    // A reference to the engine's own service object, taken once, so the checks further down see
    // what the panel writes into it after each tap.
    const shell::NetplayChoice& choice = engine.services().Get<shell::NetplayChoice>();
    auto click = [&](const char* name) {
        const bool reached = ui::EventSystem::current() && ui::EventSystem::current()->ClickObject(name);
        engine.Frame(0.016f);
        return reached;
    };
    auto shows = [&](const char* name) {
        GameObject* go = s.Find(name);
        return go && go->activeInHierarchy();
    };

    EXPECT_FALSE(shows("Join Dialog"));
    ASSERT_TRUE(click("Join Game"));
    EXPECT_TRUE(shows("Join Dialog"));
    EXPECT_EQ(panel->addressField->text(), "127.0.0.1");
    // 300 is too large for an address part, so Confirm Join must refuse it: the dialog stays, the
    // mode is still Alone and play->menu is still true.
    panel->addressField->SetTextWithoutNotify("10.0.0.300");
    ASSERT_TRUE(click("Confirm Join"));
    EXPECT_TRUE(shows("Join Dialog")) << "a bad address keeps the dialog open";
    EXPECT_FALSE(panel->problem->text.empty()) << "and says why";
    EXPECT_EQ(choice.mode, shell::NetplayChoice::Mode::Alone);
    EXPECT_TRUE(play->menu);
    ASSERT_TRUE(click("Cancel Join"));
    EXPECT_FALSE(shows("Join Dialog"));

    ASSERT_TRUE(click("Join Game"));
    panel->addressField->SetTextWithoutNotify("10.0.0.7:50001");
    panel->nameField->SetTextWithoutNotify("Ash");
    ASSERT_TRUE(click("Confirm Join"));
    EXPECT_FALSE(shows("Join Dialog"));
    EXPECT_EQ(choice.mode, shell::NetplayChoice::Mode::Join);
    EXPECT_EQ(choice.address, "10.0.0.7");
    EXPECT_EQ(choice.port, 50001);
    EXPECT_EQ(choice.name, "Ash");
    EXPECT_FALSE(play->menu) << "joining goes on as Play does";
}

TEST(StartScreenWiring, HostChoosesToServeAndPlays) {
    ScopedPreferenceStore prefs;
    Engine engine;
    RegisterStartupScenes(engine);
    ASSERT_TRUE(engine.scenes().LoadScene(kStartSceneName));
    engine.Frame(0.016f);
    auto* play = engine.scene().Find("Play Button Logic")->GetComponent<PlayButton>();
    // No frame runs between this tap and the checks, so the handler must set the mode and start
    // play within the tap itself.
    ASSERT_TRUE(ui::EventSystem::current() && ui::EventSystem::current()->ClickObject("Host Game"));
    EXPECT_EQ(engine.services().Get<shell::NetplayChoice>().mode, shell::NetplayChoice::Mode::Host);
    EXPECT_EQ(engine.services().Get<shell::NetplayChoice>().port, 0) << "the default port";
    EXPECT_FALSE(play->menu);
}

// No frame is run here: the caption and the bar have to be set by the time LoadScene returns, not
// on a later update.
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
