// The whole way a player goes: the start screen opens and loads the game scene in the background,
// play is pressed, and the game scene replaces the start screen and runs.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>

#include "app/GameSetup.h"
#include "app/Options.h"
#include "blocks/CubeBlocks.h"
#include "shell/startup/StartScreens.h"
#include "engine/fs/DataFolder.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/scene/Engine.h"
#include "engine/ui/Button.h"
#include "persistence/SaveFiles.h"
#include "player/PlayerController.h"
#include "shell/GameManager.h"
#include "shell/settings/PausePanel.h"
#include "shell/startup/StartupScenes.h"
#include "world/World.h"

namespace ew::app {
namespace {

TEST(StartToGame, PlayOnTheStartScreenBringsUpTheGame) {
    ScopedPreferenceStore prefs;
    auto dir = std::filesystem::temp_directory_path() / ("emberwild-start-" + std::to_string(::getpid()));
    DataFolder::SetOverride(dir);
    Options options;
    options.headless = true;
    {
        GameSetup setup(options, false);
        Engine& engine = setup.engine();
        std::string error;
        ASSERT_TRUE(setup.Start(true, &error)) << error;
        EXPECT_EQ(engine.scenes().activeSceneName(), kStartSceneName);
        for (int i = 0; i < 5; ++i) engine.Frame(0.016f);
        EXPECT_FALSE(setup.gameBuilt() && engine.scenes().activeSceneName() == kGameScene);
        GameObject* logic = engine.scene().Find("Play Button Logic");
        ASSERT_NE(logic, nullptr);
        logic->GetComponent<PlayButton>()->Click();
        for (int i = 0; i < 10 && engine.scenes().activeSceneName() != kGameScene; ++i) engine.Frame(0.016f);
        EXPECT_EQ(engine.scenes().activeSceneName(), kGameScene);
        ASSERT_TRUE(setup.gameBuilt());
        EXPECT_EQ(engine.scene().Find("Play Button Logic"), nullptr) << "the start screen is gone";
        ASSERT_NE(engine.scene().FindObjectOfType<GameManager>(), nullptr);
        for (int i = 0; i < 120; ++i) engine.Frame(0.016f);  // the game runs: streaming, the player, the sky
        EXPECT_NE(engine.scene().Find("Player"), nullptr);

        // back to the start screen (the pause panel's main menu) and into a second game
        auto* pause = engine.scene().FindObjectOfType<shell::PausePanel>(true);
        ASSERT_NE(pause, nullptr);
        pause->MainMenu();
        for (int i = 0; i < 10 && engine.scenes().activeSceneName() != kStartSceneName; ++i) engine.Frame(0.016f);
        ASSERT_EQ(engine.scenes().activeSceneName(), kStartSceneName);
        EXPECT_EQ(engine.scene().FindObjectOfType<GameManager>(), nullptr);
        engine.scene().Find("Play Button Logic")->GetComponent<PlayButton>()->Click();
        for (int i = 0; i < 10 && engine.scenes().activeSceneName() != kGameScene; ++i) engine.Frame(0.016f);
        ASSERT_EQ(engine.scenes().activeSceneName(), kGameScene);
        for (int i = 0; i < 120; ++i) engine.Frame(0.016f);
        EXPECT_NE(engine.scene().FindObjectOfType<GameManager>(), nullptr);
        engine.SendApplicationQuit();
    }
    DataFolder::SetOverride({});
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
}

// What the player did since the last autosave outlives the way back to the start screen: the
// placed block is in its chunk's file, the player's place in the store, and the next game starts
// with both.
TEST(StartToGame, LeavingThroughThePauseMenuKeepsTheEditAndThePlayersPlace) {
    ScopedPreferenceStore prefs;
    auto dir = std::filesystem::temp_directory_path() / ("emberwild-leave-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    DataFolder::SetOverride(dir);
    Options options;
    options.headless = true;
    {
        GameSetup setup(options, false);
        Engine& engine = setup.engine();
        auto frames = [&](int n) {
            for (int i = 0; i < n; ++i) engine.Frame(0.016f);
        };
        auto play = [&] {
            engine.scene().Find("Play Button Logic")->GetComponent<PlayButton>()->Click();
            for (int i = 0; i < 10 && engine.scenes().activeSceneName() != kGameScene; ++i) frames(1);
            ASSERT_EQ(engine.scenes().activeSceneName(), kGameScene);
        };
        auto click = [&](const char* path) {
            GameObject* button = engine.scene().Find(path);
            ASSERT_NE(button, nullptr) << path;
            button->GetComponent<ui::Button>()->onClick.Invoke();
        };
        std::string error;
        ASSERT_TRUE(setup.Start(true, &error)) << error;
        frames(5);
        play();
        frames(60);  // the land around the player streams in

        // a block placed in the air over the start, and the player carried away from it
        GameScene& game = setup.game();
        GameObject* body = game.player.body;
        const WorldPos cell(4, 50, 13);
        game.world.world->SetBlockFromUser(cell, NewBlock<BlockGlass>());
        body->transform().SetPosition(Vector3(16.5f, 60, -7.5f));
        game.physics->SyncTransforms();
        frames(1);

        click("Game Canvas/Pause");
        click("Main Menu");
        // the save comes with the change, before the next frame's steps: the place the game is
        // left at is the one after the last frame of the game scene
        Vector3 leftAt(0);
        for (int i = 0; i < 20 && engine.scenes().activeSceneName() == kGameScene; ++i) {
            leftAt = body->transform().position();
            frames(1);
        }
        ASSERT_EQ(engine.scenes().activeSceneName(), kStartSceneName);
        EXPECT_NEAR(leftAt.x, 16.5f, 0.01f);
        EXPECT_NEAR(leftAt.z, -7.5f, 0.01f);

        std::filesystem::path file = std::filesystem::path(Serialization::SaveLocation("world2")) /
                                     Serialization::FileName(WorldPos(0, 0, 10));
        std::shared_ptr<Save> saved = Serialization::ReadSaveFile(file);
        ASSERT_NE(saved, nullptr) << "no chunk file at " << file;
        const WorldPos local(cell.x, cell.y, cell.z - 10);  // in the chunk at (0, 0, 10)
        std::string stored;
        for (const auto& [at, block] : saved->blocks) {
            if (at == local && block) stored = block->ClassName();
        }
        EXPECT_EQ(stored, "BlockGlass");
        Serialization::ReleaseSave(*saved);
        for (auto [axis, expected] : {std::pair{'x', leftAt.x}, {'y', leftAt.y}, {'z', leftAt.z}})
            EXPECT_EQ(Serialization::GetFloat(Serialization::PlayerPosKey("world2", axis), -1), expected) << axis;

        // the next game
        frames(5);
        play();
        frames(1);
        GameScene& next = setup.game();
        Vector3 at = next.player.body->transform().position();
        EXPECT_NEAR(at.x, leftAt.x, 0.01f);
        EXPECT_NEAR(at.z, leftAt.z, 0.01f);
        EXPECT_NEAR(at.y, leftAt.y, 0.5f);  // one step of falling at most
        for (int i = 0; i < 60 && !next.world.world->chunks.Find(WorldPos(0, 0, 10)); ++i) frames(1);
        BlockRef back = next.world.world->GetBlock(cell.x, cell.y, cell.z);
        ASSERT_NE(back, nullptr);
        EXPECT_STREQ(back->ClassName(), "BlockGlass");
        engine.SendApplicationQuit();
    }
    DataFolder::SetOverride({});
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
}

}  // namespace
}  // namespace ew::app
