// The tutorial's lessons drawn in a real window under SDL's offscreen driver: a lesson leaves its
// lit control as bright as in normal play and darkens the rest of the screen. Each picture is
// written as a PNG (tutorial-view/, to look at).
#include <gtest/gtest.h>

#include "support/GameWindow.h"

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "app/GameSetup.h"
#include "app/Options.h"
#include "app/scene/TutorialRig.h"
#include "blocks/art/AtlasPainter.h"
#include "engine/core/Log.h"
#include "engine/fs/DataFolder.h"
#include "engine/host/HostBridge.h"
#include "engine/input/Input.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/render/Image.h"
#include "engine/render/Renderer.h"
#include "engine/render/Window.h"
#include "engine/scene/Engine.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiRenderer.h"
#include "inventory/InventoryController.h"
#include "support/TempDir.h"
#include "tutorial/Tutorial.h"

// Mesa's drivers keep allocations until process exit; leak checks would report them as ours.
extern "C" const char* __asan_default_options() {
    return "detect_leaks=0";
}

namespace ew::app {
namespace {

constexpr int kW = 1280;
constexpr int kH = 720;

float Brightness(const Vector4& c) {
    return (c.r + c.g + c.b) / 3;
}

// The mean brightness of the pixels within `r` of a window pixel.
float MeanAround(const ew::Image& img, Vector2 centre, int r) {
    float sum = 0;
    int n = 0;
    for (int y = static_cast<int>(centre.y) - r; y <= static_cast<int>(centre.y) + r; ++y)
        for (int x = static_cast<int>(centre.x) - r; x <= static_cast<int>(centre.x) + r; ++x) {
            if (x < 0 || y < 0 || x >= img.width || y >= img.height)
                continue;
            sum += Brightness(img.Color(x, y));
            ++n;
        }
    return n ? sum / static_cast<float>(n) : 0;
}

class TutorialView : public test::GameWindowTest {
protected:
    void SetUp() override {
        GameWindowTest::SetUp();
        ASSERT_NO_FATAL_FAILURE(OpenGame(kW, kH));
        tutorial = setup->engine().services().Find<Tutorial>();
        if (!tutorial) {
            GameScene& g = setup->game();
            tutorial = BuildTutorial(setup->engine().scene(), setup->engine().scene().Find("Game Canvas"),
                                     {g.player, g.inventory, g.creatures, nullptr, false})
                           .tutorial;
        }
        Frames(3);
    }
    ew::Image Shot(const std::string& name) {
        return GameWindowTest::Shot(ShotFolder("EW_TUTORIAL_SHOTS", EW_TUTORIAL_SHOTS_DIR), name);
    }
    static Vector2 Centre(GameObject* go) {
        Vector2 pixel(0);
        if (auto* rt = go ? go->GetComponent<ui::RectTransform>() : nullptr)
            rt->CenterOnScreen(pixel);
        return pixel;
    }

    Tutorial* tutorial = nullptr;
};

TEST_F(TutorialView, TheMenuLessonLightsTheRealMenuButtonAndDimsTheRest) {
    ASSERT_NE(tutorial, nullptr);
    const ew::Image before = Shot("normal_play");
    tutorial->StartTutorial(Tutorial::TutorialStates::Menu);
    Frames(2);
    const ew::Image lesson = Shot("menu_lesson");

    const Vector2 lit = Centre(tutorial->menuSelect);
    const Vector2 slot = Centre(tutorial->quickBarButtonOne);
    const Vector2 sky(kW * 0.5f, kH * 0.42f);
    EXPECT_NEAR(MeanAround(lesson, lit, 10), MeanAround(before, lit, 10), 0.05f) << "the menu button is as bright";
    EXPECT_LT(MeanAround(lesson, sky, 20), 0.6f * MeanAround(before, sky, 20)) << "the view is dimmed";
    EXPECT_LT(MeanAround(lesson, slot, 10), 0.75f * MeanAround(before, slot, 10)) << "the quick bar is dimmed";

    // the block lesson in the open menu: the first entry's button lit in its grid, its neighbour dim
    tutorial->Leave();
    tutorial->inventory->ToggleInventory();
    Frames(2);
    const ew::Image menu = Shot("menu_open");
    tutorial->StartTutorial(Tutorial::TutorialStates::SelectMenuBlock);
    Frames(2);
    const ew::Image block = Shot("block_lesson");
    GameObject* entry = tutorial->MenuBlockSelect();
    ASSERT_NE(entry, nullptr);
    Transform& grid = *entry->transform().parent();
    ASSERT_GT(grid.childCount(), entry->transform().GetSiblingIndex() + 1);
    const Vector2 first = Centre(entry);
    const Vector2 next = Centre(grid.GetChild(entry->transform().GetSiblingIndex() + 1)->gameObject());
    EXPECT_NEAR(MeanAround(block, first, 20), MeanAround(menu, first, 20), 0.05f) << "the lit entry";
    EXPECT_LT(MeanAround(block, next, 20), 0.75f * MeanAround(menu, next, 20)) << "the entry beside it";

    // the first lesson, for looking at: the tutorial's own stick lit at the bottom left
    tutorial->StartAgain();
    Frames(2);
    const ew::Image movement = Shot("movement_lesson");
    const Vector2 stick = Centre(tutorial->dPad);
    EXPECT_GT(MeanAround(movement, stick, 20), MeanAround(movement, Vector2(stick.x + 300, stick.y), 20))
        << "the stick stands out of the dimmed screen";
}

}  // namespace
}  // namespace ew::app
