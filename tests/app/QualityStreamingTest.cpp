// How far the assembled game streams its world follows the graphics level of the settings: a
// level picked on the settings screen or by the first-start memory rule applies at once, and a
// level stored by an earlier run applies from the start of the next without any option.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/GameSetup.h"
#include "app/Options.h"
#include "app/Session.h"
#include "engine/fs/DataFolder.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/scene/Engine.h"
#include "engine/ui/Toggle.h"
#include "persistence/prefs/Serialization.h"
#include "shell/settings/SettingsController.h"
#include "world/LoadChunks.h"
#include "world/World.h"

namespace ew::app {
namespace {

constexpr float kStep = 1.0f / 60.0f;
constexpr int kSettle = 150;  // frames after which streaming has built everything in its reach

// The chunks a settled stream holds around the player's start at each level. Low and medium
// reach equally far along the axes, so the number is what tells them apart.
constexpr std::size_t kLowChunks = 89, kMediumChunks = 105, kHighChunks = 209;

std::size_t Chunks(const GameScene& game) {
    return game.world.world->chunks.size();
}

Options Parsed(std::vector<std::string> args) {
    args.insert(args.begin(), "--headless");
    ParseResult parsed = ParseOptions(args);
    EXPECT_TRUE(parsed.error.empty()) << parsed.error;
    return parsed.options;
}

// A headless game built at once, on a device with the given memory.
struct Game {
    std::unique_ptr<GameSetup> setup;
    Game(const Options& options, int memoryMB) : setup(std::make_unique<GameSetup>(options, false)) {
        engine().systemMemorySizeMB = memoryMB;
        std::string error;
        EXPECT_TRUE(setup->Start(false, &error)) << error;
    }
    Engine& engine() { return setup->engine(); }
    GameScene& scene() { return setup->game(); }
    void Frames(int n) {
        for (int i = 0; i < n; ++i)
            engine().Frame(kStep);
    }
    float Divider() { return scene().world.streaming->chunkDistanceDivider(); }
};

// A data folder of its own, restored and removed at the end.
struct DataDir {
    std::filesystem::path previous = DataFolder::HasOverride() ? DataFolder::Resolve() : std::filesystem::path();
    std::filesystem::path dir;
    explicit DataDir(const std::string& name)
        : dir(std::filesystem::temp_directory_path() /
              ("emberwild-quality-" + name + "-" + std::to_string(::getpid()))) {
        std::filesystem::remove_all(dir);
        DataFolder::SetOverride(dir);
    }
    ~DataDir() {
        DataFolder::SetOverride(previous);
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
};

TEST(QualityStreaming, TheLevelInForceSetsHowFarTheWorldStreamsFromTheFrameItIsChosen) {
    struct Case {
        const char* how;
        std::vector<std::string> args;
        int memoryMB;
        int toggled;  // the level toggle switched on in the settings a few frames in; -1 none
        float divider;
        std::size_t chunks;
    };
    const Case cases[] = {
        {"first start on a 1 GB device", {}, 1024, -1, 3, kLowChunks},
        {"first start on a 2.5 GB device", {}, 2560, -1, 2, kMediumChunks},
        {"Low chosen in a high game", {"--quality", "high"}, 8192, 0, 3, kLowChunks},
        {"Medium chosen in a high game", {"--quality", "high"}, 8192, 1, 2, kMediumChunks},
        {"High chosen in a low game", {"--quality", "low"}, 8192, 2, 1, kHighChunks},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        ScopedPreferenceStore prefs;
        DataDir folder("level");
        const Options options = Parsed(c.args);
        Game game(options, c.memoryMB);
        game.Frames(3);  // the settings have started; the search has not left the nearest rings
        if (c.toggled >= 0) {
            auto* settings = game.engine().scene().FindObjectOfType<shell::SettingsController>(true);
            ASSERT_NE(settings, nullptr);
            const Handle<ui::Toggle>* levels[] = {&settings->lowQuality, &settings->mediumQuality,
                                                  &settings->highQuality};
            ASSERT_NE(levels[c.toggled]->Get(), nullptr);
            levels[c.toggled]->Get()->SetIsOn(true);  // as a click on it does
        }
        EXPECT_EQ(game.Divider(), c.divider) << "the streaming sees the level at once";
        game.Frames(kSettle);
        EXPECT_EQ(Chunks(game.scene()), c.chunks);
    }
}

TEST(QualityStreaming, ALowLevelStoredByAnEarlierRunStreamsAsLowWithoutTheOption) {
    ScopedPreferenceStore outer;
    DataDir folder("stored");
    const std::string dataDir = folder.dir.string();
    {
        const Options options = Parsed({"--quality", "low", "--data-dir", dataDir});
        Session session(options);  // the preference file in the data folder, as a real run has
        Game game(options, 8192);
        game.Frames(kSettle);
        ASSERT_EQ(Chunks(game.scene()), kLowChunks);
        game.engine().SendApplicationQuit();
    }
    const Options options = Parsed({"--data-dir", dataDir});
    Session session(options);
    Game game(options, 8192);
    game.Frames(1);
    EXPECT_EQ(game.Divider(), 3);
    game.Frames(kSettle);
    EXPECT_EQ(Chunks(game.scene()), kLowChunks);
    EXPECT_EQ(Serialization::GetQuality(), 0);
}

}  // namespace
}  // namespace ew::app
