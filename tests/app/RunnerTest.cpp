// The runner's guards: a --script that cannot be played is refused before the data folder is
// made, an error that escapes the game still gets the quit save, and the frame statistics keep
// the same few kilobytes however long the run.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <stdexcept>

#include "app/Runner.h"
#include "app/StateDump.h"
#include "engine/core/Log.h"
#include "engine/scene/Component.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Scene.h"

namespace ew::app {
namespace {

namespace fs = std::filesystem;

class TempFolder {
public:
    TempFolder() : path_(fs::temp_directory_path() / ("emberwild-runner-" + std::to_string(::getpid()))) {
        fs::remove_all(path_);
        fs::create_directories(path_);
    }
    ~TempFolder() {
        std::error_code ec;
        fs::remove_all(path_, ec);
    }
    const fs::path& path() const { return path_; }

private:
    fs::path path_;
};

int RunGame(std::vector<std::string> args) {
    args.insert(args.begin(), "emberwild");
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    return RunMain(static_cast<int>(argv.size()), argv.data());
}

TEST(Runner, AScriptThatCannotBePlayedIsRefusedBeforeTheDataFolderIsMade) {
    TempFolder tmp;
    fs::create_directories(tmp.path() / "a folder");
    std::ofstream(tmp.path() / "script.txt") << "0 quit\n";
    struct Case {
        std::string script;
        const char* why;  // empty: playable
    };
    const Case cases[] = {
        {(tmp.path() / "missing.txt").string(), "no such file"},
        {(tmp.path() / "a folder").string(), "is a folder"},
        {(tmp.path() / "script.txt").string(), ""},
    };
    for (const Case& c : cases) {
        const std::string problem = ScriptFileProblem(c.script);
        if (*c.why) {
            EXPECT_NE(problem.find(c.why), std::string::npos) << c.script << ": " << problem;
            const fs::path data = tmp.path() / "data";
            EXPECT_EQ(RunGame({"--headless", "--data-dir", data.string(), "--script", c.script}), 2) << c.script;
            EXPECT_FALSE(fs::exists(data)) << c.script << ": the data folder was made for a run that never started";
        } else {
            EXPECT_EQ(problem, "") << c.script;
        }
    }
}

// Records the game's quit, as the game manager saves at it.
class QuitWatcher : public Component {
public:
    int* quits = nullptr;
    void OnApplicationQuit() override { ++*quits; }
};

class Thrower : public Component {
public:
    void Update() override { throw std::out_of_range("stof"); }
};

TEST(Runner, AnErrorThatEscapesAFrameStillGetsTheQuitSave) {
    Engine engine;
    int quits = 0;
    engine.scene().CreateObject("watcher")->AddComponent<QuitWatcher>()->quits = &quits;
    engine.Frame(0.02f);
    engine.scene().CreateObject("thrower")->AddComponent<Thrower>();
    int code = 0;
    LogCapture log;
    Log::SetConsoleMuted(true);
    try {
        engine.Frame(0.02f);
        ADD_FAILURE() << "the frame did not throw";
    } catch (...) {
        code = EndAfterUncaught(engine, std::current_exception());
    }
    Log::SetConsoleMuted(false);
    EXPECT_EQ(code, kExitInternalError);
    EXPECT_EQ(quits, 1);
    EXPECT_TRUE(log.Contains("the game stopped on an error: stof"));
}

TEST(FrameStats, PercentilesComeFromAFixedHistogramWithinTwoPercent) {
    FrameStats stats;
    // 1000 frames: 900 of 16 ms, 90 of 33 ms, 10 of 120 ms
    for (int i = 0; i < 1000; ++i) stats.Add(i < 900 ? 16.0 : i < 990 ? 33.0 : 120.0);
    EXPECT_EQ(stats.frames(), 1000u);
    EXPECT_DOUBLE_EQ(stats.totalMs(), 900 * 16.0 + 90 * 33.0 + 10 * 120.0);
    EXPECT_DOUBLE_EQ(stats.maxMs(), 120.0);
    EXPECT_NEAR(stats.Percentile(0.5), 16.0, 16.0 * 0.025);
    EXPECT_NEAR(stats.Percentile(0.99), 33.0, 33.0 * 0.025);    // rank 989 of 0..999, the last 33 ms frame
    EXPECT_NEAR(stats.Percentile(0.995), 120.0, 120.0 * 0.025);
    EXPECT_EQ(FrameStats().Percentile(0.5), 0.0);

    // a very long run costs no more memory: the statistics hold no list of frames
    const std::string json = stats.ToJson();
    for (const char* key : {"\"frames\"", "\"totalMs\"", "\"p50Ms\"", "\"p99Ms\"", "\"maxMs\""})
        EXPECT_NE(json.find(key), std::string::npos) << json;
    static_assert(sizeof(FrameStats) < 4096);
}

}  // namespace
}  // namespace ew::app
