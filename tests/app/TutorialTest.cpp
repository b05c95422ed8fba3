// The tutorial in the assembled game scene: present, wired to the real block menu, quick bar,
// creature panel and player, reachable from the settings screen, drawn under the screens that
// open over the game, and not started by a headless run.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "WiringChecks.h"
#include "app/GameSetup.h"
#include "app/Options.h"
#include "engine/fs/DataFolder.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/scene/Engine.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Toggle.h"
#include "inventory/InventoryController.h"
#include "player/MoxFirstPersonController.h"
#include "support/TempDir.h"
#include "tutorial/Tutorial.h"
#include "tutorial/TutorialDimmer.h"

namespace ew::app {
namespace {

// Starts the whole game headless in a temporary data folder, runs a few frames and compares the
// tutorial's references with the objects GameSetup reports and with the tree under the game
// canvas. Comparing identity, not just presence, catches a tutorial wired to a copy of a control.
// The last checks read sibling order, which decides what is drawn over what. The setup and the
// preference store live in an inner scope, so they are gone before the previous data folder is put
// back and the temporary one is removed.
TEST(GameSceneTutorial, TheLessonsAreInTheSceneAndWiredToTheRealObjects) {
    test::TempDir dir("ew-app-tutorial");
    // Remembers an override that was set before this test. An empty path stands for none, and
    // handing it to SetOverride at the end restores that state.
    const std::filesystem::path previous = DataFolder::HasOverride() ? DataFolder::Resolve() : std::filesystem::path();
    DataFolder::SetOverride(dir.path());
    {
        ScopedPreferenceStore prefs;
        Options options;
        options.headless = true;
        GameSetup setup(options, false);
        std::string error;
        ASSERT_TRUE(setup.Start(false, &error)) << error;
        Engine& engine = setup.engine();
        GameScene& game = setup.game();
        // The block menu's first entry is only there once the menu is set up, so MenuBlockSelect
        // further down relies on these frames.
        for (int i = 0; i < 3; ++i)
            engine.Frame(1.0f / 60.0f);

        // Find gives null when the service is not registered, so a scene built without the
        // tutorial fails the next line with its message.
        Tutorial* t = engine.services().Find<Tutorial>();
        ASSERT_NE(t, nullptr) << "the game scene builds the tutorial (BuildTutorial)";
        EXPECT_EQ(t->tutorialState, Tutorial::TutorialStates::None) << "a headless run starts no lessons";

        GameObject* hud = engine.scene().Find("Game Canvas");
        ASSERT_NE(hud, nullptr);
        EXPECT_EQ(t->screenSpaceCanvas, hud);
        EXPECT_EQ(t->inventory, game.inventory);
        EXPECT_EQ(t->player, game.player.firstPerson);
        EXPECT_EQ(t->inputController, game.player.input);
        EXPECT_EQ(t->creatureManager, game.creatures);
        EXPECT_NE(t->mainCamera, nullptr);
        EXPECT_NE(t->blockHolder, nullptr);
        // The lessons point at these controls of the game, so they must sit under the game canvas;
        // the group further down belongs to the tutorial and must sit under its own canvas.
        for (GameObject* real : {t->quickBar, t->quickBarButtonOne, t->menuSelect, t->loveButton, t->rideButton}) {
            ASSERT_NE(real, nullptr);
            EXPECT_TRUE(real->transform().IsChildOf(&hud->transform())) << real->name << " is the game's own";
        }
        EXPECT_NE(t->blockToggle, nullptr);
        EXPECT_NE(t->dragonToggle, nullptr);
        EXPECT_NE(t->MenuBlockSelect(), nullptr) << "the first entry's button, once the menu is set up";
        EXPECT_NE(t->DragonSelection(), nullptr);
        for (GameObject* own : {t->dPad, t->cameraPad, t->jumpButton, t->placeButton, t->digButton, t->happiness,
                                t->completedTutorial, t->tutorialPlayerControls}) {
            ASSERT_NE(own, nullptr);
            EXPECT_TRUE(own->transform().IsChildOf(&t->tutorialCanvas->transform()));
        }
        ASSERT_NE(t->controlsDarkPanel, nullptr);
        ASSERT_NE(t->inventoryDarkPanel, nullptr);
        EXPECT_NE(t->controlsDarkPanel->frame.Get(), nullptr);

        // the settings' entry, and the screens over the game stay over the lessons
        EXPECT_GT(test::ButtonListeners(engine.scene(), "Tutorial Again"), 0);
        EXPECT_GT(test::ButtonListeners(engine.scene(), "Leave Tutorial"), 0);
        Transform* lessons = hud->transform().Find("Tutorial");
        Transform* settings = hud->transform().Find("Settings");
        ASSERT_NE(lessons, nullptr);
        ASSERT_NE(settings, nullptr);
        // Among children of one parent, a later sibling is drawn over an earlier one. With the
        // check below, the required order is inventory panel, lessons, settings: with indexes 3, 5
        // and 8, say, the lessons cover the menu and the settings cover the lessons.
        EXPECT_LT(lessons->GetSiblingIndex(), settings->GetSiblingIndex());
        EXPECT_GT(lessons->GetSiblingIndex(), game.inventory->InventoryPanel->transform().GetSiblingIndex())
            << "the lessons dim the open menu";
    }
    DataFolder::SetOverride(previous);
}

}  // namespace
}  // namespace ew::app
