// The F3 overlay: frame figures over real time (a paused game still shows how it draws), the
// game's own lines under them, and F3 working while a panel holds the game's input.
#include "shell/utility/DebugOverlay.h"

#include <gtest/gtest.h>

#include "engine/input/Input.h"
#include "engine/scene/Engine.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"

namespace ew {
namespace {

TEST(DebugOverlay, F3ShowsFrameFiguresOverRealTimeAndTheGamesLines) {
    Input::Reset();
    Engine engine;
    Input::Attach(engine);
    GameObject* canvas = ui::CreateCanvas(engine.scene(), "Canvas")->gameObject();
    DebugOverlay* overlay = BuildDebugOverlay(engine.scene(), canvas);
    overlay->details = [] { return std::vector<std::string>{"where the player is", "what it looks at"}; };
    engine.Frame(0.02f);
    ASSERT_FALSE(overlay->panel->activeSelf());

    const int capture = Input::BeginCapture();
    engine.timeScale = 0;  // paused
    WindowEvent f3;
    f3.type = WindowEventType::KeyDown;
    f3.key = "f3";
    Input::QueueEvent(f3);
    // 24 frames of 20 ms and one of 100 ms: 25 frames in 0.58 s
    for (int i = 0; i < 24; ++i) engine.Frame(0.02f);
    engine.Frame(0.1f);
    ASSERT_TRUE(overlay->panel->activeSelf()) << "F3 works under the capture";
    EXPECT_NEAR(overlay->framesPerSecond(), 25 / 0.58f, 0.5f);
    EXPECT_NEAR(overlay->averageMilliseconds(), 580.0f / 25, 0.5f);
    EXPECT_NEAR(overlay->longestMilliseconds(), 100, 0.5f);
    const std::vector<std::string> lines = overlay->Lines();
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_NE(lines[0].find("43"), std::string::npos) << lines[0];
    EXPECT_EQ(lines[2], "what it looks at");
    engine.Frame(0.02f);
    EXPECT_NE(overlay->text->text.find("where the player is"), std::string::npos) << overlay->text->text;
    Input::EndCapture(capture);
    Input::Reset();
}

}  // namespace
}  // namespace ew
