// Headset mode as a desktop player sees it, drawn in a real window under SDL's offscreen driver:
// the view splits into two eyes side by side, each with the block ahead in the middle of its
// half and the hint across the top, and the back key brings back one view with the block in the
// middle of the screen. Each picture is written as a PNG (headset-view/, to look at).
#include <gtest/gtest.h>

#include "support/GameWindow.h"
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "app/GameSetup.h"
#include "app/Options.h"
#include "blocks/CubeBlocks.h"
#include "blocks/art/AtlasPainter.h"
#include "engine/core/Log.h"
#include "engine/fs/DataFolder.h"
#include "engine/host/HostBridge.h"
#include "engine/input/Input.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/render/Camera.h"
#include "engine/render/Image.h"
#include "engine/render/Renderer.h"
#include "engine/render/Window.h"
#include "engine/scene/Engine.h"
#include "engine/ui/Button.h"
#include "engine/ui/UiRenderer.h"
#include "headset/MoxXRManager.h"
#include "player/MoxFirstPersonController.h"
#include "player/PlayerController.h"
#include "shell/messagebox/MoxMessageBox.h"
#include "world/BlockAlloc.h"
#include "world/Terrain.h"
#include "world/World.h"

// Mesa's drivers keep allocations until process exit; leak checks would report them as ours.
extern "C" const char* __asan_default_options() {
    return "detect_leaks=0";
}

namespace ew::app {
namespace {

constexpr int kW = 960;
constexpr int kH = 540;

float Brightness(const Vector4& c) {
    return (c.r + c.g + c.b) / 3;
}

// The share of dark pixels in a square of `half` pixels around (x, y).
float DarkShare(const ew::Image& img, int x, int y, int half) {
    int dark = 0, all = 0;
    for (int j = y - half; j <= y + half; ++j)
        for (int i = x - half; i <= x + half; ++i, ++all)
            dark += Brightness(img.Color(i, j)) < 0.4f ? 1 : 0;
    return static_cast<float>(dark) / static_cast<float>(all);
}

class HeadsetView : public test::GameWindowTest {
protected:
    // The game hovering high over the land, the loading overlay gone, a dark block straight ahead.
    void Open() {
        ASSERT_NO_FATAL_FAILURE(OpenGame(kW, kH));
        GameScene& g = setup->game();
        g.player.player->flyTimeRemaining = 600;
        Input::SetToggle("Fly", true);
        g.player.body->transform().SetPosition(Vector3(0, 66, 0));
        g.physics->SyncTransforms();
        Frames(3);
        // the eye on a cell's centre, so that a block put straight ahead has its middle in the
        // middle of the view
        const float eyeY = g.player.camera->transform().position().y;
        g.player.body->transform().SetPosition(Vector3(0, 66 + std::round(eyeY) - eyeY, 0));
        g.physics->SyncTransforms();
        Frames(2);
    }
    void Escape() {
        WindowEvent e;
        e.type = WindowEventType::KeyDown;
        e.key = "escape";
        Input::QueueEvent(e);
        e.type = WindowEventType::KeyUp;
        Input::QueueEvent(e);
        Frames(2);
    }
    void BlockAhead(float distance) {
        const Transform& eye = setup->game().player.camera->transform();
        const WorldPos cell = Terrain::GetBlockPos(eye.position() + eye.forward() * distance);
        setup->game().world.world->SetBlockFromUser(cell, NewBlock<BlockObsidian>());
        Frames(2);
    }
    ew::Image Shot(const std::string& name) {
        return GameWindowTest::Shot(ShotFolder("EW_HEADSET_SHOTS", EW_HEADSET_SHOTS_DIR), name);
    }

};

TEST_F(HeadsetView, TheSplitViewShowsTheBlockAheadToBothEyes) {
    ASSERT_NO_FATAL_FAILURE(Open());
    GameObject* button = setup->engine().scene().Find("VRButton");
    ASSERT_NE(button, nullptr) << "the game scene builds the headset rig";
    button->GetComponent<ui::Button>()->onClick.Invoke();
    Frames(2);
    ASSERT_TRUE(MoxMessageBox::IsShowingDialog());
    Escape();  // the notice's back key answers it as its countdown would
    Frames(2);
    auto* manager = setup->engine().services().Find<headset::MoxXRManager>();
    ASSERT_NE(manager, nullptr);
    ASSERT_TRUE(manager->headsetOn());
    BlockAhead(3);

    ew::Image split = Shot("headset_split");
    // the block in the middle of each eye's half; between the halves, the land and sky around it
    EXPECT_GT(DarkShare(split, kW / 4, kH / 2, 10), 0.9f) << "the left eye sees the block";
    EXPECT_GT(DarkShare(split, 3 * kW / 4, kH / 2, 10), 0.9f) << "the right eye sees the block";
    EXPECT_LT(DarkShare(split, kW / 2, kH / 2, 10), 0.5f) << "where the halves meet there is no block";

    Escape();
    ASSERT_FALSE(manager->headsetOn());
    ew::Image single = Shot("headset_left");
    // beside the cross-hair, which draws over the middle
    EXPECT_GT(DarkShare(single, kW / 2 - 50, kH / 2 + 50, 10), 0.9f) << "one view again, the block in its middle";
    EXPECT_LT(DarkShare(single, kW / 4, kH / 2, 10), 0.5f);
}

}  // namespace
}  // namespace ew::app
