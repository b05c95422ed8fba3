// The whole game in an offscreen window (SDL's offscreen driver, Mesa's software renderer) for
// the tests that look at what a player sees: its own data folder, the game scene built at once
// and played headless, the interface drawn over the world, frames of 1/60 s, pictures saved as
// PNG. The order of the teardown matters: the renderer goes before the game, the interface's
// renderer and the window after it.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <string>

#include "app/GameSetup.h"
#include "app/Options.h"
#include "blocks/art/AtlasPainter.h"
#include "engine/core/Log.h"
#include "engine/fs/DataFolder.h"
#include "engine/host/HostBridge.h"
#include "engine/input/Input.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/render/Image.h"
#include "engine/render/Renderer.h"
#include "engine/render/Window.h"
#include "engine/scene/Engine.h"
#include "engine/ui/UiRenderer.h"
#include "support/TempDir.h"

namespace ew::test {

class GameWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        DataFolder::SetOverride(dir.path());
        Log::SetConsoleMuted(true);
    }
    void TearDown() override {
        if (renderer) renderer->SetOverlayPass(nullptr);
        renderer.reset();
        setup.reset();
        ui::ShutdownUiRenderer();
        window.reset();
        Input::Reset();
        HostBridge::ClearForTests();
        Log::SetConsoleMuted(false);
        DataFolder::SetOverride({});
    }
    // The window, the renderer and the game scene, once the loading overlay has gone. Call it with
    // ASSERT_NO_FATAL_FAILURE.
    void OpenGame(int width, int height) {
        w = width;
        h = height;
        WindowConfig config;
        config.width = w;
        config.height = h;
        config.vsync = false;
        std::string error;
        window = Window::Create(config, &error);
        ASSERT_TRUE(window) << "no OpenGL window under SDL's offscreen driver: " << error;
        renderer = Renderer::Create(&error);
        ASSERT_TRUE(renderer) << error;
        art::RegisterGameTextures();
        options.headless = true;
        setup = std::make_unique<app::GameSetup>(options, false);
        ASSERT_TRUE(setup->Start(false, &error)) << error;
        renderer->SetOverlayPass([this](int pw, int ph) { ui::DrawAllCanvases(setup->engine().scene(), pw, ph); });
        for (int i = 0; i < 600 && setup->engine().scene().Find("Loading Panel"); ++i) Frames(1);
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) setup->engine().Frame(1.0f / 60);
    }
    // One more frame, drawn, read back and saved as `name`.png in `folder`.
    Image Shot(const std::filesystem::path& folder, const std::string& name) {
        Frames(1);
        renderer->Render(setup->engine().scene(), w, h);
        Image img;
        EXPECT_TRUE(renderer->ReadPixels(img));
        std::filesystem::create_directories(folder);
        EXPECT_TRUE(WritePng((folder / (name + ".png")).string(), img));
        return img;
    }
    // The folder named by the environment variable `variable`, else `fallback`.
    static std::filesystem::path ShotFolder(const char* variable, const char* fallback) {
        const char* chosen = std::getenv(variable);
        return chosen ? chosen : fallback;
    }

    TempDir dir{"emberwild-game-window"};
    ScopedPreferenceStore prefs;
    app::Options options;
    std::unique_ptr<Window> window;
    std::unique_ptr<Renderer> renderer;
    std::unique_ptr<app::GameSetup> setup;
    int w = 0;
    int h = 0;
};

}  // namespace ew::test
