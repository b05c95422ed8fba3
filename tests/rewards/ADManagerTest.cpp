/*
 * Checks how an advert request travels to the host and how the completion report finds its way
 * back to the caller. ShowAD sends the placement and keeps one callback; the report comes as a
 * posted message delivered during a frame, or by calling Video_CallBack directly. The current
 * placement and the callback are shared by successive requests, so the tests look at what a later
 * request replaces.
 */
#include "rewards/ADManager.h"

#include <gtest/gtest.h>

#include "engine/host/HostBridge.h"
#include "engine/host/ScriptedHost.h"
#include "engine/scene/Engine.h"
#include "rewards/HostVideos.h"

namespace rewards {
namespace {

class Adverts : public testing::Test {
protected:
    void SetUp() override {
        ew::HostBridge::ClearForTests();
        ew::HostBridge::Attach(engine);
        host = MakeScriptedHost();
        ew::HostBridge::SetHost(host);
    }
    void TearDown() override {
        ew::HostBridge::ClearForTests();
    }
    ew::Engine engine;
    std::shared_ptr<ew::ScriptedHost> host;
};

TEST_F(Adverts, NoneSendsNothingAndChangesNothing) {
    int calls = 0;
    ADManager::ShowAD(ADName::BlockVideo, [&] { ++calls; });
    engine.Frame(0.016f);
    EXPECT_EQ(calls, 1);
    ADManager::ShowAD(ADName::None, [&] { calls += 100; });
    EXPECT_EQ(ADManager::CurrentAD(), ADName::BlockVideo);
    EXPECT_EQ(host->calls().size(), 1u);
    // Had None replaced the stored callback, this report would bring calls from 1 to 101 instead
    // of 2.
    ADManager::Video_CallBack();  // a second report runs the stored callback again
    EXPECT_EQ(calls, 2);
}

TEST_F(Adverts, TheCallbackFollowsTheMostRecentPlacement) {
    // With automatic completion off, both requests are still open when the single report is
    // posted, so it runs just the later callback.
    host->completeVideos = false;
    std::vector<std::string> got;
    ADManager::ShowAD(ADName::BlockVideo, [&] { got.push_back("block"); });
    ADManager::ShowAD(ADName::DragonVideo, [&] { got.push_back("egg"); });
    ew::HostBridge::Post("ADManager", "Video_CallBack", "");
    engine.Frame(0.016f);
    EXPECT_EQ(got, std::vector<std::string>{"egg"});
    // A null callback also replaces the stored one: the next report must run nothing, and got
    // keeps its one entry.
    ADManager::ShowAD(ADName::ControlAD, nullptr);
    ADManager::Video_CallBack();
    EXPECT_EQ(got.size(), 1u);
    EXPECT_EQ(host->CountCalls("ControlAD"), 1);
    EXPECT_EQ(engine.scene().Find("ADManager")->GetComponent<ADManager>(), ADManager::Instance());
}

TEST_F(Adverts, TheManagerSurvivesASceneChange) {
    engine.scenes().Register("Game Scene", {[](ew::Scene& s, ew::GameObject* root) { s.CreateObject("World", root); }});
    ADManager::ShowAD(ADName::PauseAD, nullptr);
    engine.Frame(0.016f);
    engine.scenes().LoadScene("Game Scene");
    engine.Frame(0.016f);
    EXPECT_NE(engine.scene().Find("ADManager"), nullptr);
    EXPECT_NE(engine.scene().Find("World"), nullptr);
}

}  // namespace
}  // namespace rewards
