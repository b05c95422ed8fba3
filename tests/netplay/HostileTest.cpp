// What a server refuses: joins with the wrong protocol version, a name that fails the check or
// is taken, joins beyond the cap on players; and peers that flood it, send edits that do not
// read or whose block does not decode, or speak before joining, are dropped. After each the
// server goes on serving the others. And what a client refuses of a server, its creature lists
// among it.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <limits>
#include <thread>

#include "NetplayFixture.h"
#include "engine/net/NetworkClient.h"
#include "engine/net/NetworkServer.h"
#include "netgame/Messages.h"
#include "netplay/ChunkCodec.h"
#include "world/BasicBlocks.h"

namespace ew::netplay {
namespace {

using MoxVoxel::Chunk;
using test::ClientEnd;
using test::kGround;
using test::Net;

bool Playing(const ClientEnd& c) {
    return c.playing();
}

// The server still serves: a newcomer joins and gets the world.
void ExpectServing(Net& net, const std::string& name) {
    // Net keeps its clients in a std::list, so references from earlier joins stay valid when this
    // one is added. Playing alone is not enough here: the newcomer must also receive the chunk at
    // the origin.
    ClientEnd& fresh = net.Join(name);
    EXPECT_TRUE(net.PumpUntil([&] { return Playing(fresh) && fresh.world->chunks.Find({0, 0, 0}); })) << name;
}

TEST(Hostile, JoinsAgainstTheRulesAreRefusedWithTheReason) {
    struct Case {
        const char* what;
        std::string name;
        std::uint32_t protocol;
        const char* reason;  // part of the text the refused player is shown
    };
    const Case cases[] = {
        {"another protocol version", "Ash", kProtocolVersion + 1, "protocol"},
        {"a name the filter refuses", "shithead", kProtocolVersion, "not allowed"},
        {"a name with control characters", "A\x01sh", kProtocolVersion, "characters"},
        {"a name already playing", "Elm", kProtocolVersion, "taken"},
        {"one player too many", "Ash", kProtocolVersion, "full"},
    };
    for (const Case& c : cases) {
        ServerSettings settings;
        // With one seat Elm fills the server, so the next join meets the cap. The other cases have
        // seats to spare, which leaves the rule under test as the cause of the refusal. The
        // std::string makes this a comparison of text, not of pointers.
        settings.maxPlayers = std::string(c.reason) == "full" ? 1 : 4;
        Net net(settings);
        ASSERT_TRUE(net.started);
        ClientEnd& first = net.Join("Elm");
        ASSERT_TRUE(net.PumpUntil([&] { return Playing(first); })) << c.what;
        ClientEnd& refused = net.Join(c.name, {5, kGround + 1.0f, 5}, c.protocol);
        // Waits for both the refusal and the closed connection, so the reason is known to have
        // arrived before the link went.
        ASSERT_TRUE(net.PumpUntil([&] {
            return refused.session->state() == ClientSession::State::Refused &&
                   !refused.session->network().isConnected();
        })) << c.what;
        EXPECT_NE(refused.session->lastError().find(c.reason), std::string::npos)
            << c.what << ": " << refused.session->lastError();
        EXPECT_EQ(refused.world->chunks.size(), 0u) << c.what;
        EXPECT_EQ(net.server.session->playerCount(), 1u) << c.what;
        EXPECT_TRUE(Playing(first)) << c.what;
        // With a cap of one, Elm still holds the only seat and a newcomer would rightly be
        // refused.
        if (settings.maxPlayers > 1)
            ExpectServing(net, "Oak");
    }
}

TEST(Hostile, PeersThatMisbehaveAreDroppedAndTheServerGoesOn) {
    // The cell just above the grass, which the generator leaves empty. The edits below aim at it,
    // so one that was wrongly carried out would show in the comparison after the drop.
    const WorldPos cell(6, kGround + 1, 6);
    struct Case {
        const char* what;
        std::function<void(net::NetworkClient&)> send;
    };
    const Case cases[] = {
        {"a flood of positions",
         [](net::NetworkClient& c) {
             // Each message is well formed; it is the number that counts. All 400 are sent before
             // the next frame runs.
             for (int i = 0; i < 400; ++i)
                 c.Send(PlayerStateMsg{{5, kGround + 1.0f, 5}, 0});
         }},
        {"an edit of no known kind",
         [&](net::NetworkClient& c) {
             net::NetworkWriter w = net::PackMessage(EditRequestMsg{cell, EditOp::Dig, {}});
             std::vector<std::uint8_t> bytes = w.bytes();
             // Two bytes of message number and three coordinates of four bytes put the edit at
             // index 14. The rest of the message stays valid, so only the edit's kind can be at
             // fault.
             bytes[2 + 12] = 7;  // after the number and the position: the edit
             c.SendBytes(net::kChannelReliable, bytes);
         }},
        {"a summons of a kind the game lacks", [](net::NetworkClient& c) { c.Send(SummonRequestMsg{21}); }},
        {"a summons of a negative kind", [](net::NetworkClient& c) { c.Send(SummonRequestMsg{-1}); }},
        {"a placing edit whose block does not decode",
         [&](net::NetworkClient& c) {
             c.Send(EditRequestMsg{cell, EditOp::Place, {1, 2, 3, 4, 5}});
         }},
        {"a digging edit that carries a block",
         [&](net::NetworkClient& c) {
             // A dig has no use for a block, so even one byte of it makes the request malformed.
             c.Send(EditRequestMsg{cell, EditOp::Dig, {1}});
         }},
        {"an edit cut short",
         [&](net::NetworkClient& c) {
             net::NetworkWriter w = net::PackMessage(EditRequestMsg{cell, EditOp::Dig, {}});
             // Eight bytes hold the message number, x and half of y, so the reader runs out inside
             // the position.
             c.SendBytes(net::kChannelReliable, std::span(w.bytes()).first(8));
         }},
        {"a position beyond any chunk",
         [](net::NetworkClient& c) {
             // 3.0e9 is finite but above 2147483647, the largest 32-bit int, so it must be refused
             // before it is converted to a block position: in C++ that conversion is undefined.
             c.Send(PlayerStateMsg{{3.0e9f, kGround + 1.0f, 5}, 0});
         }},
        {"a second join",
         [](net::NetworkClient& c) {
             c.Send(JoinMsg{kProtocolVersion, "Ash"});
         }},
        {"a message nobody handles", [](net::NetworkClient& c) { c.Send(netgame::LoginOkMsg{}); }},
    };
    for (const Case& c : cases) {
        Net net;
        ASSERT_TRUE(net.started);
        ClientEnd& good = net.Join("Elm");
        ClientEnd& bad = net.Join("Ash");
        // Waiting for the chunk as well means the peer is fully in the game when it misbehaves,
        // and that the server has a chunk for the cell read next.
        ASSERT_TRUE(net.PumpUntil([&] {
            return Playing(good) && Playing(bad) && bad.world->chunks.Find({0, 0, 0});
        })) << c.what;
        Block* before = net.server.world->PeekBlock(cell.x, cell.y, cell.z);
        c.send(bad.session->network());
        // The drop has to be seen from both ends: the client notices the closed connection and the
        // server gives up the player.
        ASSERT_TRUE(net.PumpUntil([&] {
            return bad.session->state() == ClientSession::State::Disconnected && net.server.session->playerCount() == 1;
        })) << c.what;
        EXPECT_EQ(net.server.world->PeekBlock(cell.x, cell.y, cell.z), before) << c.what;
        EXPECT_TRUE(Playing(good)) << c.what;
        EXPECT_TRUE(net.PumpUntil([&] { return good.session->players().empty(); })) << c.what << ": its avatar goes";
        ExpectServing(net, "Oak");
    }
}

TEST(Hostile, APeerThatSpeaksBeforeJoiningOrNeverJoinsIsDropped) {
    ServerSettings settings;
    // Long enough for Elm to join while the idle peer is still connected, which is asserted below,
    // yet short enough to run out within one wait: 3 seconds are 150 frames of 0.02, and PumpUntil
    // allows 1500.
    settings.loginSeconds = 3;
    Net net(settings);
    ASSERT_TRUE(net.started);
    Engine rogueEngine;
    // Bare network clients are used because a ClientSession would send the join by itself.
    net::NetworkClient rogue(rogueEngine);
    Engine idleEngine;
    net::NetworkClient idle(idleEngine);
    bool rogueWasIn = false;
    // The edit is well formed and goes out as soon as the connection is up, so its only fault is
    // coming before a join. The flag tells a peer that was dropped from one that never connected.
    rogue.onConnected = [&] {
        rogueWasIn = true;
        rogue.Send(EditRequestMsg{{1, kGround, 1}, EditOp::Dig, {}});
    };
    ASSERT_TRUE(rogue.Connect("127.0.0.1", net.server.session->port()));
    ASSERT_TRUE(idle.Connect("127.0.0.1", net.server.session->port()));
    // Net steps only the server and its own clients, so the waits below call this to step the two
    // bare engines. PumpUntil may test its condition twice per frame, so these engines can run
    // more frames than the server.
    auto frame = [&] {
        rogueEngine.Frame(Net::kFrame);
        idleEngine.Frame(Net::kFrame);
    };
    ASSERT_TRUE(net.PumpUntil([&] {
        frame();
        return rogueWasIn && rogue.state() == net::NetworkClient::State::Disconnected;
    }));
    EXPECT_EQ(net.server.world->chunks.Find({0, 0, 0}), nullptr) << "the server made no chunk for a stranger";
    // while it has not joined it sees nobody: the players' figures show to players only
    ClientEnd& elm = net.Join("Elm");
    // The wait also ends if the idle peer is gone, so the assertion after it can report that
    // instead of the wait running out.
    ASSERT_TRUE(net.PumpUntil([&] {
        frame();
        return Playing(elm) || idle.state() != net::NetworkClient::State::Connected;
    }));
    ASSERT_TRUE(idle.isConnected()) << "the test needs the idle peer still there";
    net.Frames(5);
    EXPECT_EQ(idle.spawnedCount(), 0u);
    // the idle one goes once the login time is up (a second of the server's clock)
    ASSERT_TRUE(net.PumpUntil([&] {
        frame();
        return idle.state() == net::NetworkClient::State::Disconnected;
    }));
    ExpectServing(net, "Oak");
}

// A server that answers a join with what the case sends: the client must drop it and keep
// nothing of it.
TEST(HostileServer, AClientDropsAServerThatSendsWhatDoesNotAddUp) {
    struct Case {
        const char* what;
        bool welcome;  // welcome the client first
        std::function<void(net::NetworkServer&, net::PeerId)> send;
    };
    const Case cases[] = {
        {"a chunk before the welcome", false,
         [](net::NetworkServer& s, net::PeerId p) {
             s.Send(p, ChunkDataMsg{{0, 0, 0}, {}, {{7000, 0}}});
         }},
        {"a chunk at a position that is no chunk's", true,
         [](net::NetworkServer& s, net::PeerId p) {
             s.Send(p, ChunkDataMsg{{3, 0, 0}, {}, {{7000, 0}}});
         }},
        {"a chunk whose blocks do not decode", true,
         [](net::NetworkServer& s, net::PeerId p) {
             s.Send(p, ChunkDataMsg{{0, 0, 0}, {9, 9, 9}, {{7000, 1}}});
         }},
        {"a change whose block does not decode", true,
         [](net::NetworkServer& s, net::PeerId p) {
             // The fields are the cell, a block number and the block's bytes. Bytes sent with a
             // number define it, and a number without bytes refers to an earlier definition; the
             // cases that follow break these rules one at a time.
             s.Send(p, BlockChangeMsg{{1, 5, 1}, 1, {1, 2, 3}});
         }},
        {"a change to a block number never given", true,
         [](net::NetworkServer& s, net::PeerId p) {
             s.Send(p, BlockChangeMsg{{1, 5, 1}, 7, {}});
         }},
        {"a change with a block but no number", true,
         [](net::NetworkServer& s, net::PeerId p) {
             s.Send(p, BlockChangeMsg{{1, 5, 1}, 0, {1, 2, 3}});
         }},
        {"a block number beyond the definitions", true,
         [](net::NetworkServer& s, net::PeerId p) {
             s.Send(p, BlockChangeMsg{{1, 5, 1}, BlockChangeMsg::kMaxDefinitions + 1, {}});
         }},
        {"a change below the world", true,
         [](net::NetworkServer& s, net::PeerId p) {
             // Number 0 with no bytes is a consistent pair, which leaves y = -1 as the fault.
             s.Send(p, BlockChangeMsg{{1, -1, 1}, 0, {}});
         }},
        {"a second welcome", true, [](net::NetworkServer& s, net::PeerId p) { s.Send(p, WelcomeMsg{}); }},
        {"creatures before the welcome", false,
         [](net::NetworkServer& s, net::PeerId p) { s.Send(p, CreaturesNearMsg{{CreatureView{1, 3, "Ember"}}}); }},
        {"a creature of a kind the game lacks", true,
         [](net::NetworkServer& s, net::PeerId p) { s.Send(p, CreaturesNearMsg{{CreatureView{1, 21, "Ember"}}}); }},
        {"a creature of a negative kind", true,
         [](net::NetworkServer& s, net::PeerId p) { s.Send(p, CreaturesNearMsg{{CreatureView{1, -1, "Ember"}}}); }},
        {"a creature at no place (NaN)", true,
         [](net::NetworkServer& s, net::PeerId p) {
             CreatureView c{1, 3, "Ember"};
             // Comparisons with NaN are false, so a check that only asks whether a value is too
             // small or too large would let it through.
             c.position.y = std::numeric_limits<float>::quiet_NaN();
             s.Send(p, CreaturesNearMsg{{c}});
         }},
        {"a creature beyond the world", true,
         [](net::NetworkServer& s, net::PeerId p) {
             CreatureView c{1, 3, "Ember"};
             // Still a finite float, so a test for NaN or infinity does not catch it; it takes a
             // limit on the range.
             c.position.x = 3.0e38f;
             s.Send(p, CreaturesNearMsg{{c}});
         }},
        {"one creature twice", true,
         [](net::NetworkServer& s, net::PeerId p) {
             s.Send(p, CreaturesNearMsg{{CreatureView{4, 3, "Ember"}, CreatureView{4, 5, "Ash"}}});
         }},
        {"a list longer than its count allows", true,
         [](net::NetworkServer& s, net::PeerId p) {
             CreaturesNearMsg m;
             // The <= makes one creature more than the limit. The numbers i + 1 all differ, so the
             // list is not refused for holding a creature twice.
             for (std::uint32_t i = 0; i <= CreaturesNearMsg::kMaxCreatures; ++i)
                 m.creatures.push_back(CreatureView{i + 1, 3, "E"});
             s.Send(p, m);
         }},
    };
    for (const Case& c : cases) {
        Engine serverEngine;
        // A bare NetworkServer, since a ServerSession would answer the join by its own rules and
        // not with the case's message.
        net::NetworkServer server(serverEngine);
        ASSERT_TRUE(server.Listen("127.0.0.1", 0));
        server.RegisterHandler<JoinMsg>([&](net::PeerId p, const JoinMsg&) {
            if (c.welcome) {
                server.Send(p, WelcomeMsg{});
                // a good chunk first, which the bad message must not leave behind
                ChunkDataMsg good;
                good.origin = {0, 0, 0};
                // No blocks and a single run of entry 0 over the whole chunk: a valid chunk of
                // empty cells. It gives the client something to lose, so the final check on its
                // chunks is more than a check that nothing ever arrived.
                good.blocks = EncodeBlocks({});
                good.runs = {{Chunk::kCellCount, 0}};
                server.Send(p, good);
            }
            c.send(server, p);
        });
        ClientEnd client(server.port(), "Ash", {5, kGround + 1.0f, 5});
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        // Net is built around a ServerSession, so this loop steps both engines itself. It is
        // bounded in frames and in wall time, and if it runs out the state check below fails.
        for (int i = 0; i < 1000 && client.session->state() != ClientSession::State::Disconnected &&
                        std::chrono::steady_clock::now() < until;
             ++i) {
            serverEngine.Frame(Net::kFrame);
            client.engine.Frame(Net::kFrame);
            std::this_thread::sleep_for(std::chrono::microseconds(300));
        }
        EXPECT_EQ(client.session->state(), ClientSession::State::Disconnected) << c.what;
        EXPECT_FALSE(client.session->lastError().empty()) << c.what;
        // In the welcomed cases this covers the good chunk too: dropping the server must also
        // empty the world it had filled.
        EXPECT_EQ(client.world->chunks.size(), 0u) << c.what;
    }
}

}  // namespace
}  // namespace ew::netplay
