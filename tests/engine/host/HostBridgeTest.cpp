// The host bridge both ways, and the scripted host that stands in for a host application.
#include "engine/host/HostBridge.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "engine/core/Log.h"
#include "engine/host/DesktopPlatform.h"
#include "engine/host/ScriptedHost.h"
#include "engine/scene/Engine.h"

namespace ew {
namespace {

class Receiver : public Component {
public:
    std::vector<std::string> got;
    void Awake() override {
        // Registration ties the handler to this component and a name chosen here. The lambda
        // captures `this`, so it may be called only while the component lives.
        HostBridge::RegisterMethod(this, "SetEmail", [this](const std::string& v) { got.push_back(v); });
    }
    void Secret() { got.push_back("secret"); }  // public, but not registered: out of the host's reach
};

class Bridge : public testing::Test {
protected:
    void SetUp() override {
        // The bridge is global, so it is cleared before and after each test. Attaching the engine
        // and then the host gives every test the same scripted answers: `SetEmail` replies with a
        // fixed text, and `ShowVideo` reports to the method `Watched` on the object `Adverts`.
        HostBridge::ClearForTests();
        HostBridge::Attach(engine);
        host = std::make_shared<ScriptedHost>();
        host->rewardedMethods = {"ShowVideo"};
        host->rewardTarget = "Adverts";
        host->rewardMethod = "Watched";
        host->answers["SetEmail"] = "player@example";
        HostBridge::SetHost(host);
        Log::SetConsoleMuted(true);
    }
    void TearDown() override {
        Log::SetConsoleMuted(false);
        // Runs before the fixture's engine is destroyed, so the bridge does not keep pointing at
        // it.
        HostBridge::ClearForTests();
    }
    Engine engine;
    std::shared_ptr<ScriptedHost> host;
};

TEST_F(Bridge, AnswersArriveAtTheNextFrameOnARegisteredMethod) {
    auto* r = engine.scene().CreateObject("EmailLabel")->AddComponent<Receiver>();
    // The arguments name the object and method that get the answer. The answer is queued rather
    // than delivered inside the call, so the receiver is still empty until the next frame.
    HostBridge::Call("SetEmail", "EmailLabel", "SetEmail", "-1");
    EXPECT_TRUE(r->got.empty());
    engine.Frame(0.016f);
    EXPECT_EQ(r->got, std::vector<std::string>{"player@example"});
    ASSERT_EQ(host->calls().size(), 1u);
    EXPECT_EQ(host->calls()[0].args, (std::vector<std::string>{"EmailLabel", "SetEmail", "-1"}));
}

TEST_F(Bridge, RefusesUnknownObjectsAndUnregisteredMethods) {
    engine.scene().CreateObject("EmailLabel")->AddComponent<Receiver>();
    LogCapture logs;
    HostBridge::Post("Nobody", "SetEmail", "x");
    HostBridge::Post("EmailLabel", "Secret", "x");
    // Delivers the queue directly, without a frame, and returns how many messages reached a
    // handler.
    EXPECT_EQ(HostBridge::Deliver(engine.scene()), 0);
    EXPECT_TRUE(logs.Contains("no active object named 'Nobody'"));
    EXPECT_TRUE(logs.Contains("has no method 'Secret'"));
}

TEST_F(Bridge, RegistrationsEndWithTheirComponent) {
    GameObject* go = engine.scene().CreateObject("EmailLabel");
    go->AddComponent<Receiver>();
    engine.scene().DestroyImmediate(go);
    // The new object has the same name but no receiver. A registration kept by name would still
    // find the old handler and call into a destroyed component.
    GameObject* again = engine.scene().CreateObject("EmailLabel");
    LogCapture logs;
    HostBridge::Post("EmailLabel", "SetEmail", "x");
    EXPECT_EQ(HostBridge::Deliver(engine.scene()), 0);
    EXPECT_NE(again, nullptr);
}

TEST_F(Bridge, RewardedPlacementsCompleteOnlyWhenConfigured) {
    std::vector<std::string> watched;
    struct Adverts : Component {
        std::vector<std::string>* watched = nullptr;
        void Start() override {
            HostBridge::RegisterMethod(this, "Watched", [this](const std::string&) { watched->push_back("watched"); });
        }
    };
    engine.scene().CreateObject("Adverts")->AddComponent<Adverts>()->watched = &watched;
    // Start has to run before the handler exists, hence a frame before the first call.
    engine.Frame(0.016f);
    HostBridge::Call("ShowVideo");
    HostBridge::Call("ShowBanner");
    // Only `ShowVideo` is listed as rewarded, so the banner call queues nothing.
    EXPECT_EQ(HostBridge::PendingCount(), 1u);
    engine.Frame(0.016f);
    EXPECT_EQ(watched, std::vector<std::string>{"watched"}) << "reported to the object and method the game named";
    host->completeVideos = false;
    HostBridge::Call("ShowVideo");
    EXPECT_EQ(HostBridge::PendingCount(), 0u);
    // Both video calls are counted, including the one that gave no reward.
    EXPECT_EQ(host->CountCalls("ShowVideo"), 2);
}

TEST(DesktopPlatform, OpensOnlyWebAndMailAddresses) {
    // the refusals only: an accepted address would open the machine's browser
    EXPECT_FALSE(OpenUrl("file:///etc/passwd"));
    EXPECT_FALSE(OpenUrl("xdg-open; rm -rf ~"));
}

class ThrowingHost : public NullHost {
public:
    void Call(std::string_view) override { throw std::runtime_error("no activity"); }
};

TEST_F(Bridge, AFailingHostIsIgnored) {
    // Replaces the fixture's scripted host. An exception thrown by the host must end in the log
    // and not reach the game code that made the call.
    HostBridge::SetHost(std::make_shared<ThrowingHost>());
    LogCapture logs;
    EXPECT_NO_THROW(HostBridge::Call("PauseAD"));
    EXPECT_TRUE(logs.Contains("no activity"));
}

// A headless run can last hours of game time: the scripted host counts every call but keeps only
// the latest few.
TEST(ScriptedHostRecord, CountsEveryCallAndKeepsTheLatestOnes) {
    ScriptedHost host;
    // A multiple of ten plus 3 is odd, so the last call, at the even index n - 1, is a `SetEmail`
    // whose arguments carry that index. It also fills the record many times over.
    const std::size_t n = 10 * ScriptedHost::kKeptCalls + 3;
    for (std::size_t i = 0; i < n; ++i) {
        if (i % 2) host.Call("ControlAD");
        else host.Call("SetEmail", "Label", "Set", std::to_string(i));
    }
    EXPECT_EQ(host.totalCalls(), n);
    EXPECT_EQ(host.CountCalls("ControlAD"), static_cast<int>(n / 2));
    EXPECT_EQ(host.CountCalls("SetEmail"), static_cast<int>(n - n / 2));
    EXPECT_EQ(host.CountCalls("Never"), 0);
    ASSERT_EQ(host.calls().size(), ScriptedHost::kKeptCalls);
    EXPECT_EQ(host.calls().back().args, (std::vector<std::string>{"Label", "Set", std::to_string(n - 1)}));
    // The oldest kept call has index n - kKeptCalls, and its parity tells which method it was.
    // With a limit of 4, n would be 43 and the oldest index 39, which is odd and so `ControlAD`.
    EXPECT_EQ(host.calls().front().method, (n - ScriptedHost::kKeptCalls) % 2 ? "ControlAD" : "SetEmail");
}

}  // namespace
}  // namespace ew
