/*
 * Turns the command line into one run and its exit code. RunMain guards RunMainUnguarded, which
 * parses the arguments, checks the script path, seeds the random generator, opens the Session and
 * then branches to the atlas writer, a headless run, a gallery or the windowed runner. The
 * headless loops step the engine by a fixed options.dt, send the quit, and then write the dump and
 * the statistics. An exception inside a frame goes to EndAfterUncaught, which still tries the quit
 * save. The Session lives in RunMainUnguarded, so it outlasts whichever runner is called.
 */
#include "app/Runner.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "app/GameRun.h"
#include "app/GameSetup.h"
#include "app/Options.h"
#include "app/Session.h"
#include "app/StateDump.h"
#include "app/WindowedRunner.h"
#include "app/scene/Gallery.h"
#include "app/scene/GameScene.h"
#include "app/scene/WorldScene.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/host/HostBridge.h"
#include "engine/input/Input.h"
#include "engine/input/InputScript.h"
#include "rewards/HostVideos.h"
#include "engine/scene/Engine.h"

namespace ew::app {
namespace {

// The script has played every line (or failed); without a script there is nothing to finish.
bool ScriptFinished(Engine& engine) {
    // Looked up afresh at each call, so no pointer to the component is kept from one frame to the
    // next.
    auto* player = engine.scene().FindObjectOfType<ScriptedInputPlayer>(true);
    return !player || player->script.finished();
}

// SDL's offscreen driver draws without a display server, so it needs neither variable. Otherwise
// one of the two being set is enough, even to an empty value, because getenv returns null just for
// an unset one.
bool HasDisplay() {
    const char* driver = std::getenv("SDL_VIDEODRIVER");
    if (driver && std::string(driver) == "offscreen") return true;
    return std::getenv("DISPLAY") || std::getenv("WAYLAND_DISPLAY");
}

// Replaces what the file held and ends the text with a newline. The folder must exist already:
// ofstream does not make it, and the result is then false.
bool WriteTextFile(const std::string& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out) return false;
    out << text << '\n';
    return static_cast<bool>(out);
}

// --spectator without a window: the world alone, no player, its streaming centre moved over the
// ground by --centre-velocity, as the windowed spectator's camera would be.
int RunHeadlessSpectator(const Options& options) {
    Engine engine;
    // A --dt of 0.5 would otherwise be cut down to the cap; std::max leaves a larger cap alone.
    engine.maximumDeltaTime = std::max(engine.maximumDeltaTime, options.dt);
    WorldSceneSettings settings;
    settings.centre = Vector3(options.centre[0], options.centre[1], options.centre[2]);
    settings.centreVelocity = Vector2(options.centreVelocity[0], options.centreVelocity[1]);
    settings.worldName = options.worldName;
    settings.saveFiles = true;
    WorldScene world = BuildWorldScene(engine, settings);
    // A negative count, such as the default -1, becomes 600 frames, which is 10 s of game time at
    // the default dt of 1/60. With --frames 0 no frame runs, but the quit and the dump still
    // happen.
    const std::int64_t frames = options.frames >= 0 ? options.frames : 600;
    FrameStats stats;
    try {
        for (std::int64_t frame = 0; frame < frames && !engine.quitRequested(); ++frame) {
            stats.BeginFrame();
            engine.Frame(options.dt);
            stats.EndFrame();
        }
    } catch (...) {
        // Leaves without a dump or statistics; the quit is sent inside the call.
        return EndAfterUncaught(engine, std::current_exception());
    }
    // Sent before the dump, so the dump shows the state that the quit's handlers leave behind.
    engine.SendApplicationQuit();
    int exitCode = 0;
    if (!options.dumpFile.empty() && !WriteTextFile(options.dumpFile, DumpGameState(engine, world))) {
        Log::Error("could not write the dump to " + options.dumpFile);
        exitCode = 1;
    }
    // Tried even when the dump failed, so one unwritable path does not cost the other file.
    if (!options.statsFile.empty() && !WriteTextFile(options.statsFile, stats.ToJson())) {
        Log::Error("could not write the statistics to " + options.statsFile);
        exitCode = 1;
    }
    return exitCode;
}

// Gives 2 when the scene cannot start, kExitInternalError after an exception in a frame, and 1
// when an output file cannot be written. A script failure replaces that 1, since it is assigned
// last.
int RunHeadless(const Options& options) {
    if (options.spectator) return RunHeadlessSpectator(options);
    if (options.centreVelocity[0] != 0 || options.centreVelocity[1] != 0) {
        std::fprintf(stderr, "emberwild: --centre-velocity moves the streaming centre only with --spectator; "
                             "in the game it follows the player\n");
    }
    // A host that is already something other than the NullHost stays in place. The swap comes
    // before GameSetup is made, so the setup meets the final host.
    if (dynamic_cast<NullHost*>(&HostBridge::Host())) {
        // rewarded videos are watched at once, so scripts can reach every reward
        HostBridge::SetHost(rewards::MakeScriptedHost());
    }
    GameSetup setup(options, false);
    Engine& engine = setup.engine();
    // --dt is the game time of every frame, even above the engine's usual cap of 1/3 s
    engine.maximumDeltaTime = std::max(engine.maximumDeltaTime, options.dt);
    std::string error;
    try {
        if (!setup.Start(false, &error)) {
            std::fprintf(stderr, "emberwild: %s\n", error.empty() ? "the game scene could not be built" : error.c_str());
            return 2;
        }
    } catch (...) {
        return EndAfterUncaught(engine, std::current_exception());
    }
    FrameStats stats;
    // a script runs to its quit (or its end) unless --frames says otherwise; a plain run has 600
    const bool scripted = !options.scriptFile.empty();
    const std::int64_t frames = options.frames >= 0 ? options.frames : scripted ? -1 : 600;
    std::int64_t frame = 0;
    // playing together runs at the speed of the others' clocks, not as fast as it can
    const bool paced = options.host || !options.joinAddress.empty();
    // Each deadline builds on the one before, not on the present time, so after a slow frame the
    // next waits shrink until the run has caught up. At the default dt a step is 16666
    // microseconds.
    auto due = std::chrono::steady_clock::now();
    try {
        for (; (frames < 0 || frame < frames) && !engine.quitRequested(); ++frame) {
            if (paced) {
                due += std::chrono::microseconds(static_cast<std::int64_t>(options.dt * 1e6f));
                std::this_thread::sleep_until(due);
            }
            // The loop condition tests quitRequested first, so a quit asked for in the previous
            // frame ends the run without this message.
            if (scripted && frames < 0 && ScriptFinished(engine)) {
                std::fprintf(stderr, "emberwild: %s: the script ended without 'quit'; the run stops after %lld frames\n",
                             options.scriptFile.c_str(), static_cast<long long>(frame));
                break;
            }
            stats.BeginFrame();
            engine.Frame(options.dt);
            stats.EndFrame();
        }
    } catch (...) {
        return EndAfterUncaught(engine, std::current_exception());
    }
    // Reached through a --frames limit: the loop's other exits come with a requested quit or a
    // finished script.
    if (scripted && !engine.quitRequested() && !ScriptFinished(engine)) {
        std::fprintf(stderr, "emberwild: %s: the run stopped at --frames %lld, before the script's end\n",
                     options.scriptFile.c_str(), static_cast<long long>(frame));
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

// Rethrows the stored exception to learn its type; one not derived from std::exception keeps the
// text "an unknown error". The pointer must not be null, so callers pass std::current_exception()
// from inside a catch block.
int EndAfterUncaught(Engine& engine, std::exception_ptr error) {
    std::string what = "an unknown error";
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        what = e.what();
    } catch (...) {
    }
    std::fprintf(stderr, "emberwild: the game stopped on an error: %s\n", what.c_str());
    Log::Error("the game stopped on an error: " + what);
    // The failed frame may have stopped halfway, so the quit's handlers can throw too. That is
    // caught here, and the exit code is the same either way.
    try {
        engine.SendApplicationQuit();  // the quit save
        std::fprintf(stderr, "emberwild: the world was saved as at any quit\n");
    } catch (const std::exception& e) {
        std::fprintf(stderr, "emberwild: saving at the quit failed too: %s\n", e.what());
    } catch (...) {
        std::fprintf(stderr, "emberwild: saving at the quit failed too\n");
    }
    return kExitInternalError;
}

// Catches what escapes outside the guarded frames, for instance while the spectator's world is
// built. There is no engine at hand here, so no quit save is tried.
int RunMain(int argc, char** argv) {
    try {
        return RunMainUnguarded(argc, argv);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "emberwild: the game stopped on an error: %s\n", e.what());
    } catch (...) {
        std::fprintf(stderr, "emberwild: the game stopped on an unknown error\n");
    }
    return kExitInternalError;
}

// Checks a --script path before anything is made in the data folder: a folder or a missing file
// would otherwise run as an empty script, or fail only after the data folder was created.
std::string ScriptFileProblem(const std::string& path) {
    if (path.empty()) return {};
    std::error_code ec;
    // The error_code overload does not throw, so a path that cannot be looked up ends in a message
    // instead of an exception.
    const std::filesystem::file_status status = std::filesystem::status(path, ec);
    if (!std::filesystem::exists(status)) return "--script " + path + ": no such file";
    if (std::filesystem::is_directory(status)) return "--script " + path + ": is a folder, not a script file";
    // The folder test has to come first, because opening a folder for reading can succeed on
    // Linux. Nothing is read here, so a pipe keeps its content for the script player.
    std::ifstream in(path, std::ios::binary);
    if (!in) return "--script " + path + ": cannot be read";
    return {};
}

// Help and command-line mistakes return before the Session is made, so they leave the data folder
// untouched.
int RunMainUnguarded(int argc, char** argv) {
    // Skips the program name, which needs argc to be at least 1.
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
    if (std::string problem = ScriptFileProblem(options.scriptFile); !problem.empty()) {
        std::fprintf(stderr, "emberwild: %s\n", problem.c_str());
        return 2;
    }
    // Tests whether a seed was given, not its value, so --seed 0 counts. Seeding comes before any
    // scene is built, so random draws made while building follow the seed too.
    if (options.seed) {
        Random::InitState(*options.seed);
    } else {
        Random::SeedFromClock();
    }
    // A pointer, so that construction can sit in its own try block while the session lasts to the
    // end of the function. Its destructor saves the preferences after the runner has returned.
    std::unique_ptr<Session> session;
    try {
        session = std::make_unique<Session>(options);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "emberwild: %s\n", e.what());
        return 1;
    }
    // The order decides between options given together: the atlas wins over --headless, and
    // --headless over --gallery. Both stand before the display check because they open no window.
    if (!options.atlasFile.empty()) return WriteAtlas(options);
    if (options.headless) return RunHeadless(options);
    if (!HasDisplay()) {
        std::fprintf(stderr,
                     "emberwild: no display found (DISPLAY and WAYLAND_DISPLAY are unset).\n"
                     "Run with --headless to play without a window, e.g. emberwild --headless --frames 600\n");
        return 2;
    }
    if (!options.gallery.empty()) return RunGallery(options);
    return RunWindowed(options);
}

}  // namespace ew::app
