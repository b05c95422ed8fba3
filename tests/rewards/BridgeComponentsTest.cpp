// The interface components that ask the host application for a service: what they send when
// their object comes up or is pressed, and how the host's answers ("-1" or a value) show.
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/Log.h"
#include "engine/host/HostBridge.h"
#include "engine/host/ScriptedHost.h"
#include "engine/scene/Engine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "rewards/ADMaker.h"
#include "rewards/ADManager.h"
#include "rewards/ClearPackageData.h"
#include "rewards/EmailManager.h"
#include "rewards/EmailWork.h"
#include "rewards/MoreGameManager.h"
#include "rewards/PolicyManager.h"

namespace rewards {
namespace {

using ew::GameObject;

// Holds an engine, a host with scripted answers and an inactive canvas. A test adds its components
// below the canvas and fills in their fields first, then wakes the canvas, because several of
// these components send their request on activation and would otherwise do so half configured.
class BridgeTest : public testing::Test {
protected:
    void SetUp() override {
        ew::HostBridge::ClearForTests();
        ew::HostBridge::Attach(engine);
        host = std::make_shared<ew::ScriptedHost>();
        ew::HostBridge::SetHost(host);
        // the scene is built inactive and woken at once, as a loaded scene is
        root = ew::ui::CreateCanvas(engine.scene(), "Canvas")->gameObject();
        root->SetActive(false);
    }
    void TearDown() override {
        engine.scene().DestroyAll();
        ew::HostBridge::ClearForTests();
    }
    // Without a parent the object goes under root, so it stays asleep until root is activated.
    GameObject* Object(const std::string& name, GameObject* parent = nullptr) {
        return ew::ui::CreateUiObject(engine.scene(), name, parent ? parent : root);
    }
    // Activation lets the components send their requests; the frame after it runs Start and
    // delivers posted messages.
    void Wake() {
        root->SetActive(true);
        engine.Frame(0.016f);
    }
    // The host must have recorded at least one call, since back() on an empty list is undefined.
    const ew::ScriptedHost::CallRecord& LastCall() const { return host->calls().back(); }

    ew::Engine engine;
    std::shared_ptr<ew::ScriptedHost> host;
    GameObject* root = nullptr;
};

using Args = std::vector<std::string>;

TEST_F(BridgeTest, EmailWorkAsksEachTimeAndHidesItsLabelOnMinusOne) {
    GameObject* go = Object("Email Line");
    auto* label = Object("Address", go)->AddComponent<ew::ui::Text>();
    // The label sits on a child object, so hiding it leaves the component's own object active and
    // able to ask again later.
    go->AddComponent<EmailWork>()->EmailText = label->handle<ew::ui::Text>();
    host->answers["SetEmail"] = "-1";
    Wake();
    ASSERT_EQ(host->CountCalls("SetEmail"), 1);
    // The first two arguments name the object and the method that the host's answer is addressed
    // to; the third is the value sent along.
    EXPECT_EQ(LastCall().args, (Args{"Email Line", "SetEmail", "-1"}));
    engine.Frame(0.016f);  // the answer arrives
    EXPECT_FALSE(label->gameObject()->activeSelf());

    // The new answer must undo the hiding done by "-1" as well as set the text. The second request
    // is counted before any frame runs, so it has to come from the activation itself.
    host->answers["SetEmail"] = "help@emberwild.example";
    go->SetActive(false);
    go->SetActive(true);
    EXPECT_EQ(host->CountCalls("SetEmail"), 2);
    engine.Frame(0.016f);
    EXPECT_TRUE(label->gameObject()->activeSelf());
    EXPECT_EQ(label->text, "help@emberwild.example");
}

TEST_F(BridgeTest, EmailManagerShowsTheAccountWithTheDomainOrHidesItself) {
    GameObject* go = Object("Mailbox");
    auto* button = go->AddComponent<ew::ui::Button>();
    auto* label = Object("Text", go)->AddComponent<ew::ui::Text>();
    auto* manager = go->AddComponent<EmailManager>();
    manager->EmailNum = label->handle<ew::ui::Text>();
    manager->TestValue = "test";
    manager->emailDomain = "@example.org";
    host->answers["SetEmail"] = "service";
    Wake();
    EXPECT_EQ(LastCall().method, "SetEmail");
    // The host's method is SetEmail but the answer goes to setEmail, with a small s. The two names
    // are matched exactly, so they must not be made alike on one side only.
    EXPECT_EQ(LastCall().args, (Args{"Mailbox", "setEmail", "test"}));
    EXPECT_FALSE(button->interactable);
    engine.Frame(0.016f);
    EXPECT_EQ(label->text, "客服邮箱：service@example.org");

    ew::LogCapture logs;
    // Here "-1" hides the whole object, where EmailWork hides just its label.
    ew::HostBridge::Post("Mailbox", "setEmail", "-1");
    engine.Frame(0.016f);
    EXPECT_FALSE(go->activeSelf());
    EXPECT_TRUE(logs.Contains("隐藏Mailbox"));
}

TEST_F(BridgeTest, PageButtonsAskOnActivationOpenOnClickAndHideOnMinusOne) {
    GameObject* more = Object("More");
    auto* moreButton = more->AddComponent<ew::ui::Button>();
    more->AddComponent<MoreGameManager>();
    GameObject* policy = Object("Policy");
    auto* policyButton = policy->AddComponent<ew::ui::Button>();
    policy->AddComponent<PolicyManager>()->TestValue = "x";
    Wake();
    // The indexes rely on the order of activation: More was created before Policy, so its request
    // is recorded first.
    EXPECT_EQ(host->calls()[0].method, "SetMoreGame");
    EXPECT_EQ(host->calls()[0].args, (Args{"More", "setMoreGame", "-1"}));
    EXPECT_EQ(host->calls()[1].method, "SetPolicy");
    EXPECT_EQ(host->calls()[1].args, (Args{"Policy", "setPolicy", "x"}));

    // a second activation asks again but does not add a second click handler
    more->SetActive(false);
    more->SetActive(true);
    EXPECT_EQ(host->CountCalls("SetMoreGame"), 2);
    moreButton->Press();
    policyButton->Press();
    // More has been activated twice by now. If each activation added a handler, this one press
    // would count 2.
    EXPECT_EQ(host->CountCalls("MoreGame"), 1);
    EXPECT_EQ(host->CountCalls("Policy"), 1);

    ew::HostBridge::Post("More", "setMoreGame", "https://example.org/games");  // anything but -1: stays
    ew::HostBridge::Post("Policy", "setPolicy", "-1");
    // Both messages are delivered in the same frame, each to the object it names, so hiding Policy
    // must not touch More.
    engine.Frame(0.016f);
    EXPECT_TRUE(more->activeSelf());
    EXPECT_FALSE(policy->activeSelf());
}

TEST_F(BridgeTest, ClearPackageDataConfirmsOnItsPanelBeforeAskingTheHost) {
    GameObject* go = Object("Erase");
    auto* erase = go->AddComponent<ew::ui::Button>();
    GameObject* pop = Object("Pop");
    auto* yes = Object("Yes", pop)->AddComponent<ew::ui::Button>();
    auto* no = Object("No", pop)->AddComponent<ew::ui::Button>();
    pop->SetActive(false);
    auto* clear = go->AddComponent<ClearPackageData>();
    clear->pop = pop->handle();
    ew::LogCapture logs;
    // The panel is already inactive at this point, so the search for the two buttons has to
    // include inactive children.
    clear->OnValidate();  // finds Yes and No among the panel's children
    EXPECT_TRUE(logs.Contains("注销按钮就绪"));
    EXPECT_EQ(clear->yes.Get(), yes);
    EXPECT_EQ(clear->no.Get(), no);
    Wake();
    EXPECT_TRUE(clear->FirstEnable);

    erase->Press();
    EXPECT_TRUE(pop->activeSelf());
    no->Press();
    EXPECT_FALSE(pop->activeSelf());
    // No closes the panel without a request. The count of 0 here and 1 after Yes ties the erasing
    // to the Yes button alone.
    EXPECT_EQ(host->CountCalls("CleanPackageData"), 0);
    erase->Press();
    yes->Press();
    EXPECT_EQ(host->CountCalls("CleanPackageData"), 1);
    // The request carries no arguments, so it names no object for an answer; the panel closes
    // without waiting for one.
    EXPECT_TRUE(LastCall().args.empty());
    EXPECT_FALSE(pop->activeSelf());
}

// Each placement is checked right after its own trigger, by the total number of calls, so one sent
// too early or twice shows up at once.
TEST_F(BridgeTest, ADMakerShowsItsPlacementAtItsMoment) {
    GameObject* atStart = Object("Start Ad");
    auto* a = atStart->AddComponent<ADMaker>();
    a->ShowTime = ADShowPoint::AtStart;
    a->AD = ADName::SettingAD;
    GameObject* onShow = Object("Panel Ad");
    onShow->AddComponent<ADMaker>()->AD = ADName::BagAD;  // WhenActivated by default
    GameObject* onClick = Object("Button Ad");
    auto* button = onClick->AddComponent<ew::ui::Button>();
    auto* c = onClick->AddComponent<ADMaker>();
    c->ShowTime = ADShowPoint::OnClick;
    c->AD = ADName::ContactAD;
    GameObject* none = Object("No Ad");
    none->AddComponent<ADMaker>();  // None is never sent

    // Wake is not used because its frame would also run Start, and the two moments could no longer
    // be told apart. Start Ad was created first, yet BagAD must be the first call, since AtStart
    // waits for the frame.
    root->SetActive(true);
    ASSERT_EQ(host->calls().size(), 1u);
    EXPECT_EQ(host->calls()[0].method, "BagAD");
    engine.Frame(0.016f);  // Start
    ASSERT_EQ(host->calls().size(), 2u);
    EXPECT_EQ(host->calls()[1].method, "SettingAD");
    button->Press();
    ASSERT_EQ(host->calls().size(), 3u);
    EXPECT_EQ(host->calls()[2].method, "ContactAD");
    onShow->SetActive(false);
    onShow->SetActive(true);
    EXPECT_EQ(host->CountCalls("BagAD"), 2);
    // The second activation made BagAD the latest request again, after ContactAD.
    EXPECT_EQ(ADManager::CurrentAD(), ADName::BagAD);
}

TEST_F(BridgeTest, EditorResetsLogTheirReadyLines) {
    GameObject* go = Object("Mailbox");
    auto* label = Object("Text", go)->AddComponent<ew::ui::Text>();
    auto* manager = go->AddComponent<EmailManager>();
    auto* more = Object("More")->AddComponent<MoreGameManager>();
    auto* policy = Object("Policy")->AddComponent<PolicyManager>();
    auto* clear = Object("Erase")->AddComponent<ClearPackageData>();
    ew::LogCapture logs;
    // Nothing is woken in this test, so Reset has to work on inactive objects. EmailNum was left
    // unassigned and must be found on the child.
    manager->Reset();
    more->Reset();
    policy->Reset();
    // No panel is assigned to pop, so this component logs a line asking for one, not the ready
    // line that OnValidate gives when the panel is there.
    clear->Reset();
    EXPECT_EQ(manager->EmailNum.Get(), label);
    for (const char* line : {"邮箱检测器已就绪", "更多精彩检测器已就绪", "隐私政策检测器已就绪", "请放入提醒窗口"}) {
        EXPECT_TRUE(logs.Contains(line)) << line;
    }
}

TEST_F(BridgeTest, MessagesToUnknownObjectsOrUnregisteredMethodsAreRefused) {
    GameObject* go = Object("Email Line");
    go->AddComponent<EmailWork>();
    Wake();
    // The capture starts after Wake, so the count of 3 covers the three posts below: an unknown
    // object, a method not registered for messages, and a name that differs only in the case of
    // its first letter.
    ew::LogCapture logs;
    ew::HostBridge::Post("Nobody", "SetEmail", "x");
    ew::HostBridge::Post("Email Line", "OnDestroy", "");
    ew::HostBridge::Post("Email Line", "setEmail", "x");  // EmailManager's name, not EmailWork's
    engine.Frame(0.016f);
    EXPECT_EQ(logs.Count(ew::LogLevel::Warning), 3);
    EXPECT_TRUE(go->activeSelf());
}

}  // namespace
}  // namespace rewards
