// Playing together from the command line: the sessions on a built game scene, their part of the
// state dump, and the dedicated server.
#include "app/Netplay.h"

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <fstream>
#include <thread>

#include "app/Options.h"
#include "app/Session.h"
#include "app/StateDump.h"
#include "app/scene/CreatureRig.h"
#include "app/scene/WorldScene.h"
#include "creatures/CreatureManager.h"
#include "engine/core/Json.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"
#include "netplay/ClientSession.h"
#include "netplay/PlayerName.h"
#include "netplay/ServerSession.h"
#include "shell/daynight/DayNightCycle.h"
#include "shell/startup/NetplayPanel.h"
#include "world/World.h"
#include "world/WorldName.h"

namespace ew::app {

namespace {

// The dedicated server has no game manager to step its sky and its creatures.
class ServerStepper : public Component {
public:
    DayNightCycle* cycle = nullptr;
    CreatureManager* creatures = nullptr;
    void Start() override {
        if (cycle)
            cycle->OnStart();
    }
    void Update() override {
        if (cycle)
            cycle->OnUpdate(engine().deltaTime());
        if (creatures)
            creatures->OnUpdate(engine().deltaTime());
    }
    void FixedUpdate() override {
        if (creatures)
            creatures->OnFixedUpdate(engine().deltaTime());
    }
};

// Set from the signal handler: a signal can only touch a flag of the process, so this one is.
std::atomic<bool> stopRequested{false};
// RunServer's loop reads the flag before each frame, so a signal lets the current frame finish and
// the saves after the loop still run.
extern "C" void OnStopSignal(int) {
    stopRequested.store(true);
}

// Writes a member, not an object of its own, so the caller must have an object open; with no
// players the array is empty.
void WritePlayers(JsonWriter& w, const std::vector<netplay::PlayerView>& players) {
    w.Key("players").BeginArray();
    for (const netplay::PlayerView& p : players) {
        w.BeginObject(JsonLayout::OneLine);
        w.Field("name", p.name);
        w.Key("position")
            .BeginArray(JsonLayout::OneLine)
            .Value(p.position.x)
            .Value(p.position.y)
            .Value(p.position.z)
            .EndArray();
        w.EndObject();
    }
    w.EndArray();
}

}  // namespace

// With neither option set the result is true and no session is made. With both set the host side
// wins, since it is tested first. The scene must be built before the call, because the session is
// handed the pointers collected in links.
bool StartNetplay(Engine& engine, GameScene& game, const Options& options) {
    if (!options.host && options.joinAddress.empty())
        return true;
    netplay::SessionLinks links{game.world.world, game.player.body, game.dayNight, game.world.streaming};
    if (options.host) {
        netplay::ServerSettings settings;
        settings.port = options.port;
        settings.maxPlayers = static_cast<std::size_t>(options.maxPlayers);
        settings.hostName = options.playerName;
        auto& session = engine.services().Emplace<netplay::ServerSession>(engine, links, settings);
        if (!session.Start()) {
            Log::Error("cannot serve on port " + std::to_string(options.port) + ": " + session.lastError());
            return false;
        }
        Log::Info("serving this world on port " + std::to_string(session.port()));
        return true;
    }
    // told before the scene wakes: the creatures are the server's, none are spawned or loaded here
    if (game.creatures)
        game.creatures->LeaveCreaturesToServer();
    netplay::ClientSettings settings;
    settings.host = options.joinAddress;
    settings.port = options.port;
    settings.name = options.playerName;
    auto& session = engine.services().Emplace<netplay::ClientSession>(engine, links, settings);
    if (!session.Start()) {
        Log::Error("cannot join " + options.joinAddress + ": " + session.lastError());
        return false;
    }
    return true;
}

// Works on a copy, so the caller's options stay as they were, and a choice of Alone changes
// nothing. For example, options with port 47800 and a Join choice with port 0 and an empty name
// take over the address alone and keep their port and player name.
Options WithNetplayChoice(Engine& engine, const Options& options) {
    Options o = options;
    const shell::NetplayChoice& choice = engine.services().Get<shell::NetplayChoice>();
    if (o.host || !o.joinAddress.empty() || choice.mode == shell::NetplayChoice::Mode::Alone)
        return o;
    if (choice.mode == shell::NetplayChoice::Mode::Host) {
        o.host = true;
    } else {
        o.joinAddress = choice.address;
        if (!choice.name.empty())
            o.playerName = choice.name;
    }
    if (choice.port != 0)
        o.port = choice.port;
    return o;
}

// One callable serves both cases: it runs at once and is also kept as onChoose. While the choice
// is Alone and the options ask for no session, the first run reaches StartNetplay, which returns
// without making one, so the later call can still start it.
void StartNetplayWhenChosen(Engine& engine, GameScene& game, const Options& options) {
    // The handle can tell later whether the world still exists, which the raw pointer in the scene
    // cannot. A scene without a world leaves it empty, and the callback then skips that question.
    Handle<World> world;
    if (game.world.world)
        world = game.world.world->handle<World>();
    Engine* e = &engine;
    // Scene and options are captured by value because the callback is kept after this function
    // returns. It is mutable since StartNetplay takes the scene by non-const reference.
    auto start = [e, game, world, options]() mutable {
        // a scene that has gone since (the player went back to the start screen) starts nothing
        if ((game.world.world && !world.Get()) || netplay::ServerSession::Of(*e) || netplay::ClientSession::Of(*e))
            return;
        StartNetplay(*e, game, WithNetplayChoice(*e, options));
    };
    // A scene built later puts its own callback here, so a choice goes to the newest scene.
    engine.services().Get<shell::NetplayChoice>().onChoose = start;
    start();
}

// Looks for a server first, then for a client, and "role" tells a reader which set of connection
// fields follows. The members are written inside a whole object to keep the nesting complete, and
// its outer braces are cut off at the end.
std::string DumpNetplay(Engine& engine) {
    JsonWriter w(false);
    w.BeginObject();
    if (auto* server = netplay::ServerSession::Of(engine)) {
        WritePlayers(w, server->players());
        w.Key("connection").BeginObject(JsonLayout::OneLine);
        w.Field("role", "server");
        w.Field("state", server->network().active() ? "serving" : "stopped");
        w.Field("port", static_cast<int>(server->port()));
        w.Field("playerCount", static_cast<int>(server->playerCount()));
        w.EndObject();
    } else if (auto* client = netplay::ClientSession::Of(engine)) {
        WritePlayers(w, client->players());
        w.Key("connection").BeginObject(JsonLayout::OneLine);
        w.Field("role", "client");
        w.Field("state", client->stateName());
        w.Field("chunksReceived", static_cast<int>(client->chunksReceived()));
        w.Field("creaturesShown", static_cast<int>(client->creatures().size()));
        w.Field("error", client->lastError());
        w.EndObject();
    } else {
        return {};
    }
    w.EndObject();
    // the fields without their braces, to go into another object
    const std::string& s = w.str();
    // The first '{' and the last '}' belong to the outer object, even when a name or an error text
    // holds braces. For {"a":1} open is 0 and close is 6, so the five characters "a":1 remain. The
    // added comma lets the text go straight after the opening brace of an object that has further
    // members.
    const std::size_t open = s.find('{'), close = s.rfind('}');
    return s.substr(open + 1, close - open - 1) + ",";
}

// The world comes first because the creature rig is built on it. The sky and its stepper share one
// object, and the stepper gets its pointers last, once both the sky and the creatures exist.
ServerScene BuildServerScene(Engine& engine, PhysicsWorld& physics, const Options& options) {
    ServerScene out;
    WorldSceneSettings worldSettings;
    worldSettings.worldName = options.worldName;
    worldSettings.saveFiles = true;
    out.world = BuildWorldScene(engine, worldSettings);
    GameObject* stepObject = engine.scene().CreateObject("Day and Night");
    out.sky = stepObject->AddComponent<DayNightCycle>();
    // the creatures live here as in a game, with nobody to ride or talk to them
    out.creatures = BuildCreatureRig(engine.scene(), out.world.world, &physics, nullptr, nullptr, nullptr).manager;
    auto* stepper = stepObject->AddComponent<ServerStepper>();
    stepper->cycle = out.sky;
    stepper->creatures = out.creatures;
    return out;
}

// The order is scene, session, signal handlers, frames, saves, dump. A session that does not start
// or a dump that cannot be written gives 1, a normal stop 0.
int RunServer(const Options& options) {
    Engine engine;
    PhysicsWorld physics(engine);
    ServerScene scene = BuildServerScene(engine, physics, options);
    WorldScene& world = scene.world;
    DayNightCycle* sky = scene.sky;

    netplay::ServerSettings settings;
    settings.port = options.port;
    settings.maxPlayers = static_cast<std::size_t>(options.maxPlayers);
    auto& session = engine.services().Emplace<netplay::ServerSession>(
        engine, netplay::SessionLinks{world.world, nullptr, sky, world.streaming}, settings);
    if (!session.Start()) {
        std::fprintf(stderr, "emberwild-server: cannot serve on port %u: %s\n", static_cast<unsigned>(options.port),
                     session.lastError().c_str());
        return 1;
    }
    std::printf("emberwild-server: serving world %s on port %u\n", options.worldName.c_str(),
                static_cast<unsigned>(session.port()));
    // Output to a pipe or a file is buffered, so without the flush a process waiting for this line
    // might not see it while the server runs.
    std::fflush(stdout);
    std::signal(SIGINT, OnStopSignal);
    std::signal(SIGTERM, OnStopSignal);

    // This step and the 20000 microseconds added to the deadline are the same 0.02 s; changing one
    // alone would make the world run faster or slower than real time. At 50 frames a second,
    // --frames 500 lasts about 10 seconds.
    constexpr float kFrame = 0.02f;
    auto next = std::chrono::steady_clock::now();
    // A negative frame count sets no limit; 0 runs no frame and goes straight on to the saves.
    for (std::int64_t frame = 0;
         (options.frames < 0 || frame < options.frames) && !stopRequested.load() && !engine.quitRequested(); ++frame) {
        engine.Frame(kFrame);
        // The deadline moves on from the previous deadline, not from the current time, so a late
        // frame is made up for. If the first frame takes 30 ms, the wait returns at once; a second
        // one of 5 ms then ends at 35 ms and sleeps until 40 ms.
        next += std::chrono::microseconds(20000);
        std::this_thread::sleep_until(next);
    }
    engine.SendApplicationQuit();
    if (world.world)
        world.world->SaveAll();
    if (scene.creatures)
        scene.creatures->SaveCreatures();
    if (!options.dumpFile.empty()) {
        std::string base = DumpGameState(engine, world);
        // DumpNetplay's text goes in right after the first brace, where its trailing comma joins
        // it to the members that follow.
        const std::size_t brace = base.find('{');
        if (brace != std::string::npos)
            base.insert(brace + 1, DumpNetplay(engine));
        std::ofstream out(options.dumpFile, std::ios::binary | std::ios::trunc);
        out << base << '\n';
        if (!out) {
            std::fprintf(stderr, "emberwild-server: could not write the dump to %s\n", options.dumpFile.c_str());
            return 1;
        }
    }
    return 0;
}

// Returns 0 for help or a normal end, 1 when setup or the dump fails, 2 for a bad command line and
// 3 for an exception out of RunServer. A repeated option replaces the earlier value.
int ServerMain(int argc, char** argv) {
    Options options;
    options.headless = true;
    const char* usage =
        "Usage: emberwild-server --data-dir DIR [--port PORT] [--world NAME] [--max-players N]\n"
        "                        [--frames N] [--dump FILE]\n"
        "Serves the world NAME (default world2) kept in DIR to players who join it with\n"
        "emberwild --join HOST[:PORT], on PORT (default 47800), until stopped (Ctrl+C) or N frames\n"
        "of 1/50 s have run. --dump writes the state, the players among it, as JSON at the end.\n";
    std::vector<std::string> args(argv + 1, argv + argc);
    auto fail = [&](const std::string& why) {
        std::fprintf(stderr, "emberwild-server: %s\n%s", why.c_str(), usage);
        return 2;
    };
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a == "--help" || a == "-h") {
            std::fputs(usage, stdout);
            return 0;
        }
        // Apart from help, the options here take a value, so a last word standing alone is an
        // error: "--port" gives "needs a value", a word without dashes "unknown option".
        if (i + 1 >= args.size())
            return fail(a + (a.rfind("--", 0) == 0 ? " needs a value" : ": unknown option"));
        const std::string& v = args[++i];
        if (a == "--data-dir") {
            options.dataDir = v;
        } else if (a == "--port") {
            char* end = nullptr;
            // strtol stops at the first character it cannot read, so "80x" leaves end at 'x' and
            // fails. Empty text would leave end at the terminator, hence the separate test. A
            // number too large for long is clamped to the limit of the type and falls outside the
            // range.
            const long n = std::strtol(v.c_str(), &end, 10);
            if (v.empty() || *end != '\0' || n < 1 || n > 65535)
                return fail("--port needs a port 1..65535, got '" + v + "'");
            options.port = static_cast<std::uint16_t>(n);
        } else if (a == "--world") {
            if (std::string problem = WorldNameProblem(v); !problem.empty())
                return fail("--world: " + problem);
            options.worldName = v;
        } else if (a == "--max-players") {
            char* end = nullptr;
            const long n = std::strtol(v.c_str(), &end, 10);
            if (v.empty() || *end != '\0' || n < 1 || n > 64)
                return fail("--max-players needs a number 1..64");
            options.maxPlayers = static_cast<int>(n);
        } else if (a == "--frames") {
            char* end = nullptr;
            const long long n = std::strtoll(v.c_str(), &end, 10);
            if (v.empty() || *end != '\0' || n < 0)
                return fail("--frames needs a whole number >= 0");
            options.frames = n;
        } else if (a == "--dump") {
            options.dumpFile = v;
        } else {
            return fail("unknown option '" + a + "'");
        }
    }
    if (options.dataDir.empty())
        return fail("--data-dir is needed: the server keeps its world there");
    Random::SeedFromClock();
    // Declared outside the try block so that it stays alive for the whole of RunServer.
    std::unique_ptr<Session> session;
    try {
        session = std::make_unique<Session>(options);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "emberwild-server: %s\n", e.what());
        return 1;
    }
    try {
        return RunServer(options);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "emberwild-server: stopped on an error: %s\n", e.what());
        return 3;
    }
}

}  // namespace ew::app
