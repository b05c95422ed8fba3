// The desktop host: the rewarded-video panel and its countdown, the answers to the service
// queries, opening pages, and erasing the game's data after the game's confirmation.
#include "desktop/DesktopHost.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <fstream>
#include <memory>

#include <unistd.h>

#include "engine/core/Log.h"
#include "engine/fs/DataFolder.h"
#include "engine/host/HostBridge.h"
#include "engine/input/Input.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/scene/Engine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

namespace ew {
namespace {

namespace fs = std::filesystem;

// Stands in for the game objects the host answers.
class Receiver : public Component {
public:
    // Method name and argument of each call, in order of arrival.
    std::vector<std::pair<std::string, std::string>> received;
    void Awake() override {
        for (const char* m : {"Video_CallBack", "SetEmail", "setMoreGame", "setPolicy"}) {
            // The lambda copies the pointer m, which stays good after the loop because it points
            // to a string literal. It also holds this, so the component has to outlive any call to
            // it.
            HostBridge::RegisterMethod(this, m, [this, m](const std::string& a) { received.emplace_back(m, a); });
        }
    }
};

class DesktopHostTest : public testing::Test {
protected:
    // The bridge is static and outlives a test, so it is emptied before this engine is attached.
    // The data folder is redirected before the host exists, which keeps the erase test away from
    // real saves.
    void SetUp() override {
        HostBridge::ClearForTests();
        HostBridge::Attach(engine);
        // The process id keeps test processes running side by side out of each other's folders.
        // Clearing the folder first removes what an earlier run with the same id may have left.
        folder = fs::temp_directory_path() / ("ew-desktop-host-" + std::to_string(::getpid()));
        fs::remove_all(folder);
        fs::create_directories(folder);
        DataFolder::SetOverride(folder);
        DesktopHostSettings s;
        s.rewardedPlacements = {"BlockVideo", "DragonVideo"};
        s.videoSeconds = 3;
        host = std::make_shared<DesktopHost>(s);
        // Records the address in place of opening a browser, and reports success.
        host->openUrl = [this](const std::string& url) {
            opened.push_back(url);
            return true;
        };
        HostBridge::SetHost(host);
        // The object's name matters: the service queries below address their answers to
        // "ADManager".
        receiver = engine.scene().CreateObject("ADManager")->AddComponent<Receiver>();
    }
    // The objects go first, while the bridge and the redirected folder are still there for
    // whatever they do on destruction. The folder itself is deleted last.
    void TearDown() override {
        engine.scene().DestroyAll();
        HostBridge::ClearForTests();
        DataFolder::SetOverride({});
        fs::remove_all(folder);
    }
    // Looks through the panel's direct children, hidden ones included, so a test can tell a button
    // that is hidden from one that does not exist. Null means no panel or no such child.
    GameObject* Panel(const char* child) const {
        GameObject* panel = host->videoPanel();
        if (!panel) return nullptr;
        for (Transform* t : panel->transform().children()) {
            if (t->gameObject()->name == child) return t->gameObject();
        }
        return nullptr;
    }
    std::string CountdownText() const {
        GameObject* c = Panel("Countdown");
        auto* t = c ? c->GetComponentInChildren<ui::Text>(true) : nullptr;
        return t ? t->text : "";
    }

    // Members are destroyed in reverse order, so the scoped store outlives the engine and still
    // takes anything saved while the engine shuts down.
    ScopedPreferenceStore prefs;
    Engine engine;
    fs::path folder;
    std::shared_ptr<DesktopHost> host;
    // The scene owns this component. The pointer is good until TearDown destroys the objects.
    Receiver* receiver = nullptr;
    std::vector<std::string> opened;
};

TEST_F(DesktopHostTest, ARewardedPlacementShowsTheVideoAndReportsItWhenClosedAfterTheCountdown) {
    HostBridge::Call("BlockVideo");
    ASSERT_TRUE(host->videoShowing());
    EXPECT_EQ(CountdownText(), "3");
    ASSERT_NE(Panel("Close"), nullptr);
    EXPECT_FALSE(Panel("Close")->activeSelf());
    auto title = host->videoPanel()->GetComponentsInChildren<ui::Text>(true);
    bool hasTitle = false;
    for (auto* t : title) hasTitle = hasTitle || t->text == "视频广告";
    EXPECT_TRUE(hasTitle);

    // That this second request was dropped shows at the end, where exactly one callback has
    // arrived.
    HostBridge::Call("DragonVideo");  // one video at a time
    engine.Frame(1.0f);
    EXPECT_EQ(CountdownText(), "2");
    host->CloseVideo();  // too early: nothing happens
    EXPECT_TRUE(host->videoShowing());
    // With the second already passed, these two use up the 3 seconds, which swaps the countdown
    // for the close button.
    engine.Frame(1.0f);
    engine.Frame(1.0f);
    EXPECT_FALSE(Panel("Countdown")->activeSelf());
    ASSERT_TRUE(Panel("Close")->activeSelf());
    // One more frame gives a report sent too early the chance to arrive and be noticed.
    engine.Frame(1.0f);
    EXPECT_TRUE(receiver->received.empty());  // watched, but not reported until closed

    Panel("Close")->GetComponent<ui::Button>()->Press();
    EXPECT_FALSE(host->videoShowing());
    // Pressing Close queues the report; the receiver gets it during the next frame.
    engine.Frame(0.016f);
    ASSERT_EQ(receiver->received.size(), 1u);
    EXPECT_EQ(receiver->received[0].first, "Video_CallBack");
    EXPECT_EQ(engine.scene().Find("Desktop Video"), nullptr);
}

// A desktop has no advert to play: the panel is short by default, and skipping it (its button,
// Escape or Enter) grants what watching it to the end grants; with skipping off only the end does.
TEST_F(DesktopHostTest, SkippingTheShortRewardPanelGrantsTheSameAsWatchingIt) {
    // The defaults are read from a fresh settings object because the fixture sets its own 3
    // seconds.
    EXPECT_LE(DesktopHostSettings{}.videoSeconds, 2.0f) << "the default panel takes at most 2 s";
    EXPECT_TRUE(DesktopHostSettings{}.videoSkippable);
    // Input state is static as well, so it is reset here and again at the end to keep keys and
    // bindings from reaching other tests.
    Input::Reset();
    Input::Attach(engine);
    struct Case {
        const char* how;
        std::function<void(Engine&)> skip;
    };
    // Builds a full key tap: down, a frame, up, a frame. The release matters because the cases
    // share one engine, and a key left down would carry over into the next case.
    auto key = [](const char* name) {
        return [name](Engine& e2) {
            WindowEvent e;
            e.type = WindowEventType::KeyDown;
            e.key = name;
            Input::QueueEvent(e);
            e2.Frame(0.016f);
            e.type = WindowEventType::KeyUp;
            Input::QueueEvent(e);
            e2.Frame(0.016f);  // here the host's tick comes before the input's frame start
        };
    };
    const Case cases[] = {
        {"the skip button", [this](Engine&) { Panel("Skip")->GetComponent<ui::Button>()->Press(); }},
        {"Escape", key("escape")},
        {"Enter", key("return")},
    };
    for (const Case& c : cases) {
        // Cleared for every case, so the count of one below proves that this way of skipping gave
        // one reward, neither none nor two.
        receiver->received.clear();
        HostBridge::Call("BlockVideo");
        ASSERT_TRUE(host->videoShowing()) << c.how;
        ASSERT_TRUE(Panel("Skip")->activeSelf()) << "skipping is offered from the start";
        // Half a second into a 3-second panel, the countdown cannot have finished, so it is the
        // skip that closes the video.
        engine.Frame(0.5f);
        c.skip(engine);
        EXPECT_FALSE(host->videoShowing()) << c.how;
        engine.Frame(0.016f);
        ASSERT_EQ(receiver->received.size(), 1u) << c.how;
        EXPECT_EQ(receiver->received[0].first, "Video_CallBack") << c.how;
    }

    receiver->received.clear();
    // Changed while no video shows; the next panel is then built without the offer to skip.
    host->settings.videoSkippable = false;
    HostBridge::Call("BlockVideo");
    EXPECT_FALSE(Panel("Skip")->activeSelf());
    key("escape")(engine);
    // The host's own method is tried besides the key, since hiding the button alone would not stop
    // a direct call.
    host->SkipVideo();
    EXPECT_TRUE(host->videoShowing()) << "not skippable: it runs to its end";
    engine.Frame(0.016f);
    EXPECT_TRUE(receiver->received.empty());
    Input::Reset();
}

TEST_F(DesktopHostTest, InterstitialsAndUnknownMethodsShowNothing) {
    // The first three names are real placements but not in rewardedPlacements, so they are treated
    // like the unknown one: no panel and no callback.
    for (const char* m : {"ControlAD", "PauseAD", "BagAD", "NoSuchThing"}) HostBridge::Call(m);
    EXPECT_FALSE(host->videoShowing());
    engine.Frame(0.016f);
    EXPECT_TRUE(receiver->received.empty());
    EXPECT_EQ(HostBridge::PendingCount(), 0u);
}

TEST_F(DesktopHostTest, ServiceQueriesAnswerFromSettingsAndPagesOpenOnlyWhenConfigured) {
    host->settings.email = "help";
    host->settings.policyUrl = "https://example.org/policy";
    // The arguments are the query, the object and method to answer, and a fallback. No page for
    // more games is configured, so that query gets its "-1" back.
    HostBridge::Call("SetEmail", "ADManager", "SetEmail", "-1");
    HostBridge::Call("SetMoreGame", "ADManager", "setMoreGame", "-1");
    HostBridge::Call("SetPolicy", "ADManager", "setPolicy", "-1");
    engine.Frame(0.016f);
    using Msg = std::pair<std::string, std::string>;
    EXPECT_EQ(receiver->received,
              (std::vector<Msg>{{"SetEmail", "help"}, {"setMoreGame", "-1"}, {"setPolicy", "https://example.org/policy"}}));

    HostBridge::Call("MoreGame");
    HostBridge::Call("Policy");
    // No frame runs in between: pages open inside the call, unlike the queued answers above.
    // MoreGame has no address and opens nothing.
    EXPECT_EQ(opened, std::vector<std::string>{"https://example.org/policy"});
}

TEST_F(DesktopHostTest, ErasingWaitsForTheConfirmationThenReturnsToTheStartAndClearsTheData) {
    // The save lies two levels down, so erasing has to remove whole trees, not just files or empty
    // folders.
    fs::create_directories(folder / "voxelGameSaves" / "world2");
    std::ofstream(folder / "voxelGameSaves" / "world2" / "0,0,0.bin") << "x";
    fs::create_directories(folder / "Screenshots");
    // One usable name and two that must be refused: "../outside" leads out of the data folder, and
    // an empty name would mean the data folder itself. Screenshots is not listed and has to
    // survive.
    host->settings.dataFolders = {"voxelGameSaves", "../outside", ""};
    host->settings.startSceneName = "Start";
    bool started = false;
    engine.scenes().Register("Start", {[&](Scene&, GameObject*) { started = true; }});
    // the old scene saves something while it is torn down: that goes too
    struct SavesOnDestroy : Component {
        // This write happens during the scene change, so it is gone afterwards only if the
        // preferences are cleared once the old scene has been torn down.
        void OnDestroy() override { CurrentPreferenceStore().SetInt("Quality", 2); }
    };
    engine.scene().CreateObject("Settings")->AddComponent<SavesOnDestroy>();
    engine.Frame(0.016f);
    CurrentPreferenceStore().SetInt("SoundOn", 0);

    HostBridge::Call("CleanPackageData");  // no confirmation: refused
    engine.Frame(0.016f);
    EXPECT_TRUE(fs::exists(folder / "voxelGameSaves"));

    DesktopHost::Answer pending;
    // Keeps the answer instead of giving it, as an open dialog would, so the test decides when the
    // player replies.
    host->confirmErase = [&](DesktopHost::Answer a) { pending = std::move(a); };
    HostBridge::Call("CleanPackageData");
    ASSERT_TRUE(pending);
    pending(false);
    engine.Frame(0.016f);
    EXPECT_TRUE(fs::exists(folder / "voxelGameSaves"));
    EXPECT_TRUE(CurrentPreferenceStore().HasKey("SoundOn"));

    HostBridge::Call("CleanPackageData");
    // The second request has replaced the stored answer, so this confirms the new request and not
    // the one already declined.
    pending(true);
    EXPECT_TRUE(fs::exists(folder / "voxelGameSaves"));  // at the next frame start, not inside the dialog
    // Capturing starts before the frame because the erasing, and with it the warnings about
    // refused names, happens inside it.
    LogCapture logs;
    engine.Frame(0.016f);
    EXPECT_TRUE(started);
    EXPECT_EQ(engine.scenes().activeSceneName(), "Start");
    EXPECT_FALSE(fs::exists(folder / "voxelGameSaves"));
    EXPECT_TRUE(fs::exists(folder / "Screenshots"));
    EXPECT_FALSE(CurrentPreferenceStore().HasKey("SoundOn"));
    EXPECT_FALSE(CurrentPreferenceStore().HasKey("Quality"));
    EXPECT_EQ(logs.Count(LogLevel::Warning), 2);  // the two names that are not plain folder names
}

}  // namespace
}  // namespace ew
