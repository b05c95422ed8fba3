// Talking to a dragon the way a player does, through a script on the whole game: tap its panel's
// chat button, type lines into the fields and press Enter. The screen shows the dragon's own
// camera picture, the touch controls step aside while it is open, and a typed step that has no
// field to go to fails the script at its line.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "app/GameRun.h"
#include "app/GameSetup.h"
#include "app/Options.h"
#include "chat/Chat.h"
#include "creatures/MoxAIController.h"
#include "creatures/record/Creature.h"
#include "engine/core/Log.h"
#include "engine/fs/DataFolder.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/render/Camera.h"
#include "engine/render/Texture.h"
#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Transform.h"
#include "engine/ui/RawImage.h"

namespace ew::app {
namespace {

class ChatTyping : public testing::Test {
protected:
    void SetUp() override {
        dir_ = std::filesystem::temp_directory_path() / ("emberwild-chat-typing-" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir_);
        DataFolder::SetOverride(dir_);
        Log::SetConsoleMuted(true);
    }
    void TearDown() override {
        Log::SetConsoleMuted(false);
        DataFolder::SetOverride({});
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }
    // the game keeps a reference to its options: they live in the fixture
    const Options& ScriptOptions(const std::string& text) {
        std::filesystem::path path = dir_ / "script.txt";
        std::ofstream(path) << text;
        options_ = Options();
        Options& options = options_;
        options.headless = true;
        options.seed = 7;
        options.dt = 0.02f;
        options.touch = true;
        options.scriptFile = path.string();
        return options_;
    }
    static void Play(Engine& engine, double seconds) {
        while (Time::time() < seconds && !engine.quitRequested()) engine.Frame(0.02f);
    }

    ScopedPreferenceStore prefs_;
    std::filesystem::path dir_;
    Options options_;
};

TEST_F(ChatTyping, TypedLinesAreSentAndTheScreenShowsTheDragonsPortraitOverHiddenControls) {
    // the first dragons arrive at 5 s above the player: look up at them, then talk
    GameSetup setup(ScriptOptions("5.50 mouse 0 -50\n5.55 mouse 0 -50\n5.60 mouse 0 -50\n"
                                  "5.65 mouse 0 -50\n5.70 mouse 0 -50\n5.75 mouse 0 -50\n"
                                  "6.50 click PonyChat\n"
                                  "7.00 type \"你好,小龙?\"  # the line has the focus from the opening\n"
                                  "7.20 type ChatInput \"hello dragon\"\n"
                                  "7.25 type \"do you like fire?\"  # it kept the focus after Enter\n"
                                  "7.30 type CreatureNameInput Cinderwing\n"),
                    false);
    Engine& engine = setup.engine();
    std::string error;
    ASSERT_TRUE(setup.Start(false, &error)) << error;
    GameObject* touch = engine.scene().Find("Touch Controls");
    ASSERT_NE(touch, nullptr);
    Play(engine, 6.0);
    EXPECT_TRUE(touch->activeSelf()) << "asked for with the touch option";
    Play(engine, 9.0);
    ASSERT_EQ(ScriptFailure(engine), "");
    auto* chat = engine.scene().FindObjectOfType<Chat>(true);
    ASSERT_NE(chat, nullptr);
    ASSERT_TRUE(chat->IsOpen());
    MoxAIController* dragon = chat->TargetPony();
    ASSERT_NE(dragon, nullptr);
    EXPECT_EQ(dragon->creature->CreatureName, "Cinderwing");
    EXPECT_FALSE(touch->activeSelf());
    // the three lines went in, and each answer came a second later
    GameObject* holder = chat->chatHolder.Get();
    ASSERT_NE(holder, nullptr);
    EXPECT_EQ(holder->transform().children().size(), 6u);

    GameObject* cameraGo = dragon->RenderTextureCamera.Get();
    ASSERT_NE(cameraGo, nullptr) << "the game's creatures carry a portrait camera";
    EXPECT_TRUE(cameraGo->activeInHierarchy());
    EXPECT_TRUE(cameraGo->transform().IsChildOf(&dragon->transform())) << "it follows its dragon";
    auto* camera = cameraGo->GetComponent<Camera>();
    ASSERT_NE(camera, nullptr);
    ASSERT_NE(camera->targetTexture, nullptr);
    EXPECT_EQ(camera->targetTexture->width(), 256);
    EXPECT_EQ(camera->targetTexture->height(), 256);
    ui::RawImage* portrait = chat->portrait.Get();
    ASSERT_NE(portrait, nullptr);
    EXPECT_TRUE(portrait->gameObject()->activeInHierarchy());
    EXPECT_EQ(portrait->texture, camera->targetTexture);

    chat->ToggleChat();
    EXPECT_TRUE(touch->activeSelf());
    EXPECT_FALSE(cameraGo->activeSelf());
    engine.SendApplicationQuit();
}

TEST_F(ChatTyping, TypingWithNoFieldToTakeItFailsAtItsLine) {
    struct Case {
        const char* line;
        const char* failure;
    };
    const Case cases[] = {
        {"1.0 type \"hello\"\n", "line 1: type hello: no input field has the focus"},
        {"1.0 type Nowhere \"hello\"\n", "line 1: type Nowhere: no active input field of that name"},
        {"1.0 type Pause \"hello\"\n", "line 1: type Pause: no active input field of that name"},  // a button
    };
    for (const Case& c : cases) {
        GameSetup setup(ScriptOptions(c.line), false);
        Engine& engine = setup.engine();
        std::string error;
        ASSERT_TRUE(setup.Start(false, &error)) << error;
        Play(engine, 2.0);
        EXPECT_EQ(ScriptFailure(engine), c.failure) << c.line;
        engine.SendApplicationQuit();
    }
}

}  // namespace
}  // namespace ew::app
