// Playing together under load: the dedicated server's own scene (generated world, save files,
// creatures) and 32 headless client engines in this one process, over 127.0.0.1, every engine
// stepped in turn with the server's fixed frame and paced to wall time. Each client walks a
// circle around a shared centre and keeps digging and refilling a cell beside it through the
// world's user-edit path, so its requests are the ones the game sends. Printed: the server's
// frame alone, bytes a second per client, the time from a client's edit request to the change
// seen on another client, chunks sent, edits applied and refused. Nothing is asserted.
//
// One process holds 32 clients easily (a client engine without a window or physics is a world
// of received chunks), which keeps the run self-contained. The cost: every engine shares one
// thread, so an edit's trip includes the other engines' frames; the figures say how long those
// take so the latency can be read against them.
//
// Bytes are counted on the UDP sockets themselves (ENet's headers, acknowledgements and resends
// included): this program defines socket, sendmsg and recvmsg and forwards them to the C
// library, and each client's socket is the one made while that client started. Beside them, the
// message bytes every end hands to ENet, by message number, show what the traffic is made of
// (and, against the socket bytes, how much ENet resends).
//
// Arguments: --seconds N (60), --clients N (32), --edit-every S (0.5; 0 walks only), so the cost
// of the edits and of the clients can be told apart.
#include <dlfcn.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <filesystem>
#include <list>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "app/Netplay.h"
#include "app/Options.h"
#include "blocks/CubeBlocks.h"
#include "engine/core/Log.h"
#include "engine/fs/DataFolder.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/net/NetworkMessage.h"
#include "creatures/CreatureManager.h"
#include "netplay/ChunkCodec.h"
#include "netplay/CreatureShare.h"
#include "netplay/ClientSession.h"
#include "netplay/ServerSession.h"
#include "shell/daynight/DayNightCycle.h"
#include "world/BasicBlocks.h"
#include "world/Chunk.h"
#include "world/LoadChunks.h"
#include "world/World.h"

namespace {

// ---- byte counts per socket -------------------------------------------------------------

constexpr int kMaxFd = 4096;
struct SocketBytes {
    std::uint64_t sent = 0;
    std::uint64_t received = 0;
};
std::array<SocketBytes, kMaxFd> g_bytes{};
int g_lastUdpSocket = -1;

template <class F>
F Next(const char* name) {
    return reinterpret_cast<F>(dlsym(RTLD_NEXT, name));
}

}  // namespace

extern "C" int socket(int domain, int type, int protocol) {
    static auto real = Next<int (*)(int, int, int)>("socket");
    const int fd = real(domain, type, protocol);
    if (fd >= 0 && fd < kMaxFd && (type & 0xf) == SOCK_DGRAM) {
        g_bytes[fd] = {};
        g_lastUdpSocket = fd;
    }
    return fd;
}

extern "C" ssize_t sendmsg(int fd, const struct msghdr* message, int flags) {
    static auto real = Next<ssize_t (*)(int, const struct msghdr*, int)>("sendmsg");
    const ssize_t n = real(fd, message, flags);
    if (n > 0 && fd >= 0 && fd < kMaxFd)
        g_bytes[fd].sent += static_cast<std::uint64_t>(n);
    return n;
}

extern "C" ssize_t recvmsg(int fd, struct msghdr* message, int flags) {
    static auto real = Next<ssize_t (*)(int, struct msghdr*, int)>("recvmsg");
    const ssize_t n = real(fd, message, flags);
    if (n > 0 && fd >= 0 && fd < kMaxFd)
        g_bytes[fd].received += static_cast<std::uint64_t>(n);
    return n;
}

namespace {
double Ms(std::chrono::steady_clock::duration d);
}  // namespace

// The message bytes every end hands to ENet, before its headers, acknowledgements and resends:
// only calls from this program count (ENet makes packets itself for what it receives).
namespace {
std::uint64_t g_messageBytes = 0;
std::uint64_t g_messages = 0;
struct KindBytes {
    std::uint32_t id = 0;
    std::uint64_t count = 0, bytes = 0;
};
std::array<KindBytes, 64> g_kinds{};  // by message number, the busiest printed
}  // namespace

extern "C" void* enet_packet_create(const void* data, std::size_t length, std::uint32_t flags) {
    static auto real = Next<void* (*)(const void*, std::size_t, std::uint32_t)>("enet_packet_create");
    static const void* self = [] {
        Dl_info info{};
        dladdr(reinterpret_cast<void*>(&Ms), &info);
        return info.dli_fbase;
    }();
    // the callers are a handful of call sites: remember which are this program's
    static std::array<std::pair<const void*, bool>, 16> known{};
    const void* from = __builtin_return_address(0);
    bool ours = false, found = false;
    for (auto& [at, mine] : known) {
        if (at == from) {
            ours = mine;
            found = true;
            break;
        }
        if (!at) {
            Dl_info caller{};
            ours = dladdr(from, &caller) && caller.dli_fbase == self;
            at = from;
            mine = ours;
            found = true;
            break;
        }
    }
    if (!found) {
        Dl_info caller{};
        ours = dladdr(from, &caller) && caller.dli_fbase == self;
    }
    if (!data || !ours)
        return real(data, length, flags);
    g_messageBytes += length;
    ++g_messages;
    if (length >= 2) {
        const auto* b = static_cast<const std::uint8_t*>(data);
        const std::uint32_t id = static_cast<std::uint32_t>(b[0]) | (static_cast<std::uint32_t>(b[1]) << 8);
        for (KindBytes& k : g_kinds)
            if (k.count == 0 || k.id == id) {
                k.id = id;
                ++k.count;
                k.bytes += length;
                break;
            }
    }
    return real(data, length, flags);
}

namespace {

using namespace ew;
using namespace ew::netplay;
using Clock = std::chrono::steady_clock;

constexpr float kFrame = 0.02f;  // the dedicated server's frame
constexpr auto kFrameWall = std::chrono::microseconds(20000);
constexpr double kGiveUp = 2.0;        // an edit not seen by then counts as unseen
constexpr float kWalkSpeed = 4.0f;

double Ms(Clock::duration d) {
    return std::chrono::duration<double, std::milli>(d).count();
}

double Pct(std::vector<double> v, double p) {
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    const std::size_t i = std::min(v.size() - 1, static_cast<std::size_t>(p * static_cast<double>(v.size())));
    return v[i];
}

bool IsEmpty(Block* b) {
    return dynamic_cast<BlockAir*>(b) != nullptr || b->IsWater();
}

// The highest solid cell of a column on a client, or -1 before its chunk arrived.
int TopSolid(World& world, int x, int z) {
    if (!world.GetChunk(x, 0, z))
        return -1;
    for (int y = MoxVoxel::Chunk::chunkSizeY - 1; y >= 1; --y) {
        Block* b = world.PeekBlock(x, y, z);
        if (b && !IsEmpty(b))
            return y;
    }
    return -1;
}

// Whether a client sees a cell as the edit left it: empty after a dig, filled after a place.
// Unknown (false with `known` false) while the client does not hold the cell's chunk.
bool Shows(World& world, const WorldPos& p, bool dug, bool& known) {
    known = world.GetChunk(p.x, p.y, p.z) != nullptr;
    if (!known)
        return false;
    Block* b = world.PeekBlock(p.x, p.y, p.z);
    const bool empty = !b || IsEmpty(b);
    return dug ? empty : !empty;
}

struct Pending {
    WorldPos cell;
    bool dig = false;
    Clock::time_point sentAt;
};

struct Bot {
    Engine engine;
    World* world = nullptr;
    GameObject* player = nullptr;
    ClientSession* session = nullptr;
    int socket = -1;

    float radius = 0;
    float angle = 0;
    float groundY = 40;
    double nextEdit = 0;
    bool filling = false;  // the last dig was applied: put the cell back next
    WorldPos cell{};
    std::deque<Pending> watching;  // edits of the client before this one, awaited here

    Bot(std::uint16_t port, int index, Vector3 centre) {
        world = engine.scene().CreateObject("World")->AddComponent<World>();
        DayNightCycle* sky = engine.scene().CreateObject("Sky")->AddComponent<DayNightCycle>();
        player = engine.scene().CreateObject("Player");
        auto* streaming = player->AddComponent<LoadChunks>();
        streaming->world = world;
        radius = 6.0f + static_cast<float>(index % 4) * 3.0f;
        angle = static_cast<float>(index) * 0.7f;
        player->transform().SetPosition(Where(centre));
        ClientSettings settings;
        settings.port = port;
        settings.name = "Walker" + std::to_string(index);
        session = &engine.services().Emplace<ClientSession>(engine, SessionLinks{world, player, sky, streaming},
                                                           settings);
        g_lastUdpSocket = -1;
        session->Start();
        socket = g_lastUdpSocket;
        nextEdit = 1.0 + 0.013 * index;  // spread the clients' edits over the frames
    }
    bool playing() const { return session->state() == ClientSession::State::Playing; }
    Vector3 Where(Vector3 centre) const {
        return {centre.x + radius * std::cos(angle), groundY, centre.z + radius * std::sin(angle)};
    }
};

struct Figures {
    std::vector<double> serverMs;
    std::vector<double> clientsMs;  // all 32 client frames of one loop
    std::vector<double> latencyMs;
    std::vector<double> lateHalfMs;  // of the edits sent in the second half of the run
    std::size_t editsSent = 0, unseen = 0, alreadyThere = 0, lateLoops = 0;
};

}  // namespace

int main(int argc, char** argv) {
    double seconds = 60;
    int kClients = 32;  // --clients N: the same load with fewer, to see what scales with them
    double editInterval = 0.5;  // --edit-every S: seconds between one client's edits (0: walk only)
    for (int i = 1; i + 1 < argc; ++i) {
        if (std::strcmp(argv[i], "--seconds") == 0)
            seconds = std::atof(argv[i + 1]);
        if (std::strcmp(argv[i], "--clients") == 0)
            kClients = std::max(2, std::atoi(argv[i + 1]));
        if (std::strcmp(argv[i], "--edit-every") == 0)
            editInterval = std::atof(argv[i + 1]);
    }

    namespace fs = std::filesystem;
    const fs::path data = fs::temp_directory_path() / ("ew-netplay-bench-" + std::to_string(::getpid()));
    fs::remove_all(data);
    fs::create_directories(data);
    DataFolder::SetOverride(data);
    Log::SetConsoleLevel(LogLevel::Error);

    std::size_t applied = 0, refused = 0;
    const int logId = Log::Subscribe([&](LogLevel, const std::string& line) {
        if (line.rfind("ServerSession: refused an edit", 0) == 0)
            ++refused;
    });

    Figures fig;
    std::uint64_t serverSent = 0, serverReceived = 0;
    std::size_t chunks = 0, playing = 0;
    double wall = 0;
    int loops = 0;
    {
        Engine server;
        PhysicsWorld physics(server);
        app::Options options;
        options.headless = true;
        options.seed = 12345;
        app::ServerScene scene = app::BuildServerScene(server, physics, options);
        ServerSettings settings;
        settings.address = "127.0.0.1";
        settings.port = 0;
        settings.maxPlayers = static_cast<std::size_t>(kClients);
        auto& session = server.services().Emplace<ServerSession>(
            server, SessionLinks{scene.world.world, nullptr, scene.sky, scene.world.streaming}, settings);
        g_lastUdpSocket = -1;
        if (!session.Start()) {
            std::fprintf(stderr, "bench_netplay: cannot listen: %s\n", session.lastError().c_str());
            return 1;
        }
        const int serverSocket = g_lastUdpSocket;
        if (World* w = scene.world.world) {
            auto served = w->onUserEdit;
            w->onUserEdit = [&applied, served](const WorldPos& p) {
                ++applied;
                if (served)
                    served(p);
            };
        }

        const Vector3 centre{0, 0, 0};
        std::list<Bot> bots;
        for (int i = 0; i < kClients; ++i)
            bots.emplace_back(session.port(), i, centre);
        std::vector<Bot*> ring;
        for (Bot& b : bots)
            ring.push_back(&b);

        const auto start = Clock::now();
        auto next = start;
        const auto end = start + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
        while (Clock::now() < end) {
            const double now = std::chrono::duration<double>(Clock::now() - start).count();
            for (std::size_t i = 0; i < ring.size(); ++i) {
                Bot& b = *ring[i];
                b.angle += kWalkSpeed * kFrame / b.radius;
                const Vector3 at = b.Where(centre);
                const int top = TopSolid(*b.world, static_cast<int>(std::floor(at.x)), static_cast<int>(std::floor(at.z)));
                if (top >= 0)
                    b.groundY = static_cast<float>(top) + 1.0f;
                b.player->transform().SetPosition(b.Where(centre));
                if (!b.playing() || editInterval <= 0 || now < b.nextEdit)
                    continue;
                b.nextEdit = now + editInterval;
                // dig the top cell two steps aside, then put grass back into it
                Pending p;
                p.dig = !b.filling;
                if (p.dig) {
                    const int x = static_cast<int>(std::floor(at.x)) + 2, z = static_cast<int>(std::floor(at.z));
                    const int y = TopSolid(*b.world, x, z);
                    if (y < 1)
                        continue;
                    b.cell = {x, y, z};
                }
                p.cell = b.cell;
                b.filling = !b.filling;
                Bot& seer = *ring[(i + 1) % ring.size()];
                bool held = false;
                const bool there = Shows(*seer.world, p.cell, p.dig, held);
                p.sentAt = Clock::now();
                b.world->SetBlockFromUser(p.cell, p.dig ? BlockRef(NewBlock<BlockAir>()) : BlockRef(NewBlock<BlockGrass>()));
                ++fig.editsSent;
                if (there || !held)
                    ++fig.alreadyThere;
                else
                    seer.watching.push_back(p);
            }

            const auto s0 = Clock::now();
            server.Frame(kFrame);
            const auto s1 = Clock::now();
            for (Bot* b : ring) {
                b->engine.Frame(kFrame);
                const auto seenAt = Clock::now();
                // each edit on its own: a refused one must not hold back the ones after it
                for (auto it = b->watching.begin(); it != b->watching.end();) {
                    bool held = false;
                    const bool arrived = Shows(*b->world, it->cell, it->dig, held);
                    if (arrived) {
                        fig.latencyMs.push_back(Ms(seenAt - it->sentAt));
                        if (it->sentAt - start > (end - start) / 2)
                            fig.lateHalfMs.push_back(Ms(seenAt - it->sentAt));
                    } else if (std::chrono::duration<double>(seenAt - it->sentAt).count() > kGiveUp) {
                        ++fig.unseen;
                    } else {
                        ++it;
                        continue;
                    }
                    it = b->watching.erase(it);
                }
            }
            const auto s2 = Clock::now();
            fig.serverMs.push_back(Ms(s1 - s0));
            fig.clientsMs.push_back(Ms(s2 - s1));
            ++loops;
            next += kFrameWall;
            if (Clock::now() > next)
                ++fig.lateLoops;
            std::this_thread::sleep_until(next);
            if (Clock::now() - next > std::chrono::milliseconds(200))
                next = Clock::now();  // far behind: carry on from now rather than rush
        }
        wall = std::chrono::duration<double>(Clock::now() - start).count();

        for (Bot& b : bots) {
            chunks += b.session->chunksReceived();
            playing += b.playing() ? 1 : 0;
        }
        serverSent = serverSocket >= 0 ? g_bytes[serverSocket].sent : 0;
        serverReceived = serverSocket >= 0 ? g_bytes[serverSocket].received : 0;

        std::vector<double> sent, received;
        for (Bot& b : bots) {
            if (b.socket < 0)
                continue;
            sent.push_back(static_cast<double>(g_bytes[b.socket].sent) / wall);
            received.push_back(static_cast<double>(g_bytes[b.socket].received) / wall);
        }
        auto mean = [](const std::vector<double>& v) {
            double s = 0;
            for (double x : v)
                s += x;
            return v.empty() ? 0.0 : s / static_cast<double>(v.size());
        };
        auto most = [](const std::vector<double>& v) { return v.empty() ? 0.0 : *std::max_element(v.begin(), v.end()); };

        std::printf("bench_netplay: the dedicated server's scene, %d headless clients over 127.0.0.1, %.1f s of wall time, "
                    "%d loops (%zu late), frame %.0f ms\n",
                    kClients, wall, loops, fig.lateLoops, kFrame * 1000.0);
        std::printf("  clients playing at the end      %zu of %d\n", playing, kClients);
        std::printf("  server frame (alone)            p50 %.3f ms  p99 %.3f ms  max %.3f ms   (target p99 <= 8 ms)\n",
                    Pct(fig.serverMs, 0.5), Pct(fig.serverMs, 0.99), most(fig.serverMs));
        std::printf("  the client frames of a loop     p50 %.3f ms  p99 %.3f ms  max %.3f ms\n", Pct(fig.clientsMs, 0.5),
                    Pct(fig.clientsMs, 0.99), most(fig.clientsMs));
        std::printf("  bytes/s sent per client         mean %.0f  max %.0f   (UDP payload, ENet's own included)\n",
                    mean(sent), most(sent));
        std::printf("  bytes/s received per client     mean %.0f  max %.0f\n", mean(received), most(received));
        std::printf("  server bytes/s                  sent %.0f  received %.0f\n", static_cast<double>(serverSent) / wall,
                    static_cast<double>(serverReceived) / wall);
        std::printf("  messages handed to ENet, all ends   %.0f a second, %.0f bytes a second\n",
                    static_cast<double>(g_messages) / wall, static_cast<double>(g_messageBytes) / wall);
        std::vector<KindBytes> kinds(g_kinds.begin(), g_kinds.end());
        std::sort(kinds.begin(), kinds.end(), [](const KindBytes& a, const KindBytes& b) { return a.bytes > b.bytes; });
        for (std::size_t k = 0; k < kinds.size() && k < 6 && kinds[k].count; ++k)
            std::printf("    message %u: %.0f a second, %.0f bytes a second\n", kinds[k].id,
                        static_cast<double>(kinds[k].count) / wall, static_cast<double>(kinds[k].bytes) / wall);
        std::printf("  edit latency, request to seen on another client   p50 %.1f ms  p99 %.1f ms  max %.1f ms  "
                    "(%zu measured; target p99 <= 100 ms)\n",
                    Pct(fig.latencyMs, 0.5), Pct(fig.latencyMs, 0.99), most(fig.latencyMs), fig.latencyMs.size());
        std::printf("  the same, edits of the second half                p50 %.1f ms  p99 %.1f ms  (%zu measured)\n",
                    Pct(fig.lateHalfMs, 0.5), Pct(fig.lateHalfMs, 0.99), fig.lateHalfMs.size());
        std::printf("  edit requests sent %zu  (not measured: %zu already so or not held by the other client; unseen "
                    "after %.0f s: %zu)\n",
                    fig.editsSent, fig.alreadyThere, kGiveUp, fig.unseen);
        std::printf("  edits applied by the server %zu  refused %zu\n", applied, refused);
        std::size_t chunkBytes = 0, sampled = 0;
        if (World* w = scene.world.world)
            for (const auto& [origin, chunk] : w->chunks.Entries()) {
                chunkBytes += net::PackMessage(EncodeChunk(*chunk)).size();
                if (++sampled == 64)
                    break;
            }
        if (auto* manager = server.services().Find<CreatureManager>()) {
            const CreaturesNearMsg near = CreaturesNear(*manager, centre, settings.creatureRadius);
            std::printf("  creatures near the centre %zu: their list is %zu bytes, sent to each client every %.1f s\n",
                        near.creatures.size(), net::PackMessage(near).size(), static_cast<double>(settings.creatureInterval));
        }
        std::printf("  chunks sent to clients %zu  (a chunk message is %.0f bytes on average, %zu of the server's sampled)\n",
                    chunks, sampled ? static_cast<double>(chunkBytes) / static_cast<double>(sampled) : 0.0, sampled);

        bots.clear();
    }
    Log::Unsubscribe(logId);
    DataFolder::SetOverride({});
    std::error_code ec;
    fs::remove_all(data, ec);
    return 0;
}
