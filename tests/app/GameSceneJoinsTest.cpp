// The assembled game scene, checked where its libraries meet: everything the scene must wire is
// wired, the settings reach the look at once, the fire button sets a block alight, and two
// engines in one process keep their games apart.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <memory>

#include "app/GameSetup.h"
#include "app/Options.h"
#include "WiringChecks.h"
#include "blocks/CubeBlocks.h"
#include "blocks/FireBlocks.h"
#include "blocks/PlayerFacing.h"
#include "creatures/CreatureManager.h"
#include "engine/fs/DataFolder.h"
#include "inventory/EggController.h"
#include "inventory/InventoryController.h"
#include "inventory/PopupVideo.h"
#include "inventory/VideoWatchReward.h"
#include "engine/input/Input.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/render/Camera.h"
#include "engine/scene/Engine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"
#include "persistence/prefs/Serialization.h"
#include "player/MoxFirstPersonController.h"
#include "player/MoxInputController.h"
#include "player/PlayerController.h"
#include "rewards/ADManager.h"
#include "shell/GameManager.h"
#include "shell/audio/GameAudioController.h"
#include "shell/messagebox/MoxMessageBox.h"
#include "shell/settings/SettingsController.h"
#include "world/BasicBlocks.h"
#include "world/LoadChunks.h"
#include "world/Terrain.h"
#include "world/World.h"

namespace ew::app {
namespace {

// Starts whole headless games through the Game fixture, then inspects their pointers and hooks or
// drives them with Input and stepped frames. Constructing a Game points the process-wide data
// folder at a private directory before GameSetup is built, and destroying it takes the setup down
// before that folder is given back. Game time passes only through Frames, at 1/60 s a step, so a
// test decides how far streaming, input and fire have got before it looks. The statics behind
// calls such as PlayerController::PlayerCont are shared by all engines in the process, which is
// what the last test exercises.
constexpr float kStep = 1.0f / 60.0f;

// A headless game in its own data folder and preference store, built at once (no start screen).
struct Game {
    std::filesystem::path dir;
    // Runs before the constructor's body, so it records the override in force before this game
    // sets its own. Games that overlap must end in reverse order: in the two-engine test the
    // second game records the first one's folder and hands it back when it ends.
    std::filesystem::path previousFolder = DataFolder::HasOverride() ? DataFolder::Resolve() : std::filesystem::path();
    // Declared before setup so that the store is in place when GameSetup is built and is destroyed
    // only after the destructor's body has reset the setup.
    ScopedPreferenceStore prefs;
    Options options;
    std::unique_ptr<GameSetup> setup;

    explicit Game(const std::string& name) {
        // The process id keeps test processes running side by side apart, and the name does so for
        // games within one process. Two games alive together need different names, since the
        // second would otherwise delete the first one's folder in the next step.
        dir = std::filesystem::temp_directory_path() / ("emberwild-joins-" + name + "-" + std::to_string(::getpid()));
        std::filesystem::remove_all(dir);
        // Has to come before GameSetup is built, or its start could read and write in the folder
        // of whoever ran before.
        DataFolder::SetOverride(dir);
        options.headless = true;
        setup = std::make_unique<GameSetup>(options, false);
        std::string error;
        // An ASSERT cannot be used in a constructor because it returns a value-less return from
        // the function, so a failed start is recorded and the test body still runs.
        EXPECT_TRUE(setup->Start(false, &error)) << error;
    }
    ~Game() {
        // The game goes while its own folder is still the override, so anything it writes on the
        // way out lands in the directory deleted below.
        setup.reset();
        DataFolder::SetOverride(previousFolder);
        std::error_code ec;
        // The overload with an error code does not throw; an exception leaving a destructor would
        // end the whole test run.
        std::filesystem::remove_all(dir, ec);
    }
    Engine& engine() { return setup->engine(); }
    GameScene& scene() { return setup->game(); }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine().Frame(kStep);
    }
    // World yaw in degrees. It wraps at a full circle, so two readings cannot simply be
    // subtracted; TurnOfOneFrame corrects for that.
    float Yaw() { return scene().player.body->transform().eulerAngles().y; }
    // The yaw turned by one frame of "Mouse X" = 1.
    float TurnOfOneFrame() {
        float before = Yaw();
        Input::SetAxis("Mouse X", 1);
        Frames(1);
        // Set back to zero so that the movement belongs to this one frame and later frames do not
        // go on turning.
        Input::SetAxis("Mouse X", 0);
        float d = Yaw() - before;
        // Brings the difference to the short way round: from 359 to 1 gives -358, and adding 360
        // makes it 2. This holds for turns of less than half a circle.
        if (d < -180) d += 360;
        if (d > 180) d -= 360;
        return d;
    }
};

using test::ButtonListeners;

// The ASSERT lines on pointers stop the test before later lines dereference them, while the EXPECT
// lines carry on, so one run can list several missing connections.
TEST(GameSceneWiring, EveryServiceHookAndControlIsConnected) {
    Game game("wiring");
    ASSERT_TRUE(game.setup->gameBuilt());
    GameScene& s = game.scene();
    Engine& engine = game.engine();

    // the world's hooks and the streaming
    ASSERT_NE(s.world.world, nullptr);
    EXPECT_NE(s.world.world->generator, nullptr) << "terrain generation";
    EXPECT_NE(s.world.world->store, nullptr) << "save files";
    EXPECT_TRUE(s.world.world->cloudFiller) << "voxel clouds";
    ASSERT_NE(s.world.streaming, nullptr);
    EXPECT_TRUE(s.world.streaming->loadingShowing) << "the loading overlay";

    // what the game manager steps
    ASSERT_NE(s.manager, nullptr);
    EXPECT_EQ(s.manager->playerController, s.player.player);
    EXPECT_EQ(s.manager->world, s.world.world);
    EXPECT_EQ(s.manager->loadChunks, s.world.streaming);
    EXPECT_NE(s.manager->audioController, nullptr);
    EXPECT_NE(s.manager->dayNightCycle, nullptr);
    // the happiness meters and the chat take the target every frame
    EXPECT_TRUE(s.manager->hooks.targetForHappiness);
    EXPECT_TRUE(s.manager->hooks.happinessUpdate);

    // the creatures: stepped and saved by the game manager, offering themselves to it
    ASSERT_NE(s.creatures, nullptr);
    EXPECT_EQ(s.manager->creatureManager, s.creatures);
    EXPECT_EQ(s.creatures->world, s.world.world);
    EXPECT_EQ(s.creatures->gameManager, s.manager);
    for (const Template* t : s.creatures->templates) EXPECT_NE(t, nullptr) << "a template for every kind";
    EXPECT_NE(s.manager->ponyPanel.Get(), nullptr);
    EXPECT_NE(s.manager->ponyMount.Get(), nullptr);

    // the services of this game
    EXPECT_TRUE(engine.services().Get<PlayerFacing>().yaw) << "the shaped blocks' facing";
    EXPECT_TRUE(Serialization::InstalledUpgradeHook()) << "the data upgrade";
    game.Frames(2);
    // These statics are read between frames, with a single engine alive. With two engines the test
    // at the end reads them from a hook inside a frame instead.
    EXPECT_EQ(PlayerController::PlayerCont(), s.player.player);
    EXPECT_EQ(MoxFirstPersonController::Instance(), s.player.firstPerson);
    EXPECT_EQ(GameManager::Instance(), s.manager);
    EXPECT_EQ(CreatureManager::Instance(), s.creatures);
    EXPECT_NE(shell::GameAudioController::Instance(), nullptr);
    EXPECT_NE(rewards::ADManager::Instance(), nullptr);
    EXPECT_NE(engine.scene().Find("ADManager"), nullptr) << "the host's reward messages need the object by name";

    // the player's collaborators
    ASSERT_NE(s.player.input, nullptr);
    EXPECT_NE(s.player.input->fireButton.Get(), nullptr);
    EXPECT_NE(s.player.input->dismountButton.Get(), nullptr);
    EXPECT_EQ(s.player.input->playerController, s.player.player);
    EXPECT_NE(s.player.player->flyTimeRemainingText, nullptr);

    // the block menu, the egg and reward screens and the free-gift button know each other
    InventoryController* menu = s.inventory;
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(InventoryController::Instance(), menu);
    EXPECT_EQ(menu->creatureManager, s.creatures);
    // Compares addresses, not positions: the menu has to hold the very transform of the player's
    // body, or it would not follow the player.
    EXPECT_EQ(menu->playerTransform, &s.player.body->transform());
    EXPECT_NE(menu->renderCam, nullptr);
    EXPECT_NE(menu->ponyRenderCam, nullptr);
    EXPECT_NE(menu->InventoryPanel, nullptr);
    EXPECT_NE(menu->exclamationMark, nullptr);
    EXPECT_EQ(menu->selectionButtons.size(), 4u);
    for (Transform* holder : {menu->basicBlockButtonHolder, menu->specialBlockButtonHolder, menu->flowerBlockButtonHolder,
                              menu->houseBlockButtonHolder, menu->ponyBlockButtonHolder})
        EXPECT_NE(holder, nullptr);
    // The cast gives both sides an unsigned type. A new creature kind raises the expected count,
    // so the menu needs a button for it as well.
    EXPECT_EQ(menu->ponyButtons.size(), static_cast<std::size_t>(Creature::kCreatureTypeCount));
    // Checks the counts only; which button belongs to which entry is not compared.
    EXPECT_EQ(menu->blockButtons.size(), menu->blockObjs.size()) << "a button for every catalogue entry";
    ASSERT_NE(menu->eggController, nullptr);
    EXPECT_EQ(menu->eggController->inventoryController, menu);
    EXPECT_EQ(menu->eggController->creatureManager, s.creatures);
    EXPECT_NE(menu->eggController->eggCanvas, nullptr);
    EXPECT_NE(menu->eggController->eggButton, nullptr);
    ASSERT_NE(menu->videoWatchReward, nullptr);
    EXPECT_EQ(menu->videoWatchReward->inventoryController, menu);
    EXPECT_NE(menu->videoWatchReward->rewardScreen, nullptr);
    // The block menu, the egg screen and the reward screen each hold their own pointers to the
    // canvas and the light, so all six are checked.
    for (auto layer : {menu->screenSpaceCanvas, menu->eggController->screenSpaceCanvas,
                       menu->videoWatchReward->screenSpaceCanvas, menu->directionalLight,
                       menu->eggController->directionalLight, menu->videoWatchReward->directionalLight})
        EXPECT_NE(layer, nullptr) << "the layers the screens hide and show again";
    EXPECT_TRUE(s.manager->hooks.eggUpdate) << "the egg screen grows its dragon in the game's frame";
    auto* popup = engine.scene().FindObjectOfType<PopupVideo>(true);
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->inventoryController, menu);
    EXPECT_EQ(popup->eggController, menu->eggController);
    EXPECT_EQ(popup->gameManager, s.manager);

    // every control of the screens reaches its handler
    for (const char* name : {"InventoryButton", "EggButton", "UnlockMoreButton", "PopupVideo", "TapArea",
                             "UnlockMoreBlocksButton"})
        EXPECT_GT(ButtonListeners(engine.scene(), name), 0) << name;
    for (const char* name : {"Pause", "SettingsButton", "PonyMount", "PonyLove", "PonyChat", "ChatClose"})
        EXPECT_GT(ButtonListeners(engine.scene(), name), 0) << name;
    auto* settings = engine.scene().FindObjectOfType<shell::SettingsController>(true);
    test::ExpectSettingsWired(settings);
    EXPECT_NE(settings->gameCamera.Get(), nullptr);
    test::ExpectMessageBoxWired(s.messageBox);
}

TEST(GameSceneJoins, TheSensitivitySliderTurnsTheLookAtOnce) {
    Game game("look");
    game.Frames(5);
    auto* settings = game.engine().scene().FindObjectOfType<shell::SettingsController>(true);
    ASSERT_NE(settings, nullptr);
    ui::Slider* slider = settings->sensitivitySlider.Get();
    ASSERT_NE(slider, nullptr);

    // Measured before the slider moves. The factor of two expected below rests on the sensitivity
    // starting at 2, as 4 / 2 = 2; a starting value of 1 would give a factor of four.
    const float atTwo = game.TurnOfOneFrame();
    // Without this guard a look that never turns would pass, since 0 equals twice 0.
    ASSERT_GT(std::abs(atTwo), 0.01f);
    slider->SetValue(4.0f);  // as a drag on the slider does
    // No extra frame runs between the slider and this measurement, so the new value has to count
    // in the very next frame.
    const float atFour = game.TurnOfOneFrame();
    EXPECT_NEAR(atFour, 2 * atTwo, 1e-3f) << "doubling the sensitivity doubles the turn";
}

TEST(GameSceneJoins, HoldingFireSetsAFlammableBlockAlight) {
    Game game("fire");
    GameScene& s = game.scene();
    game.Frames(30);  // the chunks around the player stream in
    // the player hangs high over the land, looking north at a leaves block at eye height
    s.player.player->flyTimeRemaining = 600;
    Input::SetToggle("Fly", true);
    Vector3 eye(2.5f, 60.5f, 2.5f);
    s.player.body->transform().SetPosition(eye);
    // Carries the moved transform over to the physics before a frame runs, so that frame does not
    // work with the body at its old place.
    s.physics->SyncTransforms();
    game.Frames(2);
    // Read after the two frames, so the aim comes from where the camera really ended up rather
    // than from the position given to the body.
    Vector3 cameraAt = s.player.camera->transform().position();
    // The cell four units along the camera's line of sight. A camera at (2.5, 60.5, 2.5) facing +z
    // would give the point (2.5, 60.5, 6.5).
    WorldPos target = Terrain::GetBlockPos(cameraAt + s.player.camera->transform().forward() * 4.0f);
    s.world.world->SetBlockFromUser(target.x, target.y, target.z, NewBlock<BlockLeaves>());
    game.Frames(2);  // the chunk rebuilds its collider

    s.player.input->fireButton.Get()->SetActive(true);  // shown while riding
    // Held down for 60 frames, one second of game time, rather than tapped.
    Input::PressButton("Fire");
    game.Frames(60);
    Input::ReleaseButton("Fire");
    // Asks the world for the cell again instead of keeping the leaves placed above, because the
    // cell may hold a different block by now.
    BlockRef burning = s.world.world->GetBlock(target.x, target.y, target.z);
    ASSERT_NE(burning, nullptr);
    EXPECT_TRUE(burning->isFire) << "the leaves burn";
    EXPECT_FALSE(BlockFire::FireList().empty());
    Input::SetToggle("Fly", false);
}

TEST(TwoEngines, EachKeepsItsOwnGameAndNeitherOutlivesTheOther) {
    // Held by pointer so that this game can be destroyed in the middle of the test, before the
    // third one is built.
    auto first = std::make_unique<Game>("first");
    first->Frames(3);
    {
        Game second("second");
        second.Frames(3);
        // while a frame runs, the game's statics show that engine's objects
        PlayerController* seenInSecond = nullptr;
        // The hook writes to a local variable by reference, so it is removed right after its one
        // frame. The variable starts as null, so a hook that never ran would fail the comparison.
        int hook = second.engine().AddFrameStartHook([&] { seenInSecond = PlayerController::PlayerCont(); });
        second.Frames(1);
        second.engine().RemoveFrameStartHook(hook);
        EXPECT_EQ(seenInSecond, second.scene().player.player);
        PlayerController* seenInFirst = nullptr;
        hook = first->engine().AddFrameStartHook([&] { seenInFirst = PlayerController::PlayerCont(); });
        first->Frames(1);
        first->engine().RemoveFrameStartHook(hook);
        EXPECT_EQ(seenInFirst, first->scene().player.player);
        EXPECT_NE(seenInFirst, seenInSecond);
        EXPECT_NE(&first->engine().services().Get<PlayerFacing>(), &second.engine().services().Get<PlayerFacing>());
    }
    // the second game is gone; the first goes on with nothing of it left behind
    first->Frames(3);
    // A static call made after the second game's end: it has to reach the first game's manager and
    // not the destroyed one. The callback is empty because the point is that the call and the next
    // frame go through.
    rewards::ADManager::ShowAD(rewards::ADName::FlyVideo, [] {});
    first->Frames(1);
    first.reset();
    // and a third game after both
    Game third("third");
    third.Frames(3);
    EXPECT_NE(rewards::ADManager::Instance(), nullptr);
}

}  // namespace
}  // namespace ew::app
