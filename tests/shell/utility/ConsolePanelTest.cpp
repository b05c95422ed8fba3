/*
 * Follows a log message into the console panel's view and a key press through to the panel
 * opening. Messages are expected in the view after a frame, even while the panel is hidden; a
 * queued key event takes effect in the next frame. Input is static state shared between tests, so
 * each one resets it at both ends and attaches it to its own engine.
 */
#include "shell/utility/ConsolePanel.h"

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/scene/Engine.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/LogView.h"
#include "shell/utility/GUIConsole.h"

namespace ew {
namespace {

TEST(ConsolePanel, ShowsTheCapturedLogAndTogglesWithItsKey) {
    Input::Reset();
    Engine engine;
    Input::Attach(engine);
    GameObject* canvas = ui::CreateCanvas(engine.scene(), "Canvas")->gameObject();
    ConsolePanel* console = BuildConsolePanel(engine.scene(), canvas);
    console->console->testBuild = true;  // every line, as in a test build
    // Muting surrounds only the logging; the view must receive the line all the same.
    Log::SetConsoleMuted(true);
    Log::Warning("a warning for the console");
    Log::SetConsoleMuted(false);
    engine.Frame(0.016f);
    ASSERT_FALSE(console->view->lines.empty());
    EXPECT_NE(console->view->lines.back().text.find("a warning for the console"), std::string::npos);
    // Still hidden here, so the line above was collected without the panel ever being open.
    EXPECT_FALSE(console->panel->activeSelf());
    WindowEvent key;
    key.type = WindowEventType::KeyDown;
    key.key = kConsoleKey;
    Input::QueueEvent(key);
    engine.Frame(0.016f);
    EXPECT_TRUE(console->panel->activeSelf());
    Input::Reset();
}

TEST(ConsolePanel, ShowsLinesLoggedBeforeItsKeyFirstOpensIt) {
    // as in the game: the panel is built in a scene load (into an inactive staging object) and
    // stays hidden, so nothing on it wakes until its key shows it
    Input::Reset();
    Engine engine;
    Input::Attach(engine);
    engine.scenes().Register("Console Scene", {[](Scene& s, GameObject*) {
                                 GameObject* canvas = ui::CreateCanvas(s, "Canvas")->gameObject();
                                 BuildConsolePanel(s, canvas)->console->testBuild = true;
                             }});
    ASSERT_TRUE(engine.scenes().LoadScene("Console Scene"));
    // The build step hands no pointer out, so the panel is looked up once the scene is loaded.
    auto* console = engine.scene().FindObjectOfType<ConsolePanel>();
    ASSERT_NE(console, nullptr);
    ASSERT_FALSE(console->panel->activeSelf());
    Log::SetConsoleMuted(true);
    Log::Warning("logged long before the console is opened");
    engine.Frame(0.016f);
    engine.Frame(0.016f);
    Log::SetConsoleMuted(false);
    WindowEvent key;
    key.type = WindowEventType::KeyDown;
    key.key = kConsoleKey;
    Input::QueueEvent(key);
    engine.Frame(0.016f);
    ASSERT_TRUE(console->panel->activeSelf());
    // Counting catches both faults: 0 if the early line was lost, 2 if opening the panel added it
    // again.
    int shown = 0;
    for (const auto& line : console->view->lines) {
        if (line.text.find("logged long before the console is opened") != std::string::npos) ++shown;
    }
    EXPECT_EQ(shown, 1) << "the line is in the opened console, once";
    Input::Reset();
}

}  // namespace
}  // namespace ew
