// The console's log capture: what it keeps, in which builds, and its scroll and colours.
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/scene/Scene.h"
#include "shell/utility/GUIConsole.h"

namespace {

// Follows a GUIConsole through its life, from construction through Setup to Teardown or the
// destruction of its object, and checks which log lines it holds at each stage. The fixture mutes
// the log's console output for the length of each test, so lines sent on purpose do not clutter
// the run. The tests send lines through the global log and read them back from the console's own
// list, with testBuild deciding whether ordinary lines are kept. The colour test calls only a
// static function and logs nothing, so it needs no fixture.
class GUIConsoleTest : public ::testing::Test {
protected:
    GUIConsoleTest() { ew::Log::SetConsoleMuted(true); }
    ~GUIConsoleTest() override { ew::Log::SetConsoleMuted(false); }
};

TEST_F(GUIConsoleTest, TestBuildsKeepEveryLineAndFollowTheNewest) {
    GUIConsole console;
    console.testBuild = true;
    ew::Log::Info("hello");  // a new console listens before any Setup or Awake
    console.Setup();
    console.Setup();  // once only: no line twice
    ew::Log::Warning("careful");
    ew::Log::Error("broken");
    // An ASSERT, because the indexed reads below would run past the end of a shorter list.
    ASSERT_EQ(console.log.size(), 3u);
    EXPECT_EQ(console.log[0].message, "hello");
    EXPECT_EQ(console.log[0].type, LogType::Log);
    EXPECT_EQ(console.log[1].type, LogType::Warning);
    EXPECT_EQ(console.log[2].type, LogType::Error);
    EXPECT_EQ(console.scroll.y, 99999.0f);

    console.Teardown();
    ew::Log::Info("after");
    // Teardown ends the listening but leaves the three lines already kept.
    EXPECT_EQ(console.log.size(), 3u);
}

TEST_F(GUIConsoleTest, OtherBuildsKeepOnlyExceptions) {
    GUIConsole console;
    console.testBuild = false;
    console.Setup();
    ew::Log::Error("not kept");
    // The exception is handed to the console directly and not through the log. It is the one entry
    // kept, since the Error line before it is dropped when testBuild is false.
    console.ReportException("std::bad_alloc");
    ASSERT_EQ(console.log.size(), 1u);
    EXPECT_EQ(console.log[0].type, LogType::Exception);
}

TEST_F(GUIConsoleTest, OnASceneObjectItSubscribesAndStopsWhenDestroyed) {
    ew::Scene scene;
    ew::GameObject* go = scene.CreateObject("Console");
    auto* console = go->AddComponent<GUIConsole>();
    EXPECT_TRUE(console->subscribed());
    scene.DestroyImmediate(go);
    ew::Log::Info("nobody listens");  // must not reach the destroyed console
}

TEST_F(GUIConsoleTest, OnAHiddenObjectItListensBeforeItWakes) {
    // the console panel is built hidden: its console must not wait for the first showing
    ew::Scene scene;
    ew::GameObject* go = scene.CreateObject("Console");
    go->SetActive(false);
    auto* console = go->AddComponent<GUIConsole>();
    // Set before the first line is sent, since the flag decides whether that line is kept.
    console->testBuild = true;
    ew::Log::Warning("while hidden");
    go->SetActive(true);
    ew::Log::Info("when shown");
    ASSERT_EQ(console->log.size(), 2u);
    EXPECT_EQ(console->log[0].message, "while hidden");
    EXPECT_EQ(console->log[1].message, "when shown");
    scene.DestroyImmediate(go);
    ew::Log::Info("nobody listens");
}

TEST(GUIConsoleColours, ErrorsRedWarningsYellowOthersWhite) {
    EXPECT_EQ(GUIConsole::ColorFor(LogType::Error), ew::Vector4(1, 0, 0, 1));
    EXPECT_EQ(GUIConsole::ColorFor(LogType::Exception), ew::Vector4(1, 0, 0, 1));
    EXPECT_EQ(GUIConsole::ColorFor(LogType::Warning), ew::Vector4(1, 1, 0, 1));
    EXPECT_EQ(GUIConsole::ColorFor(LogType::Assert), ew::Vector4(1, 1, 1, 1));
    EXPECT_EQ(GUIConsole::ColorFor(LogType::Log), ew::Vector4(1, 1, 1, 1));
    // The number is pinned too, so putting a new type in front of Exception fails here.
    EXPECT_EQ(static_cast<int>(LogType::Exception), 4);
    EXPECT_STREQ(EnumName(LogType::Assert), "Assert");
}

}  // namespace
