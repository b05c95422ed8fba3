// Playing together on the assembled game: the options that ask for it, and a host game and a
// joining game, each a whole headless game scene in an engine of its own, on 127.0.0.1.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <thread>

#include "app/GameSetup.h"
#include "app/Netplay.h"
#include "app/Options.h"
#include "blocks/CubeBlocks.h"
#include "creatures/CreatureManager.h"
#include "creatures/MoxAIController.h"
#include "engine/anim/Animator.h"
#include "engine/scene/Collider.h"
#include "netplay/CreatureShare.h"
#include "persistence/SaveFiles.h"
#include "shell/GameManager.h"
#include "shell/startup/NetplayPanel.h"
#include "shell/startup/StartupScenes.h"
#include "engine/ui/InputField.h"
#include "engine/fs/DataFolder.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/scene/Engine.h"
#include "inventory/InventoryController.h"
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

    // `before` runs in the game's fresh data folder before the game is set up
    explicit Game(const std::string& name, Options o, const std::function<void()>& before = {})
        : options(std::move(o)) {
        dir = std::filesystem::temp_directory_path() / ("emberwild-netplay-" + name + "-" + std::to_string(::getpid()));
        std::filesystem::remove_all(dir);
        DataFolder::SetOverride(dir);
        if (before)
            before();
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

// A game that plays and serves on a port the system picks, as "Keeper".
Options HostOptions() {
    Options o;
    o.host = true;
    o.port = 0;
    o.playerName = "Keeper";
    return o;
}

// A game that joins 127.0.0.1:`port` as "Ash".
Options JoinOptions(std::uint16_t port) {
    Options o;
    o.joinAddress = "127.0.0.1";
    o.port = port;
    o.playerName = "Ash";
    return o;
}

// Steps every engine a frame of 1/60 s (with a short pause for the network) until `done`,
// running `beforeFrame` first each time; bounded in frames and in wall time.
bool PumpUntil(const std::vector<Engine*>& engines, const std::function<bool()>& done,
               const std::function<void()>& beforeFrame = {}, int maxFrames = 1500,
               std::chrono::seconds wall = std::chrono::seconds(20)) {
    const auto until = std::chrono::steady_clock::now() + wall;
    for (int i = 0; i < maxFrames && !done() && std::chrono::steady_clock::now() < until; ++i) {
        if (beforeFrame)
            beforeFrame();
        for (Engine* e : engines)
            e->Frame(1.0f / 60.0f);
        std::this_thread::sleep_for(std::chrono::microseconds(300));
    }
    return done();
}

TEST(NetplayGame, AJoiningGameMirrorsTheHostsWorldAndSeesTheHost) {
    const auto previous = DataFolder::HasOverride() ? DataFolder::Resolve() : std::filesystem::path();
    {
        Game host("host", HostOptions());
        auto* server = netplay::ServerSession::Of(host.engine());
        ASSERT_NE(server, nullptr);
        ASSERT_TRUE(server->network().active());

        Game guest("guest", JoinOptions(server->port()));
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
        PumpUntil({&host.engine(), &guest.engine()},
                  [&] {
                      return client->state() == netplay::ClientSession::State::Playing &&
                             client->chunksReceived() >= 20 && seesKeeper() && server->playerCount() == 1;
                  },
                  {}, 2000, std::chrono::seconds(30));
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

// Whether a file of that name is anywhere under `dir`.
bool HasFileNamed(const std::filesystem::path& dir, std::string_view name) {
    std::error_code ec;
    for (auto it = std::filesystem::recursive_directory_iterator(dir, ec);
         !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec))
        if (it->path().filename() == name)
            return true;
    return false;
}

// The host's creature manager simulates the dragons; the guest shows a display copy of each one
// near its player, where the host has it, and keeps no creatures of its own: the creature file
// its folder held before it joined is neither loaded nor written again, and the first dragons of
// a new installation are not spawned.
TEST(NetplayGame, TheHostsDragonsAreSeenByTheGuestAndTheGuestKeepsNoneOfItsOwn) {
    const auto previous = DataFolder::HasOverride() ? DataFolder::Resolve() : std::filesystem::path();
    {
        Game host("dragons-host", HostOptions());
        auto* server = netplay::ServerSession::Of(host.engine());
        ASSERT_NE(server, nullptr);

        Game guest("dragons-guest", JoinOptions(server->port()), [] {
            std::vector<std::shared_ptr<Creature>> stored{std::make_shared<Creature>(Creature::CreatureType::RedDragon),
                                                          std::make_shared<Creature>(Creature::CreatureType::BlueDragon)};
            stored[0]->worldPos = WorldPos(1, 20, 1);
            stored[1]->worldPos = WorldPos(3, 20, 1);
            Serialization::SaveCreatures(stored, "world2");
        });
        ASSERT_TRUE(HasFileNamed(guest.dir, Serialization::creatureFileName)) << "the guest's folder holds creatures";
        auto* client = netplay::ClientSession::Of(guest.engine());
        ASSERT_NE(client, nullptr);
        CreatureManager* guestCreatures = guest.scene().creatures;
        ASSERT_NE(guestCreatures, nullptr);
        EXPECT_TRUE(guestCreatures->creaturesFromServer());

        auto pump = [&](const std::function<bool()>& done, const std::function<void()>& beforeFrame = {},
                        int maxFrames = 1500) {
            return PumpUntil({&host.engine(), &guest.engine()}, done, beforeFrame, maxFrames);
        };
        ASSERT_TRUE(pump([&] { return client->state() == netplay::ClientSession::State::Playing; }))
            << client->lastError();

        const Vector3 guestAt = guest.scene().player.body->transform().position();
        auto record = std::make_shared<Creature>(Creature::CreatureType::GreenDragon);
        record->CreatureName = "Ember";
        MoxAIController* dragon = host.scene().creatures->SpawnCreature(guestAt + Vector3(4, 2, 4), record, true);
        ASSERT_NE(dragon, nullptr);
        const Handle<GameObject> dragonObject = dragon->gameObject()->handle();
        auto ember = [&]() -> std::optional<netplay::CreatureSeen> {
            for (const netplay::CreatureSeen& c : client->creatures())
                if (c.name == "Ember")
                    return c;
            return std::nullopt;
        };
        ASSERT_TRUE(pump([&] { return ember().has_value(); })) << "the dragon near the guest shows there";
        EXPECT_EQ(ember()->kind, static_cast<std::int32_t>(Creature::CreatureType::GreenDragon));

        // the copy is shown only: no controller thinks for it, no collider stops anyone on it
        GameObject* copy = nullptr;
        for (netplay::CreatureCopy* c : guest.engine().scene().FindObjectsOfType<netplay::CreatureCopy>())
            if (c->id == ember()->id)
                copy = c->gameObject();
        ASSERT_NE(copy, nullptr);
        for (MoxAIController* c : copy->GetComponentsInChildren<MoxAIController>(true))
            EXPECT_FALSE(c->enabled());
        for (Collider* c : copy->GetComponentsInChildren<Collider>(true))
            EXPECT_FALSE(c->enabled());

        // held at one place and pose on the host (its own steps would move it on), the copy gets
        // there within a few updates (ten a second: 90 frames of 1/60 s are 15) and takes the same
        // movement state
        anim::Animator* hostModel = dragon->gameObject()->GetComponentInChildren<anim::Animator>(true);
        anim::Animator* copyModel = copy->GetComponentInChildren<anim::Animator>(true);
        ASSERT_NE(hostModel, nullptr);
        ASSERT_NE(copyModel, nullptr);
        struct Pose {
            Vector3 offset;
            bool fly, grounded, stand;
        };
        const Pose poses[] = {{{6, 5, -3}, true, false, false}, {{-5, 0.5f, 2}, false, true, true}};
        for (const Pose& pose : poses) {
            const Vector3 at = guestAt + pose.offset;
            auto hold = [&] {
                dragon->transform().SetPosition(at);
                hostModel->SetBool("Fly", pose.fly);
                hostModel->SetBool("Grounded", pose.grounded);
                hostModel->SetBool("Stand", pose.stand);
            };
            EXPECT_TRUE(pump(
                [&] {
                    auto seen = ember();
                    return seen && glm::distance(seen->position, at) < 0.01f && copyModel->GetBool("Fly") == pose.fly &&
                           copyModel->GetBool("Grounded") == pose.grounded && copyModel->GetBool("Stand") == pose.stand;
                },
                hold, 90))
                << "fly " << pose.fly;
        }

        // far from the guest, or fallen out of the world, it goes from the guest's screen (the
        // guest staying on), and comes back as it nears again
        for (const Vector3& gone : {guestAt + Vector3(300, 0, 0), Vector3(guestAt.x, -1.0e8f, guestAt.z)}) {
            EXPECT_TRUE(pump([&] { return !ember(); }, [&] { dragon->transform().SetPosition(gone); })) << gone.y;
            EXPECT_EQ(client->state(), netplay::ClientSession::State::Playing) << client->lastError();
            EXPECT_TRUE(pump([&] { return ember().has_value(); }, [&] { dragon->transform().SetPosition(guestAt); }));
        }
        // removed on the host, it goes too
        host.engine().scene().DestroyImmediate(dragonObject.Get());
        EXPECT_TRUE(pump([&] { return !ember(); }));

        // beyond the 5 s after which a new installation spawns its first dragons
        for (int i = 0; i < 400; ++i)
            guest.engine().Frame(1.0f / 60.0f);
        EXPECT_TRUE(guestCreatures->ActiveAIControllers.empty()) << "the guest neither spawns nor loads creatures";
        std::vector<std::filesystem::path> stale;
        std::error_code ec;
        for (auto it = std::filesystem::recursive_directory_iterator(guest.dir, ec);
             !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec))
            if (it->path().filename() == Serialization::creatureFileName)
                stale.push_back(it->path());
        for (const auto& path : stale)
            std::filesystem::remove(path, ec);
        ASSERT_NE(guest.scene().manager, nullptr);
        guest.scene().manager->SaveAll();
        EXPECT_FALSE(HasFileNamed(guest.dir, Serialization::creatureFileName)) << "the guest saves no creatures";
    }
    DataFolder::SetOverride(previous);
}

// The block menu's summons on the guest is a request: the host brings its own dragon of that kind
// to where the guest stands, and the guest sees it there.
TEST(NetplayGame, ASummonsOnTheGuestBringsTheHostsDragonToTheGuest) {
    const auto previous = DataFolder::HasOverride() ? DataFolder::Resolve() : std::filesystem::path();
    {
        Game host("summon-host", HostOptions());
        auto* server = netplay::ServerSession::Of(host.engine());
        ASSERT_NE(server, nullptr);
        Game guest("summon-guest", JoinOptions(server->port()));
        auto* client = netplay::ClientSession::Of(guest.engine());
        ASSERT_NE(client, nullptr);
        auto pump = [&](const std::function<bool()>& done) { return PumpUntil({&host.engine(), &guest.engine()}, done); };
        ASSERT_TRUE(pump([&] { return client->state() == netplay::ClientSession::State::Playing; }))
            << client->lastError();
        // a dragon of the host's far from the guest
        const Vector3 guestAt = guest.scene().player.body->transform().position();
        auto record = std::make_shared<Creature>(Creature::CreatureType::GreenDragon);
        record->CreatureName = "Ember";
        MoxAIController* dragon = host.scene().creatures->SpawnCreature(guestAt + Vector3(200, 0, 200), record, true);
        ASSERT_NE(dragon, nullptr);
        const std::size_t hostCreatures = host.scene().creatures->ActiveAIControllers.size();
        // the guest's block menu summons it: a request the host carries out where the guest stands
        ASSERT_NE(guest.scene().inventory, nullptr);
        guest.scene().inventory->PlaceCreature(Creature::CreatureType::GreenDragon);
        auto near = [&] {
            const Vector3 d = dragon->transform().position() - guest.scene().player.body->transform().position();
            return std::abs(d.x) < 3 && std::abs(d.z) < 10;
        };
        ASSERT_TRUE(pump(near)) << "the host's dragon came to the guest";
        EXPECT_EQ(host.scene().creatures->ActiveAIControllers.size(), hostCreatures) << "moved, not made anew";
        EXPECT_TRUE(guest.scene().creatures->ActiveAIControllers.empty()) << "the guest made none of its own";
        ASSERT_TRUE(pump([&] {
            for (const netplay::CreatureSeen& c : client->creatures())
                if (c.name == "Ember") return true;
            return false;
        })) << "and the guest sees it there";
    }
    DataFolder::SetOverride(previous);
}

// The start screen's Host serves the world the game then plays, and another game's Join (with
// the address and name of its dialog) plays it: the same sessions the command line starts, also
// when the game scene was built in the background before the choice.
TEST(NetplayGame, HostAndJoinOnTheStartScreenStartTheSessions) {
    const auto previous = DataFolder::HasOverride() ? DataFolder::Resolve() : std::filesystem::path();
    {
        struct Menu {
            std::filesystem::path dir;
            ScopedPreferenceStore prefs;
            Options options;
            std::unique_ptr<GameSetup> setup;
            explicit Menu(const std::string& name) {
                dir = std::filesystem::temp_directory_path() /
                      ("emberwild-netplay-menu-" + name + "-" + std::to_string(::getpid()));
                std::filesystem::remove_all(dir);
                DataFolder::SetOverride(dir);
                options.headless = true;
                options.port = 0;  // the host's: the system picks
                options.playerName = "Keeper";
                setup = std::make_unique<GameSetup>(options, false);
                std::string error;
                EXPECT_TRUE(setup->Start(true, &error)) << error;
            }
            ~Menu() {
                setup.reset();
                std::error_code ec;
                std::filesystem::remove_all(dir, ec);
            }
            Engine& engine() { return setup->engine(); }
            shell::NetplayPanel* panel() { return engine().scene().FindObjectOfType<shell::NetplayPanel>(true); }
        };
        auto pump = [](const std::vector<Engine*>& engines, const std::function<bool()>& done) {
            return PumpUntil(engines, done);
        };

        Menu host("host");
        for (int i = 0; i < 5; ++i)
            host.engine().Frame(1.0f / 60.0f);  // the game scene loads in the background meanwhile
        ASSERT_NE(host.panel(), nullptr);
        EXPECT_EQ(netplay::ServerSession::Of(host.engine()), nullptr) << "nothing is served before Host";
        host.panel()->Host();
        ASSERT_TRUE(pump({&host.engine()}, [&] {
            auto* server = netplay::ServerSession::Of(host.engine());
            return server && server->network().active() && host.engine().scenes().activeSceneName() == kGameScene;
        }));
        const std::uint16_t port = netplay::ServerSession::Of(host.engine())->port();

        Menu guest("guest");
        guest.engine().Frame(1.0f / 60.0f);
        shell::NetplayPanel* panel = guest.panel();
        ASSERT_NE(panel, nullptr);
        panel->OpenJoin();
        panel->addressField->SetTextWithoutNotify("127.0.0.1:" + std::to_string(port));
        panel->nameField->SetTextWithoutNotify("Ash");
        ASSERT_TRUE(panel->ConfirmJoin());
        auto* server = netplay::ServerSession::Of(host.engine());
        EXPECT_TRUE(pump({&host.engine(), &guest.engine()}, [&] {
            auto* client = netplay::ClientSession::Of(guest.engine());
            return client && client->state() == netplay::ClientSession::State::Playing &&
                   server->playerCount() == 1 && guest.engine().scenes().activeSceneName() == kGameScene;
        }));
        ASSERT_EQ(server->playerCount(), 1u);
        EXPECT_EQ(server->players().front().name, "Ash");
        EXPECT_EQ(netplay::ServerSession::Of(guest.engine()), nullptr);
    }
    DataFolder::SetOverride(previous);
}

// The dedicated server simulates and saves creatures as a host does, and its players see them.
TEST(NetplayGame, TheDedicatedServersDragonsAreSeenByItsPlayersAndSavedByIt) {
    const auto previous = DataFolder::HasOverride() ? DataFolder::Resolve() : std::filesystem::path();
    {
        const auto serverDir =
            std::filesystem::temp_directory_path() / ("emberwild-netplay-server-" + std::to_string(::getpid()));
        std::filesystem::remove_all(serverDir);
        DataFolder::SetOverride(serverDir);
        ScopedPreferenceStore prefs;
        Engine engine;
        PhysicsWorld physics(engine);
        Options serverOptions;
        serverOptions.headless = true;
        ServerScene scene = BuildServerScene(engine, physics, serverOptions);
        ASSERT_NE(scene.creatures, nullptr);
        netplay::ServerSettings settings;
        settings.address = "127.0.0.1";
        settings.port = 0;
        auto& server = engine.services().Emplace<netplay::ServerSession>(
            engine, netplay::SessionLinks{scene.world.world, nullptr, scene.sky, scene.world.streaming}, settings);
        ASSERT_TRUE(server.Start()) << server.lastError();

        {
            Game guest("server-guest", JoinOptions(server.port()));
            auto* client = netplay::ClientSession::Of(guest.engine());
            ASSERT_NE(client, nullptr);
            auto pump = [&](const std::function<bool()>& done) { return PumpUntil({&engine, &guest.engine()}, done); };
            ASSERT_TRUE(pump([&] { return client->state() == netplay::ClientSession::State::Playing; }))
                << client->lastError();
            auto record = std::make_shared<Creature>(Creature::CreatureType::PinkDragon);
            record->CreatureName = "Ember";
            const Vector3 guestAt = guest.scene().player.body->transform().position();
            ASSERT_NE(scene.creatures->SpawnCreature(guestAt + Vector3(3, 1, 3), record, true), nullptr);
            EXPECT_TRUE(pump([&] {
                for (const netplay::CreatureSeen& c : client->creatures())
                    if (c.name == "Ember" && c.kind == static_cast<std::int32_t>(Creature::CreatureType::PinkDragon))
                        return true;
                return false;
            }));
        }
        DataFolder::SetOverride(serverDir);
        scene.creatures->SaveCreatures();
        EXPECT_TRUE(HasFileNamed(serverDir, Serialization::creatureFileName));
        std::error_code ec;
        std::filesystem::remove_all(serverDir, ec);
    }
    DataFolder::SetOverride(previous);
}

}  // namespace
}  // namespace ew::app
