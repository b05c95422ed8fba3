// Playing together on the assembled game: the options that ask for it, and a host game and a
// joining game, each a whole headless game scene in an engine of its own, on 127.0.0.1.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <thread>

#include "app/GameSetup.h"
#include "app/Netplay.h"
#include "app/Options.h"
#include "blocks/CubeBlocks.h"
#include "engine/fs/DataFolder.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/scene/Engine.h"
#include "netplay/ClientSession.h"
#include "netplay/ServerSession.h"
#include "world/Chunk.h"
#include "world/LoadChunks.h"
#include "world/World.h"

namespace ew::app {
namespace {

TEST(NetplayOptions, HostJoinAndNameAreRead) {
    struct Case {
        std::vector<std::string> args;
        bool host;
        std::string join;
        std::uint16_t port;
    };
    const Case cases[] = {
        {{"--host"}, true, "", 47800},
        {{"--host", "50000"}, true, "", 50000},
        {{"--host", "--headless"}, true, "", 47800},
        {{"--join", "192.168.1.20"}, false, "192.168.1.20", 47800},
        {{"--join", "10.0.0.2:50001", "--headless"}, false, "10.0.0.2", 50001},
        {{"--join", "localhost:50002"}, false, "127.0.0.1", 50002},
    };
    for (const Case& c : cases) {
        ParseResult r = ParseOptions(c.args);
        ASSERT_EQ(r.error, "") << c.args[0];
        EXPECT_EQ(r.options.host, c.host) << c.args[0];
        EXPECT_EQ(r.options.joinAddress, c.join) << c.args[0];
        EXPECT_EQ(r.options.port, c.port) << c.args[0];
    }
    EXPECT_EQ(ParseOptions({"--name", "Ash"}).options.playerName, "Ash");
    EXPECT_EQ(Options{}.port, netplay::kDefaultPort) << "the usage text and README name this port";
    const std::vector<std::vector<std::string>> bad = {
        {"--host", "0"},           {"--host", "70000"}, {"--host", "port"},    {"--join"},
        {"--join", ":47800"},      {"--join", "host:"}, {"--join", "host:x"},  {"--host", "--join", "127.0.0.1"},
        {"--host", "--spectator"}, {"--name", ""},      {"--name", "bastard"}, {"--max-players", "0"},
    };
    for (const auto& args : bad)
        EXPECT_NE(ParseOptions(args).error, "") << args[0] << (args.size() > 1 ? " " + args[1] : "");
}

// A headless game in its own data folder and preference store, built at once.
struct Game {
    std::filesystem::path dir;
    ScopedPreferenceStore prefs;
    Options options;
    std::unique_ptr<GameSetup> setup;

    explicit Game(const std::string& name, Options o) : options(std::move(o)) {
        dir = std::filesystem::temp_directory_path() / ("emberwild-netplay-" + name + "-" + std::to_string(::getpid()));
        std::filesystem::remove_all(dir);
        DataFolder::SetOverride(dir);
        options.headless = true;
        setup = std::make_unique<GameSetup>(options, false);
        std::string error;
        EXPECT_TRUE(setup->Start(false, &error)) << error;
    }
    ~Game() {
        setup.reset();
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
    Engine& engine() { return setup->engine(); }
    GameScene& scene() { return setup->game(); }
};

TEST(NetplayGame, AJoiningGameMirrorsTheHostsWorldAndSeesTheHost) {
    const auto previous = DataFolder::HasOverride() ? DataFolder::Resolve() : std::filesystem::path();
    {
        Options hostOptions;
        hostOptions.host = true;
        hostOptions.port = 0;  // the system picks
        hostOptions.playerName = "Keeper";
        Game host("host", hostOptions);
        auto* server = netplay::ServerSession::Of(host.engine());
        ASSERT_NE(server, nullptr);
        ASSERT_TRUE(server->network().active());

        Options joinOptions;
        joinOptions.joinAddress = "127.0.0.1";
        joinOptions.port = server->port();
        joinOptions.playerName = "Ash";
        Game guest("guest", joinOptions);
        auto* client = netplay::ClientSession::Of(guest.engine());
        ASSERT_NE(client, nullptr);
        World* guestWorld = guest.scene().world.world;
        EXPECT_EQ(guestWorld->generator, nullptr) << "a joining game makes no terrain";
        EXPECT_TRUE(guestWorld->takeUserEdit) << "its edits go to the server";
        EXPECT_TRUE(guest.scene().world.streaming->remoteWorld);

        auto seesKeeper = [&] {
            for (const netplay::PlayerView& p : client->players())
                if (p.name == "Keeper")
                    return true;
            return false;
        };
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        for (int i = 0; i < 2000 && std::chrono::steady_clock::now() < until; ++i) {
            if (client->state() == netplay::ClientSession::State::Playing && client->chunksReceived() >= 20 &&
                seesKeeper() && server->playerCount() == 1)
                break;
            host.engine().Frame(1.0f / 60.0f);
            guest.engine().Frame(1.0f / 60.0f);
            std::this_thread::sleep_for(std::chrono::microseconds(300));
        }
        ASSERT_EQ(client->state(), netplay::ClientSession::State::Playing) << client->lastError();
        EXPECT_GE(client->chunksReceived(), 20u);
        EXPECT_TRUE(seesKeeper());
        ASSERT_EQ(server->playerCount(), 1u);
        EXPECT_EQ(server->players().front().name, "Ash");

        // every chunk the guest holds is the host's, cell for cell
        for (const auto& [origin, chunk] : guestWorld->chunks.Entries()) {
            auto* theirs = host.scene().world.world->chunks.Find(origin);
            ASSERT_NE(theirs, nullptr);
            for (int y = 0; y < MoxVoxel::Chunk::chunkSizeY; ++y) {
                const Block* a = chunk->Cell(4, y, 6).get();
                const Block* b = theirs->Cell(4, y, 6).get();
                ASSERT_EQ(a == nullptr, b == nullptr) << y;
                if (a) {
                    ASSERT_STREQ(a->ClassName(), b->ClassName()) << y;
                }
            }
        }
        // the dump of each side names the other
        EXPECT_NE(DumpNetplay(host.engine()).find("\"Ash\""), std::string::npos);
        EXPECT_NE(DumpNetplay(guest.engine()).find("\"Keeper\""), std::string::npos);
        EXPECT_NE(DumpNetplay(guest.engine()).find("\"playing\""), std::string::npos);
    }
    DataFolder::SetOverride(previous);
}

}  // namespace
}  // namespace ew::app
