// The tutorial's two lesson sequences on an assembled headless game, driven by scripted input
// and taps state by state: what each lesson lights, what passes it and what does not, leaving,
// never starting again once done, and a second run from the settings.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/GameSetup.h"
#include "app/Options.h"
#include "app/scene/TutorialRig.h"
#include "blocks/CubeBlocks.h"
#include "creatures/CreatureManager.h"
#include "creatures/MoxAIController.h"
#include "engine/fs/DataFolder.h"
#include "engine/input/Input.h"
#include "engine/input/TouchControls.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/render/Camera.h"
#include "engine/scene/Engine.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Toggle.h"
#include "inventory/InventoryController.h"
#include "persistence/prefs/Serialization.h"
#include "player/MoxFirstPersonController.h"
#include "player/PlayerController.h"
#include "shell/messagebox/MoxMessageBox.h"
#include "support/TempDir.h"
#include "tutorial/Tutorial.h"
#include "world/BlockAlloc.h"
#include "world/Terrain.h"
#include "world/World.h"

namespace ew {
namespace {

using States = Tutorial::TutorialStates;
constexpr float kStep = 1.0f / 30.0f;

// A headless game of a new installation, with the tutorial the scene has (or one built the way
// the scene builds it), settled on the ground.
struct LessonGame {
    test::TempDir dir{"ew-tutorial"};
    std::filesystem::path previousFolder = DataFolder::HasOverride() ? DataFolder::Resolve() : std::filesystem::path();
    ScopedPreferenceStore prefs;
    app::Options options;
    std::unique_ptr<app::GameSetup> setup;
    Tutorial* tutorial = nullptr;
    app::TutorialRig rig;

    LessonGame() {
        DataFolder::SetOverride(dir.path());
        Input::Reset();
        options.headless = true;
        setup = std::make_unique<app::GameSetup>(options, false);
        std::string error;
        EXPECT_TRUE(setup->Start(false, &error)) << error;
        tutorial = engine().services().Find<Tutorial>();
        if (!tutorial) {
            app::GameScene& g = setup->game();
            rig = app::BuildTutorial(engine().scene(), engine().scene().Find("Game Canvas"),
                                     {g.player, g.inventory, g.creatures, nullptr, false});
            tutorial = rig.tutorial;
        }
        // the world streams in and the player comes to stand on it
        Frames(150);
    }
    ~LessonGame() {
        setup.reset();
        Input::Reset();
        DataFolder::SetOverride(previousFolder);
    }
    Engine& engine() { return setup->engine(); }
    app::GameScene& game() { return setup->game(); }
    void Frames(int n) {
        for (int i = 0; i < n; ++i)
            engine().Frame(kStep);
    }
    void Seconds(float s) { Frames(static_cast<int>(s / kStep + 0.5f)); }
    // A tap at the object's centre, as a finger would give it: false when something covers it.
    bool Tap(GameObject* go) {
        if (!go)
            return false;
        const bool reached = ui::EventSystem::current()->ClickObject(go->name);
        Frames(1);
        return reached;
    }
    bool Tap(const char* name) { return Tap(engine().scene().Find(name)); }
    void Mouse(bool held) {
        WindowEvent e;
        e.type = held ? WindowEventType::MouseButtonDown : WindowEventType::MouseButtonUp;
        e.button = 0;
        Input::QueueEvent(e);
    }
    void Press(const char* button) {
        Input::PressButton(button);
        Frames(2);
    }
    // Sand along the view turned 45 degrees down, from 1.5 to 4 units ahead: what the block lessons
    // place on and dig, wherever the generated land lies.
    void GroundAhead() {
        Transform& camera = game().player.camera->transform();
        const Vector3 e = camera.localEulerAngles();
        camera.SetLocalEulerAngles(Vector3(45, e.y, e.z));
        for (float d = 1.5f; d <= 4.0f; d += 0.25f)
            game().world.world->SetBlockFromUser(Terrain::GetBlockPos(camera.position() + camera.forward() * d),
                                                 NewBlock<BlockSand>());
        camera.SetLocalEulerAngles(e);
        Frames(2);  // the chunk rebuilds its collider
    }
    bool MenuOpen() { return game().inventory->InventoryPanel->activeSelf(); }
    GameObject* Screens() { return tutorial->tutorialCanvas; }
};

TEST(TutorialLessons, TheControlsSequenceLightsEachControlAndPassesOnlyOnItsUse) {
    LessonGame g;
    Tutorial& t = *g.tutorial;
    ASSERT_EQ(t.tutorialState, States::None) << "a headless game starts no lessons by itself";
    ASSERT_FALSE(g.Screens()->activeSelf());
    t.StartForNewPlayer();
    g.Frames(1);

    // moving: the stick is lit, a small push does not pass, the game's quick bar cannot be tapped
    ASSERT_EQ(t.tutorialState, States::Movement);
    EXPECT_EQ(t.LitControl(), t.dPad);
    EXPECT_TRUE(t.dPad->activeInHierarchy());
    EXPECT_FALSE(t.cameraPad->activeSelf()) << "one control at a time";
    EXPECT_TRUE(g.game().inventory->isTutorial);
    EXPECT_FALSE(g.Tap("Slot 1")) << "the dimmed quick bar takes no tap";
    Input::SetAxis("Vertical", 0.4f);
    g.Frames(3);
    EXPECT_EQ(t.tutorialState, States::Movement);
    Input::SetAxis("Vertical", 1);
    g.Frames(2);
    Input::SetAxis("Vertical", 0);
    ASSERT_EQ(t.tutorialState, States::Camera);
    EXPECT_FALSE(t.dPad->activeSelf());
    EXPECT_FALSE(t.dPad->GetComponent<TouchStick>()->enabled()) << "the stick's axes were taken away";

    // looking: a swipe of 4 or less does not pass; a new touch measures from its own start
    EXPECT_EQ(t.LitControl(), t.cameraPad);
    Input::SetAxis("Mouse X", 10);
    g.Mouse(true);
    g.Frames(1);
    Input::SetAxis("Mouse X", 13);
    g.Frames(1);
    g.Mouse(false);
    g.Frames(1);
    EXPECT_EQ(t.tutorialState, States::Camera);
    Input::SetAxis("Mouse X", 20);
    g.Mouse(true);
    g.Frames(1);
    Input::SetAxis("Mouse X", 23);
    g.Frames(2);
    EXPECT_EQ(t.tutorialState, States::Camera) << "3 from the new touch's start, 13 from the old one's";
    Input::SetAxis("Mouse X", 24.5f);
    g.Frames(1);
    g.Mouse(false);
    Input::SetAxis("Mouse X", 0);
    g.Frames(1);
    ASSERT_EQ(t.tutorialState, States::Menu);
    EXPECT_TRUE(t.AxisRemoved("Mouse X") && t.AxisRemoved("Mouse Y"));
    EXPECT_FALSE(t.cameraPad->GetComponent<TouchLookPad>()->enabled())
        << "the look pad's axes are \"Mouse X\"/\"Mouse Y\"";
    EXPECT_FALSE(t.player->controlsEnabled);

    // the menu: its real button is lit, and tapping it opens the real menu
    EXPECT_EQ(t.LitControl(), t.menuSelect);
    EXPECT_FALSE(g.Tap("Slot 1"));
    EXPECT_EQ(t.tutorialState, States::Menu);
    ASSERT_TRUE(g.Tap(t.menuSelect));
    g.Frames(1);
    ASSERT_EQ(t.tutorialState, States::SelectMenuBlock);
    EXPECT_TRUE(g.MenuOpen());
    // Escape does not close the menu under a lesson
    WindowEvent escape;
    escape.type = WindowEventType::KeyDown;
    escape.key = "escape";
    Input::QueueEvent(escape);
    g.Frames(2);
    EXPECT_TRUE(g.MenuOpen());

    // choosing the first entry in the menu: only its button takes the tap
    GameObject* entry = t.MenuBlockSelect();
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(t.LitControl(), entry);
    EXPECT_TRUE(t.blockToggle->isOn());
    EXPECT_FALSE(g.Tap("Tab 飞龙")) << "the other tabs are dimmed";
    ASSERT_TRUE(g.Tap(entry));
    g.Frames(1);
    ASSERT_EQ(t.tutorialState, States::SelectInventoryBlock);
    EXPECT_FALSE(g.MenuOpen()) << "the lesson closes the menu it moved to";
    EXPECT_EQ(t.LitControl(), t.quickBarButtonOne);
    EXPECT_EQ(g.game().player.player->EquippedBlockType, g.game().inventory->blockObjs.front()->type)
        << "the real button put its block in hand";

    // the quick bar's first slot
    ASSERT_TRUE(g.Tap(t.quickBarButtonOne));
    g.Frames(1);
    ASSERT_EQ(t.tutorialState, States::PlaceBlock);
    EXPECT_EQ(t.LitControl(), t.placeButton);
    EXPECT_FALSE(t.player->controlsEnabled);
    EXPECT_NEAR(t.mainCamera->transform().localEulerAngles().x, 45, 0.01f) << "the view turned down to the ground";

    // placing: a press without a face in reach does not pass
    g.GroundAhead();
    t.mainCamera->transform().SetLocalEulerAngles(Vector3(-80, 0, 0));
    g.Press("Place");
    EXPECT_EQ(t.tutorialState, States::PlaceBlock);
    t.mainCamera->transform().SetLocalEulerAngles(Vector3(45, 0, 0));
    g.Press("Place");
    ASSERT_EQ(t.tutorialState, States::RemoveBlock);
    EXPECT_TRUE(t.AxisRemoved("Place"));
    EXPECT_EQ(t.LitControl(), t.digButton);
    EXPECT_FALSE(t.placeButton->activeSelf());

    // removing
    EXPECT_FALSE(Serialization::GetBool(Serialization::keys::ControlsTutorialComplete, false));
    g.Press("Dig");
    ASSERT_EQ(t.tutorialState, States::Complete);
    EXPECT_TRUE(Serialization::GetBool(Serialization::keys::ControlsTutorialComplete, false));
    EXPECT_TRUE(t.player->controlsEnabled);
    EXPECT_TRUE(t.completedTutorial->activeInHierarchy());
    EXPECT_EQ(t.LitControl(), nullptr);

    // the banner for 3 seconds, then normal play, then the dragon lessons of a new player
    g.Seconds(2.5f);
    EXPECT_EQ(t.tutorialState, States::Complete);
    g.Seconds(0.6f);
    EXPECT_NE(t.tutorialState, States::Complete);
    EXPECT_FALSE(t.completedTutorial->activeSelf());
    g.Frames(2);
    EXPECT_EQ(t.tutorialState, States::SelectDragon);
}

TEST(TutorialLessons, TheDragonSequenceChoosesLovesAndRidesTheRealDragon) {
    LessonGame g;
    Tutorial& t = *g.tutorial;
    Serialization::SetBool(Serialization::keys::ControlsTutorialComplete, true);
    t.StartForNewPlayer();
    EXPECT_EQ(t.tutorialState, States::None) << "the dragon lessons wait one frame";
    g.Frames(1);

    // the dragon entry of the opened menu, on the dragon tab
    ASSERT_EQ(t.tutorialState, States::SelectDragon);
    EXPECT_TRUE(g.MenuOpen());
    EXPECT_TRUE(t.dragonToggle->isOn());
    GameObject* dragon = t.DragonSelection();
    ASSERT_NE(dragon, nullptr);
    EXPECT_EQ(t.LitControl(), dragon);
    EXPECT_FALSE(t.player->controlsEnabled);
    EXPECT_FALSE(g.Tap("Tab 基础"));
    ASSERT_TRUE(g.Tap(dragon));
    g.Frames(1);
    ASSERT_EQ(t.tutorialState, States::Happiness);
    EXPECT_FALSE(g.MenuOpen());
    // the real button asked whether to summon it; the lesson brings it anyway
    ASSERT_TRUE(MoxMessageBox::IsShowingDialog());
    EXPECT_TRUE(g.Tap("Yes"));
    MoxAIController* near = g.game().creatures->GetCreature(static_cast<Creature::CreatureType>(0));
    ASSERT_NE(near, nullptr);
    EXPECT_EQ(near->creature->Type, static_cast<Creature::CreatureType>(0));
    EXPECT_LT(glm::distance(near->transform().position(), t.player->transform().position()), 15.0f);

    // love: the creature panel's own button, lit once the panel shows
    g.Frames(3);
    EXPECT_EQ(t.LitControl(), t.loveButton);
    ASSERT_TRUE(t.loveButton->activeInHierarchy()) << "the companion's panel shows";
    EXPECT_FALSE(g.Tap("PonyChat")) << "the panel's other buttons are dimmed";
    EXPECT_EQ(t.tutorialState, States::Happiness);
    ASSERT_TRUE(g.Tap(t.loveButton));
    g.Frames(1);
    ASSERT_EQ(t.tutorialState, States::HappinessBar);
    // the real button offers its video for happiness; turned down, the lesson fills the bar anyway
    ASSERT_TRUE(MoxMessageBox::IsShowingDialog());
    EXPECT_TRUE(g.Tap("No"));
    EXPECT_TRUE(t.happiness->activeInHierarchy());
    EXPECT_NE(t.loveButton->GetComponent<ui::Button>(), nullptr) << "the real love button keeps its parts";
    g.Seconds(1);
    EXPECT_NEAR(t.happinessFill->anchorMax.x, t.timer * 0.5f, 1e-4f);
    EXPECT_EQ(t.tutorialState, States::HappinessBar);
    g.Seconds(1.2f);

    // riding ends the sequence; the banner keeps the bar's time (over 2 s) and goes at 3 s
    ASSERT_EQ(t.tutorialState, States::Ride);
    EXPECT_FALSE(t.happiness->activeSelf());
    EXPECT_EQ(t.LitControl(), t.rideButton);
    EXPECT_FALSE(Serialization::GetBool(Serialization::keys::DragonTutorialComplete, false));
    ASSERT_TRUE(g.Tap(t.rideButton));
    g.Frames(1);
    ASSERT_EQ(t.tutorialState, States::Complete);
    EXPECT_GT(t.timer, 2.0f);
    EXPECT_TRUE(Serialization::GetBool(Serialization::keys::DragonTutorialComplete, false));
    EXPECT_TRUE(t.player->controlsEnabled);
    EXPECT_TRUE(t.player->mounted) << "the ride button mounted the dragon";
    g.Seconds(1.1f);
    EXPECT_EQ(t.tutorialState, States::None);
    EXPECT_FALSE(g.Screens()->activeSelf());
    EXPECT_FALSE(g.game().inventory->isTutorial);
}

TEST(TutorialLessons, LeavingEndsTheLessonsForGoodAndTheSettingsRunThemAgainFromTheStart) {
    LessonGame g;
    Tutorial& t = *g.tutorial;
    t.StartForNewPlayer();
    g.Frames(1);
    Input::SetAxis("Vertical", 1);
    g.Frames(2);
    Input::SetAxis("Vertical", 0);
    ASSERT_EQ(t.tutorialState, States::Camera);
    ASSERT_TRUE(g.Tap("Leave Tutorial"));

    EXPECT_EQ(t.tutorialState, States::None);
    EXPECT_FALSE(g.Screens()->activeSelf());
    EXPECT_TRUE(t.player->controlsEnabled);
    EXPECT_FALSE(g.game().inventory->isTutorial);
    EXPECT_TRUE(Serialization::GetBool(Serialization::keys::ControlsTutorialComplete, false));
    EXPECT_TRUE(Serialization::GetBool(Serialization::keys::DragonTutorialComplete, false));
    t.StartForNewPlayer();
    g.Frames(3);
    EXPECT_EQ(t.tutorialState, States::None) << "done lessons never start again";
    EXPECT_TRUE(g.Tap("Slot 1")) << "the game's controls take taps again";

    // the settings' entry: the first lesson as built, its stick working and its hint shown
    const int menuListeners = t.menuSelect->GetComponent<ui::Button>()->onClick.listenerCount();
    GameObject* settings =
        g.engine().scene().Find("Game Canvas")->transform().Find("Settings/Settings Panel")->gameObject();
    settings->SetActive(true);
    ASSERT_TRUE(g.Tap("Tutorial Again"));
    EXPECT_FALSE(settings->activeSelf());
    ASSERT_EQ(t.tutorialState, States::Movement);
    EXPECT_TRUE(t.dPad->activeInHierarchy());
    EXPECT_TRUE(t.dPad->GetComponent<TouchStick>()->enabled());
    EXPECT_FALSE(t.AxisRemoved("Horizontal"));
    EXPECT_TRUE(t.dPad->transform().Find("Hint")->gameObject()->activeSelf());
    EXPECT_FALSE(t.cameraPad->activeSelf());

    // through the menu lesson twice: its handler is on the real button once
    Input::SetAxis("Vertical", 1);
    g.Frames(2);
    Input::SetAxis("Vertical", 0);
    Input::SetAxis("Mouse X", 9);
    g.Frames(2);
    Input::SetAxis("Mouse X", 0);
    ASSERT_EQ(t.tutorialState, States::Menu);
    const int lessonListeners = t.menuSelect->GetComponent<ui::Button>()->onClick.listenerCount();
    ASSERT_TRUE(g.Tap(t.menuSelect));
    g.Frames(1);
    ASSERT_EQ(t.tutorialState, States::SelectMenuBlock);
    t.StartAgain();
    EXPECT_FALSE(g.MenuOpen()) << "a new run closes the menu the old one opened";
    EXPECT_TRUE(t.player->controlsEnabled);
    Input::SetAxis("Vertical", 1);
    g.Frames(2);
    Input::SetAxis("Vertical", 0);
    Input::SetAxis("Mouse X", 9);
    g.Frames(2);
    Input::SetAxis("Mouse X", 0);
    ASSERT_EQ(t.tutorialState, States::Menu);
    EXPECT_EQ(t.menuSelect->GetComponent<ui::Button>()->onClick.listenerCount(), lessonListeners);
    EXPECT_LE(lessonListeners, menuListeners + 1);
}

TEST(TutorialLessons, AFinishedJumpLessonStaysInJump) {
    LessonGame g;
    Tutorial& t = *g.tutorial;
    t.StartTutorial(States::Jump);
    g.Frames(1);
    EXPECT_EQ(t.LitControl(), t.jumpButton);
    g.Press("Jump");
    EXPECT_EQ(t.tutorialState, States::Jump);
    EXPECT_FALSE(t.jumpButton->activeSelf());
    EXPECT_TRUE(t.AxisRemoved("Jump"));
}

}  // namespace
}  // namespace ew
