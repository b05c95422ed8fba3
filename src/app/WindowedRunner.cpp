/*
 * Runs the game, or the spectator's world, in a window. After OpenWindow and the building of a
 * scene, the loop repeats one frame: poll the events, offer them to the interface, the spectator
 * and Input in that order, step the engine, save pictures and swap the buffers. The world is drawn
 * through the engine's render hook and the interface through the renderer's overlay pass. After
 * the loop the quit is sent, the interface and audio are shut down, and the dump and statistics
 * are written.
 */
#include "app/WindowedRunner.h"

#include "app/Runner.h"

#include <chrono>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <memory>
#include <vector>

#include "app/GameRun.h"
#include "app/GameSetup.h"
#include "desktop/GameDesktopHost.h"
#include "shell/startup/StartScreens.h"
#include "engine/audio/AudioSystem.h"
#include "app/Options.h"
#include "app/SpectatorCamera.h"
#include "app/StateDump.h"
#include "app/ViewRig.h"
#include "blocks/art/AtlasPainter.h"
#include "app/scene/GameScene.h"
#include "app/scene/WorldScene.h"
#include "engine/core/Log.h"
#include "engine/fs/DataFolder.h"
#include "engine/host/HostBridge.h"
#include "engine/input/Gamepad.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"
#include "engine/render/Visibility.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/UiRenderer.h"
#include "engine/render/Window.h"
#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"

namespace ew::app {
namespace {

bool WriteText(const std::string& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out) return false;
    out << text << '\n';
    return static_cast<bool>(out);
}

// Reads back what the renderer drew last, so it has to be called before the buffers are swapped. A
// failed read and a failed write give the same message.
bool SaveFrame(Renderer& renderer, const std::string& path) {
    Image image;
    if (!renderer.ReadPixels(image) || !WritePng(path, image)) {
        Log::Error("could not write the screenshot to " + path);
        return false;
    }
    Log::Info("screenshot written to " + path);
    return true;
}

// F2: a time-stamped picture in the data folder's "Screenshots".
void SaveScreenshotToDataFolder(Renderer& renderer) {
    // F2 is served outside the loop's try block, so a file system error has to be caught here or
    // it would leave RunWindowed and end the game.
    try {
        std::filesystem::path folder = DataFolder::Path() / "Screenshots";
        std::filesystem::create_directories(folder);
        std::time_t now = std::time(nullptr);
        char name[64];
        std::strftime(name, sizeof name, "emberwild-%Y%m%d-%H%M%S.png", std::localtime(&now));
        SaveFrame(renderer, (folder / name).string());
    } catch (const std::filesystem::filesystem_error& e) {
        Log::Error(std::string("could not write a screenshot: ") + e.what());
    }
}

}  // namespace

int WriteAtlas(const Options& options) {
    if (!WritePng(options.atlasFile, art::PaintAtlas())) {
        std::fprintf(stderr, "emberwild: could not write the atlas to %s\n", options.atlasFile.c_str());
        return 1;
    }
    return 0;
}

// The renderer needs a GL context, so it is tried once the window exists. When the renderer alone
// fails, the result is false although the window is set.
bool OpenWindow(const Options& options, bool vsync, std::unique_ptr<Window>& window, std::unique_ptr<Renderer>& renderer) {
    WindowConfig config;
    config.width = options.width;
    config.height = options.height;
    config.vsync = vsync;
    std::string error;
    window = Window::Create(config, &error);
    if (window) renderer = Renderer::Create(&error);
    if (!window || !renderer) {
        std::fprintf(stderr, "emberwild: %s\n", error.c_str());
        return false;
    }
    return true;
}

int RunWindowed(const Options& options) {
    // Here "scripted" means that --frames was given, not --script. It turns vsync off, fixes the
    // time step and limits the number of frames.
    const bool scripted = options.frames >= 0;
    // Both are declared before the GameSetup and so are destroyed after it, the renderer before
    // the window whose GL context it uses.
    std::unique_ptr<Window> window;
    std::unique_ptr<Renderer> renderer;
    if (!OpenWindow(options, !scripted, window, renderer)) return 2;
    std::string error;
    Log::Info("window: " + window->videoDriver() + ", " + window->glRenderer());
    art::RegisterGameTextures();

    // the player's game (from the start screen when played by hand), or with --spectator a free
    // camera over the world without a player
    GameSetup setup(options, true);
    GamepadPoller gamepads;
    gamepads.Open();
    Engine& engine = setup.engine();
    const bool spectating = options.spectator;
    if (!spectating) InstallGameDesktopHost(engine, kStartSceneName);
    AudioSystem::Open(AudioBackendKind::OpenAL);
    // Just its world member is filled, and only for a spectator; dumpState reads it at the end.
    GameScene spectatorScene;
    SpectatorCamera* spectator = nullptr;
    if (spectating) {
        WorldSceneSettings settings;
        settings.centre = Vector3(options.centre[0], options.centre[1], options.centre[2]);
        settings.centreVelocity = Vector2(options.centreVelocity[0], options.centreVelocity[1]);
        settings.chunkDistanceDivider = options.chunkDistanceDivider;
        settings.worldName = options.worldName;
        settings.saveFiles = true;
        // Built before the view rig, because the rig's camera is hung under the centre made here.
        spectatorScene.world = BuildWorldScene(engine, settings);
        ViewRig rig = CreateViewRig(engine.scene(), spectatorScene.world.centre, FarClipForQuality(options.quality));
        // The same 20 degrees as SpectatorCamera's starting pitch, so the first Update does not
        // make the view jump.
        rig.cameraObject->transform().localRotation = math::Euler(20, 0, 0);
        // Without a centre there is no spectator component, and the event loop below passes over
        // the null pointer.
        if (spectatorScene.world.centre) {
            spectator = spectatorScene.world.centre->AddComponent<SpectatorCamera>();
            spectator->pitchPivot = &rig.cameraObject->transform();
        }
    } else {
        // scripted runs and scripts go straight into the game; a person starts at the start screen
        const bool startScreen = !scripted && options.scriptFile.empty() && !options.play;
        if (!setup.Start(startScreen, &error)) {
            std::fprintf(stderr, "emberwild: %s\n", error.empty() ? "the first scene could not be built" : error.c_str());
            return 2;
        }
    }
    auto dumpState = [&] {
        return spectating ? DumpGameState(engine, spectatorScene.world) : DumpGameSceneState(engine, setup.game());
    };

    // the interface draws after the world, with the renderer's textures
    renderer->SetOverlayPass([&](int w, int h) { ui::DrawAllCanvases(engine.scene(), w, h); });
    ui::SetTextureResolver([&](const std::shared_ptr<Texture2D>& t) { return renderer->NativeTextureId(t); });
    // Asks for the window's size at each call, so a resize takes effect at the next drawing.
    engine.SetRenderHook([&] { renderer->Render(engine.scene(), window->width(), window->height()); });
    FrameStats stats;
    std::vector<WindowEvent> events;
    // Taken after the scene is built, so the loading time does not count into the first frame's
    // dt.
    auto last = std::chrono::steady_clock::now();
    bool quit = false;
    int exitCode = 0;
    for (std::int64_t frame = 0; !quit && !engine.quitRequested(); ++frame) {
        // With --frames 0 this ends the loop before any event is polled or any frame is run.
        if (scripted && frame >= options.frames) break;
        events.clear();
        window->PollEvents(events);
        bool wantShot = false;
        for (const WindowEvent& e : events) {
            switch (e.type) {
                case WindowEventType::Quit: quit = true; break;
                case WindowEventType::FocusGained: engine.SendApplicationFocus(true); break;
                case WindowEventType::FocusLost:
                    engine.SendApplicationFocus(false);
                    window->SetPointerLocked(false);
                    break;
                case WindowEventType::KeyDown:
                    if (e.key == "f2" && !e.repeat) wantShot = true;
                    // Escape goes on after freeing the pointer: as the pointer is now free, the
                    // interface is offered this same key press.
                    if (e.key == "escape" && window->pointerLocked()) window->SetPointerLocked(false);
                    break;
                case WindowEventType::MouseButtonDown:
                    // a click on the world takes the pointer for looking (Escape gives it back); that
                    // click itself does not dig. With touch controls the pointer stays free.
                    if (!options.touch && !window->pointerLocked() &&
                        !(ui::EventSystem::current() && ui::EventSystem::current()->IsPointerOverUI())) {
                        window->SetPointerLocked(true);
                        continue;
                    }
                    break;
                default: break;
            }
            // the interface gets the pointer and keys first; what it uses does not reach the game
            bool usedByInterface = false;
            // This pointer hides the vector of the same name that the loop runs over, up to the
            // end of the block.
            if (ui::EventSystem* events = ui::EventSystem::current()) {
                // Checked at each event, so an event system that appears later gets the callback
                // too, and one already set is kept.
                if (!events->onTextInputWanted) {
                    events->onTextInputWanted = [&](bool on) { on ? window->StartTextInput() : window->StopTextInput(); };
                }
                // While the pointer is locked the interface is offered nothing, and keys go
                // straight to the game.
                if (!window->pointerLocked()) usedByInterface = events->HandleWindowEvent(e);
            }
            // Releases pass even when the interface used them; otherwise a key or button pressed
            // in the game and let go over the interface would stay down in Input.
            if (usedByInterface && e.type != WindowEventType::KeyUp && e.type != WindowEventType::MouseButtonUp) continue;
            // Mouse movement counts for the spectator while the pointer is locked; key and focus
            // events count either way, so held keys are still released.
            if (spectator && (e.type != WindowEventType::MouseMove || window->pointerLocked())) spectator->HandleEvent(e);
            // a free pointer is for the interface: moving it must not turn the view
            if (e.type == WindowEventType::MouseMove && !window->pointerLocked()) continue;
            Input::QueueEvent(e);
        }
        auto now = std::chrono::steady_clock::now();
        // With --frames each step is exactly options.dt, however long the frame really took;
        // otherwise it is the time measured since the previous pass.
        float dt = scripted ? options.dt : std::chrono::duration<float>(now - last).count();
        last = now;
        gamepads.Poll();
        // what counts as visible to the screen's cameras follows the window's shape
        engine.services().Get<ViewSize>() = ViewSize{window->width(), window->height()};
        stats.BeginFrame();
        try {
            engine.Frame(dt);
        } catch (...) {
            // This return skips the end of the function, so the interface and audio are shut down
            // here; no screenshot, dump or statistics are written.
            const int code = EndAfterUncaught(engine, std::current_exception());
            ui::ShutdownUiRenderer();
            AudioSystem::Shutdown();
            return code;
        }
        // The swap comes later, so waiting in it for vsync is not part of the frame time.
        stats.EndFrame();
        // a panel that holds the game's input (the desktop video), and the screens that open over
        // the game (the block menu, the egg and reward screens), are worked with the pointer
        if (window->pointerLocked() && (Input::captured() || (!spectating && ScreenOverGame(engine))))
            window->SetPointerLocked(false);
        // With --frames 3 the frames are 0, 1 and 2, and 2 + 1 >= 3 marks the last. It must be
        // known before the swap, while the picture can still be read.
        bool lastScripted = scripted && frame + 1 >= options.frames;
        if (lastScripted && !options.screenshotFile.empty() && !SaveFrame(*renderer, options.screenshotFile)) exitCode = 1;
        if (wantShot) SaveScreenshotToDataFolder(*renderer);
        window->SwapBuffers();
    }
    // Covers runs without a frame limit, whose last frame is not known in advance, and --frames 0,
    // which has drawn nothing yet.
    if ((!scripted || options.frames == 0) && !options.screenshotFile.empty()) {
        // the back buffer is undefined after a swap: draw the final state once more to save it
        renderer->Render(engine.scene(), window->width(), window->height());
        if (!SaveFrame(*renderer, options.screenshotFile)) exitCode = 1;
    }
    // Sent before the two shutdowns, so the quit's handlers run while the interface and audio are
    // still up.
    engine.SendApplicationQuit();
    ui::ShutdownUiRenderer();
    AudioSystem::Shutdown();
    if (!options.dumpFile.empty() && !WriteText(options.dumpFile, dumpState())) {
        Log::Error("could not write the dump to " + options.dumpFile);
        exitCode = 1;
    }
    if (!options.statsFile.empty() && !WriteText(options.statsFile, stats.ToJson())) {
        Log::Error("could not write the statistics to " + options.statsFile);
        exitCode = 1;
    }
    // Comes last, so a script failure replaces an exit code of 1 and the files above are written
    // all the same.
    if (int scriptFailed = ReportScriptFailure(engine, options.scriptFile)) exitCode = scriptFailed;
    return exitCode;
}

}  // namespace ew::app
