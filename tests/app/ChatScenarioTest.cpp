// The companion's care from the player's side, headless on the whole game: look at the dragons
// that arrive on a first run, open the chat through the panel, talk, rename the one looked at,
// close, watch the love video and ride it; quit, start again, and find the name and the
// happiness kept.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>

#include "app/GameSetup.h"
#include "app/Options.h"
#include "chat/Chat.h"
#include "creatures/MoxAIController.h"
#include "creatures/record/Creature.h"
#include "engine/fs/DataFolder.h"
#include "engine/input/Input.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/InputField.h"
#include "rewards/ADManager.h"
#include "shell/GameManager.h"

namespace ew::app {
namespace {

constexpr float kStep = 1.0f / 60.0f;

struct GameRun {
    ScopedPreferenceStore prefs;
    Options options;
    std::unique_ptr<GameSetup> setup;
    explicit GameRun(const std::filesystem::path& dir) {
        DataFolder::SetOverride(dir);
        options.headless = true;
        options.seed = 7;
        setup = std::make_unique<GameSetup>(options, false);
        std::string error;
        EXPECT_TRUE(setup->Start(false, &error)) << error;
    }
    Engine& engine() { return setup->engine(); }
    void Until(double seconds) {
        while (Time::time() < seconds) engine().Frame(kStep);
    }
    // Frames until `done` holds, for at most `seconds` more of game time.
    template <class F>
    bool WaitFor(F done, double seconds) {
        const double end = Time::time() + seconds;
        while (!done() && Time::time() < end) engine().Frame(kStep);
        return done();
    }
    bool Click(const char* name) {
        ui::EventSystem* events = ui::EventSystem::current();
        return events && events->ClickObject(name);
    }
};

TEST(ChatScenario, TalkRenameLoveRideAndTheCareOutlivesARestart) {
    const auto dir = std::filesystem::temp_directory_path() / ("emberwild-chat-" + std::to_string(::getpid()));
    const std::filesystem::path previous = DataFolder::HasOverride() ? DataFolder::Resolve() : std::filesystem::path();
    std::filesystem::remove_all(dir);
    float happiness = 0;
    {
        GameRun run(dir);
        ASSERT_TRUE(run.setup->gameBuilt());
        run.Until(5.5);
        for (int i = 0; i < 6; ++i) {  // look up at the arriving dragons
            Input::AddMouseDelta(0, -50);
            run.engine().Frame(kStep);
        }
        GameManager* manager = run.setup->game().manager;
        ASSERT_TRUE(run.WaitFor([&] { return manager->GetTargetPony() != nullptr; }, 10)) << "no dragon in view";
        ASSERT_TRUE(run.Click("PonyChat"));
        auto* chat = run.engine().scene().FindObjectOfType<Chat>(true);
        ASSERT_NE(chat, nullptr);
        ASSERT_TRUE(chat->IsOpen());
        MoxAIController* dragon = chat->TargetPony();
        ASSERT_NE(dragon, nullptr);
        EXPECT_TRUE(dragon->Chatting);
        const float before = dragon->creature->Happiness();
        chat->ChatReceived("hello dragon");
        chat->ChatReceived("你好,小龙?");
        EXPECT_NEAR(dragon->creature->Happiness(), std::min(before + 0.1f, 1.0f), 1e-4f);
        chat->creatureInputField->SetTextWithoutNotify("Cinderwing");
        chat->ChangeCreatureName();
        EXPECT_EQ(dragon->creature->CreatureName, "Cinderwing");
        run.Until(Time::time() + 1.5);  // both replies came
        ASSERT_TRUE(run.Click("ChatClose"));
        EXPECT_FALSE(chat->IsOpen());
        EXPECT_FALSE(dragon->Chatting);
        run.engine().Frame(kStep);
        // love the one looked at now (the dragons move: another may have come nearer) and ride it
        ASSERT_TRUE(run.WaitFor([&] { return manager->GetTargetPony() != nullptr; }, 10));
        MoxAIController* looked = manager->GetTargetPony();
        ASSERT_TRUE(run.Click("PonyLove"));
        run.Until(Time::time() + 0.5);
        ASSERT_TRUE(run.Click("Advert"));
        run.Until(Time::time() + 0.2);
        rewards::ADManager::Video_CallBack();  // the host reports the video watched
        run.Until(Time::time() + 0.3);
        EXPECT_NEAR(looked->creature->Happiness(), 1.0f, 1e-3f);  // less a moment of decay
        EXPECT_TRUE(looked->creature->CanMount());
        // the ride button is the current target's: the flock keeps moving, and with background
        // streaming a nearer one may have come in front by now
        if (manager->GetTargetPony() == looked) {
            EXPECT_TRUE(run.Click("PonyMount"));
            run.Until(Time::time() + 0.5);
            EXPECT_TRUE(looked->ridden);
        }
        happiness = dragon->creature->Happiness();  // the renamed one's
        run.engine().SendApplicationQuit();
    }
    {
        GameRun run(dir);
        run.Until(1.0);
        bool found = false;
        for (MoxAIController* c : run.engine().scene().FindObjectsOfType<MoxAIController>(true)) {
            if (!c->creature || c->creature->CreatureName != "Cinderwing") continue;
            found = true;
            EXPECT_NEAR(c->creature->Happiness(), happiness, 0.01f);
        }
        EXPECT_TRUE(found) << "the renamed dragon was not kept";
        run.engine().SendApplicationQuit();
    }
    DataFolder::SetOverride(previous);
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
}

}  // namespace
}  // namespace ew::app
