// A headless game for the tests of the assembled scenes: its own data folder and preference
// store, the game scene built at once (no start screen), frames of 1/60 s. The data folder in
// force before is given back afterwards, and the input and the host bridge are reset.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "app/GameSetup.h"
#include "app/Options.h"
#include "engine/core/Log.h"
#include "engine/fs/DataFolder.h"
#include "engine/host/HostBridge.h"
#include "engine/input/Input.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/scene/Engine.h"
#include "support/TempDir.h"

namespace ew::test {

struct HeadlessGame {
    std::filesystem::path previousFolder = DataFolder::HasOverride() ? DataFolder::Resolve() : std::filesystem::path();
    TempDir dir;
    ScopedPreferenceStore prefs;
    app::Options options;
    std::unique_ptr<app::GameSetup> setup;
    bool muted = false;

    // `waitForLand`: frames until the loading overlay over the game has gone; `mute`: no log lines
    // on the console while the game lives.
    explicit HeadlessGame(const std::string& prefix, bool waitForLand = false, bool mute = false)
        : dir(prefix), muted(mute) {
        DataFolder::SetOverride(dir.path());
        if (muted) Log::SetConsoleMuted(true);
        options.headless = true;
        setup = std::make_unique<app::GameSetup>(options, false);
        std::string error;
        EXPECT_TRUE(setup->Start(false, &error)) << error;
        for (int i = 0; waitForLand && i < 600 && engine().scene().Find("Loading Panel"); ++i) Frames(1);
    }
    ~HeadlessGame() {
        setup.reset();
        Input::Reset();
        HostBridge::ClearForTests();
        if (muted) Log::SetConsoleMuted(false);
        DataFolder::SetOverride(previousFolder);
    }
    HeadlessGame(const HeadlessGame&) = delete;
    HeadlessGame& operator=(const HeadlessGame&) = delete;

    Engine& engine() { return setup->engine(); }
    app::GameScene& scene() { return setup->game(); }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine().Frame(1.0f / 60.0f);
    }
};

}  // namespace ew::test
