#include "shell/utility/ConsolePanel.h"

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/scene/Engine.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/LogView.h"
#include "shell/utility/GUIConsole.h"

namespace ew {
namespace {

TEST(ConsolePanel, ShowsTheCapturedLogAndTogglesWithF3) {
    Input::Reset();
    Engine engine;
    Input::Attach(engine);
    GameObject* canvas = ui::CreateCanvas(engine.scene(), "Canvas")->gameObject();
    ConsolePanel* console = BuildConsolePanel(engine.scene(), canvas);
    console->console->testBuild = true;  // every line, as in a test build
    Log::SetConsoleMuted(true);
    Log::Warning("a warning for the console");
    Log::SetConsoleMuted(false);
    engine.Frame(0.016f);
    ASSERT_FALSE(console->view->lines.empty());
    EXPECT_NE(console->view->lines.back().text.find("a warning for the console"), std::string::npos);
    EXPECT_FALSE(console->panel->activeSelf());
    WindowEvent f3;
    f3.type = WindowEventType::KeyDown;
    f3.key = "f3";
    Input::QueueEvent(f3);
    engine.Frame(0.016f);
    EXPECT_TRUE(console->panel->activeSelf());
    Input::Reset();
}

}  // namespace
}  // namespace ew
