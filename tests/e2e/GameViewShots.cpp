// The game screen as the player sees it, drawn in a real window under SDL's offscreen driver:
// the cross-hair reads on the bright sky and on a dark block and grows with the window, and the
// highlight over the block looked at is a clean translucent box, not the block atlas spread over
// it. Each picture is written as a PNG (game-view/, to look at).
#include <gtest/gtest.h>

#include "support/GameWindow.h"

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "app/GameSetup.h"
#include "app/Options.h"
#include "blocks/CubeBlocks.h"
#include "blocks/art/AtlasPainter.h"
#include "desktop/DesktopHost.h"
#include "desktop/GameDesktopHost.h"
#include "engine/core/Log.h"
#include "engine/host/HostBridge.h"
#include "engine/fs/DataFolder.h"
#include "engine/input/Input.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/render/Camera.h"
#include "engine/render/Image.h"
#include "engine/render/Renderer.h"
#include "engine/render/Window.h"
#include "engine/scene/Engine.h"
#include "engine/ui/UiRenderer.h"
#include "player/HighlightBlock.h"
#include "player/MoxFirstPersonController.h"
#include "player/PlayerController.h"
#include "shell/messagebox/MoxMessageBox.h"
#include "shell/startup/StartScreens.h"
#include "shell/ui/Texts.h"
#include "world/BlockAlloc.h"
#include "world/Terrain.h"
#include "world/World.h"

// Mesa's drivers keep allocations until process exit; leak checks would report them as ours.
extern "C" const char* __asan_default_options() { return "detect_leaks=0"; }

namespace ew::app {
namespace {

float Brightness(const Vector4& c) { return (c.r + c.g + c.b) / 3; }
float Saturation(const Vector4& c) {
    const float hi = std::max({c.r, c.g, c.b}), lo = std::min({c.r, c.g, c.b});
    return hi - lo;
}

class GameView : public test::GameWindowTest {
protected:
    // The game at this window size, hovering high over the land with the loading overlay gone.
    void Open(int width, int height) {
        ASSERT_NO_FATAL_FAILURE(OpenGame(width, height));
        GameScene& g = setup->game();
        g.player.player->flyTimeRemaining = 600;
        Input::SetToggle("Fly", true);
        // on a cell's axis, so that a block put straight ahead faces the view centre with its middle
        g.player.body->transform().SetPosition(Vector3(0, 66, 0));
        g.physics->SyncTransforms();
        Frames(3);
    }
    // The camera's pitch (positive looks down), as the look keeps it.
    void Pitch(float degrees) {
        GameScene& g = setup->game();
        g.player.firstPerson->mouseLook.m_CameraTargetRot = math::Euler(degrees, 0, 0);
        g.player.camera->transform().localRotation = math::Euler(degrees, 0, 0);
        Frames(2);
    }
    ew::Image Shot(const std::string& name) {
        return GameWindowTest::Shot(ShotFolder("EW_GAME_VIEW_SHOTS", EW_GAME_VIEW_DIR), name);
    }
    // A block straight ahead of the view centre, `distance` units away; its cell.
    WorldPos BlockAhead(BlockRef block, float distance) {
        const Transform& eye = setup->game().player.camera->transform();
        const WorldPos cell = Terrain::GetBlockPos(eye.position() + eye.forward() * distance);
        setup->game().world.world->SetBlockFromUser(cell, std::move(block));
        Frames(12);  // the chunk rebuilds its collider; the highlight looks every tenth frame
        return cell;
    }
    // Pixels within 12 of the centre whose brightness passes `test`.
    template <class Test>
    int Around(const ew::Image& img, Test test) {
        int n = 0;
        for (int y = h / 2 - 12; y <= h / 2 + 12; ++y)
            for (int x = w / 2 - 12; x <= w / 2 + 12; ++x) n += test(Brightness(img.Color(x, y))) ? 1 : 0;
        return n;
    }
    // Extent in pixels of the bright run through the centre along x.
    int BrightRun(const ew::Image& img) {
        int run = 0;
        for (int x = w / 2; x < w && Brightness(img.Color(x, h / 2)) > 0.85f; ++x) ++run;
        for (int x = w / 2 - 1; x >= 0 && Brightness(img.Color(x, h / 2)) > 0.85f; --x) ++run;
        return run;
    }
};

// White on a dark outline: the centre is bright and the rim around the arms dark, against the
// bright sky as against dark obsidian; the arms are a fixed share of the window's width.
TEST_F(GameView, TheCrosshairReadsOnSkyAndOnADarkBlockAndScalesWithTheWindow) {
    ASSERT_NO_FATAL_FAILURE(Open(960, 540));
    Pitch(-60);  // up at the sky
    ew::Image sky = Shot("crosshair_sky");
    EXPECT_GT(Brightness(sky.Color(w / 2 + 60, h / 2 + 60)), 0.5f) << "the sky itself is bright";
    EXPECT_GT(Around(sky, [](float b) { return b > 0.9f; }), 20) << "the white cross";
    EXPECT_GT(Around(sky, [](float b) { return b < 0.35f; }), 20) << "its dark outline shows on the sky";
    const int run960 = BrightRun(sky);
    EXPECT_NEAR(run960, 24 * 960 / 1280, 3);

    Pitch(0);
    BlockAhead(NewBlock<BlockObsidian>(), 3);
    ew::Image dark = Shot("crosshair_dark_block");
    EXPECT_LT(Brightness(dark.Color(w / 2 + 40, h / 2 + 40)), 0.5f) << "the block itself is dark";
    EXPECT_GT(Around(dark, [](float b) { return b > 0.9f; }), 20) << "the white cross shows on a dark block";
}

TEST_F(GameView, TheCrosshairGrowsWithALargerWindow) {
    ASSERT_NO_FATAL_FAILURE(Open(1920, 1080));
    Pitch(-60);
    ew::Image sky = Shot("crosshair_sky_1920");
    EXPECT_NEAR(BrightRun(sky), 24 * 1920 / 1280, 3);
}

// A snow block ahead, highlighted: the face around the view centre stays white and grey, as snow
// under a white veil; the atlas spread over it would bring its colours (grass, brick, gems).
TEST_F(GameView, TheHighlightIsAPlainTranslucentBoxOverTheBlock) {
    ASSERT_NO_FATAL_FAILURE(Open(960, 540));
    const WorldPos cell = BlockAhead(NewBlock<BlockSnow>(), 3);
    ASSERT_NE(setup->game().player.highlight->lastBlock, nullptr) << "the block at " << cell.x << "," << cell.y << "," << cell.z;
    ew::Image img = Shot("highlight_snow");
    // the block's near face on the picture: the camera looks along +z, +x to the right
    const Camera& camera = *setup->game().player.camera;
    const Vector3 eye = camera.transform().position();
    const float k = (static_cast<float>(h) / 2) / std::tan(camera.fieldOfView * kDeg2Rad / 2) /
                    (static_cast<float>(cell.z) - 0.5f - eye.z);
    auto px = [&](float x) { return static_cast<int>(static_cast<float>(w) / 2 + (x - eye.x) * k); };
    auto py = [&](float y) { return static_cast<int>(static_cast<float>(h) / 2 - (y - eye.y) * k); };
    // its inner part, clear of the edges
    const int x0 = px(cell.x - 0.4f), x1 = px(cell.x + 0.4f), y0 = py(cell.y + 0.4f), y1 = py(cell.y - 0.4f);
    ASSERT_GT(x1 - x0, 100) << "the face is large on the picture";
    int coloured = 0, sampled = 0;
    for (int y = std::max(y0, 0); y <= std::min(y1, h - 1); y += 2) {
        for (int x = std::max(x0, 0); x <= std::min(x1, w - 1); x += 2) {
            if (std::abs(x - w / 2) < 20 && std::abs(y - h / 2) < 20) continue;  // the cross-hair
            ++sampled;
            coloured += Saturation(img.Color(x, y)) > 0.1f ? 1 : 0;
        }
    }
    ASSERT_GT(sampled, 1000);
    EXPECT_LT(coloured, sampled / 100) << coloured << " of " << sampled << " pixels of the block are coloured";
}

// The font's atlas is built once, at the first frame: a panel or dialog that first shows later
// (the desktop's reward panel, a question, the pause, the overlays) brings no rebuild, which
// would be a frame of about 100 ms.
TEST_F(GameView, LaterPanelsAndDialogsDoNotRebuildTheFont) {
    ASSERT_NO_FATAL_FAILURE(Open(960, 540));
    // in the game's own language, where nearly every text brings characters beyond ASCII
    texts::SetCurrent(texts::Language::Chinese);
    std::shared_ptr<DesktopHost> host = InstallGameDesktopHost(setup->engine(), kStartSceneName);
    Shot("font_start");
    const int builds = ui::GetUiRenderStats().atlasBuilds;
    HostBridge::Call("FlyVideo");
    Shot("font_reward_panel");
    host->SkipVideo();
    MoxMessageBox::Show("清除数据", "确定要清除全部游戏数据吗？\n存档和设置都会被删除，无法恢复。", MoxMsgBoxType::YES_NO);
    Shot("font_dialog");
    MoxMessageBox::Close();
    auto key = [&](const char* name) {
        WindowEvent e;
        e.type = WindowEventType::KeyDown;
        e.key = name;
        Input::QueueEvent(e);
        Frames(1);
        e.type = WindowEventType::KeyUp;
        Input::QueueEvent(e);
    };
    key("escape");
    key("f1");
    key("f3");
    Frames(40);
    Shot("font_pause_help_overlay");
    EXPECT_EQ(ui::GetUiRenderStats().atlasBuilds, builds);
}

}  // namespace
}  // namespace ew::app
