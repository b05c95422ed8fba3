#include "app/Runner.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "app/GameRun.h"
#include "app/GameSetup.h"
#include "app/Options.h"
#include "app/Session.h"
#include "app/StateDump.h"
#include "app/WindowedRunner.h"
#include "app/scene/GameScene.h"
#include "app/scene/WorldScene.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/host/HostBridge.h"
#include "engine/input/Input.h"
#include "rewards/HostVideos.h"
#include "engine/scene/Engine.h"

namespace ew::app {
namespace {

bool HasDisplay() {
    const char* driver = std::getenv("SDL_VIDEODRIVER");
    if (driver && std::string(driver) == "offscreen") return true;
    return std::getenv("DISPLAY") || std::getenv("WAYLAND_DISPLAY");
}

bool WriteTextFile(const std::string& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out) return false;
    out << text << '\n';
    return static_cast<bool>(out);
}

int RunHeadless(const Options& options) {
    if (dynamic_cast<NullHost*>(&HostBridge::Host())) {
        // rewarded videos are watched at once, so scripts can reach every reward
        HostBridge::SetHost(rewards::MakeScriptedHost());
    }
    GameSetup setup(options, false);
    Engine& engine = setup.engine();
    std::string error;
    if (!setup.Start(false, &error)) {
        std::fprintf(stderr, "emberwild: %s\n", error.empty() ? "the game scene could not be built" : error.c_str());
        return 2;
    }
    FrameStats stats;
    std::int64_t frames = options.frames < 0 ? 600 : options.frames;
    for (std::int64_t i = 0; i < frames && !engine.quitRequested(); ++i) {
        stats.BeginFrame();
        engine.Frame(options.dt);
        stats.EndFrame();
    }
    engine.SendApplicationQuit();
    int exitCode = 0;
    if (!options.dumpFile.empty() && !WriteTextFile(options.dumpFile, DumpGameSceneState(engine, setup.game()))) {
        Log::Error("could not write the dump to " + options.dumpFile);
        exitCode = 1;
    }
    if (!options.statsFile.empty() && !WriteTextFile(options.statsFile, stats.ToJson())) {
        Log::Error("could not write the statistics to " + options.statsFile);
        exitCode = 1;
    }
    // a script step that could not happen fails the run like a bad line; the dump above is kept
    // to show where it stopped
    if (int scriptFailed = ReportScriptFailure(engine, options.scriptFile)) exitCode = scriptFailed;
    return exitCode;
}

}  // namespace

int RunMain(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    ParseResult parsed = ParseOptions(args);
    if (!parsed.error.empty()) {
        std::fprintf(stderr, "emberwild: %s\n%s", parsed.error.c_str(), UsageText().c_str());
        return 2;
    }
    const Options& options = parsed.options;
    if (options.help) {
        std::fputs(UsageText().c_str(), stdout);
        return 0;
    }
    if (options.seed) {
        Random::InitState(*options.seed);
    } else {
        Random::SeedFromClock();
    }
    std::unique_ptr<Session> session;
    try {
        session = std::make_unique<Session>(options);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "emberwild: %s\n", e.what());
        return 1;
    }
    if (!options.atlasFile.empty()) return WriteAtlas(options);
    if (options.headless) return RunHeadless(options);
    if (!HasDisplay()) {
        std::fprintf(stderr,
                     "emberwild: no display found (DISPLAY and WAYLAND_DISPLAY are unset).\n"
                     "Run with --headless to play without a window, e.g. emberwild --headless --frames 600\n");
        return 2;
    }
    return RunWindowed(options);
}

}  // namespace ew::app
