// Hostile input over a real connection: whatever a client sends the server, or a server sends a
// client, that breaks the rules (cut short, huge counts, NaN, unknown numbers and ids, floods)
// ends that one connection with a warning naming the reason, reaches no game handler, and
// leaves nothing half-made behind.
#include <gtest/gtest.h>

#include <bit>

#include "Loopback.h"
#include "TestObjects.h"
#include "engine/core/Log.h"

namespace ew::net {
namespace {

using Bytes = std::vector<std::uint8_t>;
using test::Loopback;
using test::NoteMsg;

// Builds raw messages byte by byte, so they can break the rules the writer keeps.
struct Raw {
    // Each call appends one field and returns the builder, the comma running the write first.
    // Nothing checks that the fields fit a message, which is what lets a test put a count or
    // length in front of data that is not there.
    NetworkWriter w;
    Raw& Number(std::uint16_t id) { return w.WriteUInt16(id), *this; }
    Raw& Packed(std::uint32_t v) { return w.WritePackedUInt32(v), *this; }
    Raw& Text(std::string_view t) { return w.WriteString(t), *this; }
    Raw& Float(float f) { return w.WriteFloat(f), *this; }
    Raw& Floats(int n, float f) {
        for (int i = 0; i < n; ++i)
            w.WriteFloat(f);
        return *this;
    }
    Raw& Byte(std::uint8_t b) { return w.WriteByte(b), *this; }
    // A block is its length followed by its bytes. Cases that need a false length write the length
    // with Packed instead.
    Raw& Block(const Bytes& inner) {
        w.WritePackedUInt32(static_cast<std::uint32_t>(inner.size()));
        w.WriteBytes(inner);
        return *this;
    }
    // Returns a copy, so the bytes outlive the temporary Raw that a chain of calls starts from.
    Bytes bytes() const { return w.bytes(); }
};

Bytes Note(const NoteMsg& m) {
    return PackMessage(m).bytes();
}

// Built from its bits, as are the infinities below, so that exactly this pattern goes over the
// wire.
const float kNaN = std::bit_cast<float>(0x7FC00000u);

// `what` labels a failure, and `reason` is a piece of text that the logged warning has to contain.
struct Case {
    const char* what;
    Bytes bytes;
    const char* reason;
};

TEST(HostileTest, TheServerDropsAClientForEachBrokenMessage) {
    NetLimits limits;
    // Low enough for the text of 3000 characters to break it. The cases with huge lengths and
    // counts are only a few bytes long, so they pass this limit and have to be refused when the
    // length or count is read.
    limits.maxMessageSize = 2048;
    Bytes valid = Note({"hi", 1.5f, Vector3(1, 2, 3), true, {1, 2}});
    // Dropping bytes from the end cuts into the list of numbers, the last field, after the earlier
    // fields have been read without trouble.
    Bytes cut(valid.begin(), valid.end() - 3);
    Bytes trailing = valid;
    trailing.push_back(0);
    // Messages numbered 500 follow NoteMsg's fields: text, one float, three floats of position, a
    // flag byte and a count of numbers. Each is sound up to the one field under test, so the
    // reason in the warning shows that this field was what ended the connection.
    const Case cases[] = {
        {"an empty message", {}, "shorter than its number"},
        {"half a number", {0x01}, "shorter than its number"},
        {"an unknown number", Raw().Number(4242).bytes(), "unknown message number 4242"},
        {"a number of the layer's, which clients may not send", Raw().Number(1).Packed(1).bytes(),
         "unknown message number 1"},
        {"a message cut short", cut, "truncated"},
        {"text of a huge length", Raw().Number(500).Packed(0xFFFFFFFFu).bytes(), "exceeds the limit"},
        {"a NaN", Raw().Number(500).Text("hi").Float(kNaN).bytes(), "not finite"},
        {"an infinite coordinate",
         Raw().Number(500).Text("hi").Float(1).Float(0).Float(std::bit_cast<float>(0x7F800000u)).bytes(), "not finite"},
        {"a huge count", Raw().Number(500).Text("").Floats(4, 0).Byte(0).Packed(0xFFFFFFF0u).bytes(),
         "exceeds the limit"},
        {"bytes after the last field", trailing, "bytes left unread"},
        {"a message over the size limit", Raw().Number(500).Text(std::string(3000, 'x')).bytes(),
         "exceeds the limit of 2048"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Every case needs a new pair of engines, since a broken message costs the connection it
        // came on.
        Loopback net(limits);
        int handled = 0;
        net.server.RegisterHandler<NoteMsg>([&](PeerId, const NoteMsg&) { ++handled; });
        ASSERT_TRUE(net.Start());
        // Capturing starts once the connection stands, so the log holds what the broken message
        // caused and the single warning can be expected as its first line.
        LogCapture log;
        ASSERT_TRUE(net.client.SendBytes(kChannelReliable, c.bytes));
        // Waits for both ends: the server must forget the client, and the client must learn that
        // it has been dropped.
        ASSERT_TRUE(net.PumpUntil([&] { return net.server.connections().empty() && !net.client.isConnected(); }));
        EXPECT_EQ(handled, 0);
        ASSERT_EQ(log.Count(LogLevel::Warning), 1);
        EXPECT_NE(log.Lines()[0].text.find("NetworkServer: dropping connection"), std::string::npos)
            << log.Lines()[0].text;
        EXPECT_NE(log.Lines()[0].text.find(c.reason), std::string::npos) << log.Lines()[0].text;
    }
}

TEST(HostileTest, AFloodDropsItsSenderAndSparesTheOthers) {
    NetLimits limits;
    limits.maxMessagesPerSecond = 50;
    Loopback net(limits);
    int handled = 0;
    net.server.RegisterHandler<NoteMsg>([&](PeerId, const NoteMsg&) { ++handled; });
    ASSERT_TRUE(net.Start());
    // clientPeer() answers the first connection in the server's list, so the id is taken while the
    // flooder is the only one.
    PeerId flooder = net.clientPeer();
    Engine calmEngine;
    auto& calm = calmEngine.services().Emplace<NetworkClient>(calmEngine);
    // The pump runs just the engines it knows; without this the second client would never get a
    // frame and could not connect. It joins after Start(), which waits for exactly one connection.
    net.extraEngines = {&calmEngine};
    ASSERT_TRUE(calm.Connect("127.0.0.1", net.server.port()));
    ASSERT_TRUE(net.PumpUntil([&] { return calm.isConnected() && net.server.connections().size() == 2; }));

    LogCapture log;
    for (int i = 0; i < 40; ++i)
        ASSERT_TRUE(calm.Send(NoteMsg::Saying("calm")));  // under the limit
    for (int i = 0; i < 2000; ++i)
        ASSERT_TRUE(net.client.Send(NoteMsg::Saying("flood")));
    // Waits for all 40 calm notes and the 50 that the flooder is allowed. Together with the upper
    // bound below this means exactly 90 were handled: the drop cost the calm client nothing.
    ASSERT_TRUE(net.PumpUntil([&] { return !net.server.IsConnected(flooder) && handled >= 40 + 50; }));
    EXPECT_TRUE(log.Contains("NetworkServer: dropping connection " + std::to_string(flooder) +
                             ": more than 50 messages in a second"));
    EXPECT_TRUE(calm.isConnected());
    EXPECT_EQ(net.server.connections().size(), 1u);
    EXPECT_LE(handled, 40 + 50);  // nothing of the flooder's past its limit was handled
}

// What a hostile server may send a client. Spawn layout: number 1, netId, sceneId, asset, three
// position floats, four rotation floats, owned, count, blocks.
const Bytes kCounterState = {7};  // a Counter's packed value
// The probe has no state to send, but its place in the list still needs a block, one of length 0.
const Bytes kProbeState = {};

// Writes everything up to the owned flag and leaves the count and blocks to the caller, where most
// cases go wrong. The scene id is 0, so the object is made from its asset. `coordinate` fills all
// three position floats, and the rotation 1, 0, 0, 0 has unit length. The result is returned by
// value, as the Raw it is built on ends with the statement.
Raw Spawn(std::uint32_t netId, std::string_view asset, float coordinate = 0) {
    return Raw().Number(1).Packed(netId).Packed(0).Text(asset).Floats(3, coordinate).Float(1).Floats(3, 0).Byte(0);
}

TEST(HostileTest, AClientDropsAServerForEachBrokenMessage) {
    // Number 1 spawns, 2 removes and 3 carries state. A ball has three behaviours, two counters
    // and a probe, so a sound spawn of one has a count of 3 and three blocks. In the last cases
    // the blocks are at fault: one claims 200 bytes where 1 follows, {7, 7} holds a byte more than
    // the counter reads, and {0x80} announces a further byte that is not in its block.
    const Case cases[] = {
        {"an unknown number", Raw().Number(777).bytes(), "unknown message number 777"},
        {"state of an unknown object", Raw().Number(3).Packed(99).Packed(0).bytes(), "state of unknown network id 99"},
        {"removal of an unknown object", Raw().Number(2).Packed(99).bytes(), "destroy of unknown network id 99"},
        {"an unknown template", Spawn(1, "Test/Nothing").Packed(0).bytes(), "unknown asset \"Test/Nothing\""},
        {"an unknown scene object",
         Raw().Number(1).Packed(1).Packed(12345).Text("").Floats(3, 0).Float(1).Floats(3, 0).Byte(0).Packed(0).bytes(),
         "unknown scene id 12345"},
        {"network id 0",
         Spawn(0, "Test/Ball").Packed(3).Block(kCounterState).Block(kCounterState).Block(kProbeState).bytes(),
         "spawn of network id 0"},
        {"a NaN position", Spawn(1, "Test/Ball", kNaN).Packed(3).bytes(), "not finite"},
        {"a rotation of zero length",
         Raw()
             .Number(1)
             .Packed(1)
             .Packed(0)
             .Text("Test/Ball")
             .Floats(7, 0)
             .Byte(0)
             .Packed(3)
             .Block(kCounterState)
             .Block(kCounterState)
             .Block(kProbeState)
             .bytes(),
         "not a rotation"},
        {"too few behaviour states", Spawn(1, "Test/Ball").Packed(2).Block(kCounterState).Block(kCounterState).bytes(),
         "2 behaviour states for 3"},
        {"a huge behaviour count", Spawn(1, "Test/Ball").Packed(0xFFFFFFFFu).bytes(), "exceeds the limit"},
        {"a state block longer than the message",
         Spawn(1, "Test/Ball").Packed(3).Block(kCounterState).Packed(200).Byte(1).bytes(), "bytes left"},
        {"a state with a byte too many",
         Spawn(1, "Test/Ball").Packed(3).Block({7, 7}).Block(kCounterState).Block(kProbeState).bytes(),
         "behaviour 0 left 1 bytes unread"},
        {"a state cut short",
         Spawn(1, "Test/Ball").Packed(3).Block({0x80}).Block(kCounterState).Block(kProbeState).bytes(),
         "behaviour 0: truncated"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Loopback net;
        test::Lifecycle counts;
        // The ball's template has to be known to the client, or every spawn would fail as an
        // unknown asset before reaching the fault under test.
        test::RegisterBall(net.clientEngine.scene(), counts);
        ASSERT_TRUE(net.Start());
        LogCapture log;
        ASSERT_TRUE(net.server.SendBytes(net.clientPeer(), kChannelReliable, c.bytes));
        ASSERT_TRUE(net.PumpUntil([&] { return !net.client.isConnected() && net.server.connections().empty(); }));
        ASSERT_EQ(log.Count(LogLevel::Warning), 1);
        EXPECT_NE(log.Lines()[0].text.find("NetworkClient: dropping the connection to the server"), std::string::npos);
        EXPECT_NE(log.Lines()[0].text.find(c.reason), std::string::npos) << log.Lines()[0].text;
        // Some faults show only after the object has been made from its template, while its states
        // are being read. It must then be taken back: not counted as spawned, not in the scene,
        // and its start never called.
        EXPECT_EQ(net.client.spawnedCount(), 0u);
        EXPECT_EQ(net.clientEngine.scene().Find("Ball"), nullptr);  // nothing half-made is left
        EXPECT_EQ(counts.startClient, 0);
    }
}

TEST(HostileTest, ASecondSpawnOfOneIdDropsTheServerAndLetsGoOfTheFirst) {
    Loopback net;
    test::Lifecycle counts;
    test::RegisterBall(net.clientEngine.scene(), counts);
    ASSERT_TRUE(net.Start());
    Bytes spawn = Spawn(4, "Test/Ball").Packed(3).Block(kCounterState).Block(kCounterState).Block(kProbeState).bytes();
    ASSERT_TRUE(net.server.SendBytes(net.clientPeer(), kChannelReliable, spawn));
    // The first spawn has to be complete before the same bytes go out again, so that the second is
    // refused for its id alone.
    ASSERT_TRUE(net.PumpUntil([&] { return net.client.spawnedCount() == 1; }));
    LogCapture log;
    ASSERT_TRUE(net.server.SendBytes(net.clientPeer(), kChannelReliable, spawn));
    ASSERT_TRUE(net.PumpUntil([&] { return !net.client.isConnected(); }));
    EXPECT_TRUE(log.Contains("network id 4 spawned twice"));
    // One start and one network destroy: the second spawn never came to life, and losing the
    // connection released the first object properly.
    EXPECT_EQ(counts.startClient, 1);
    EXPECT_EQ(counts.networkDestroy, 1);
}

TEST(HostileTest, UnreliableStateOfAnUnknownObjectIsIgnored) {
    // it may trail the removal of its object or overtake its spawn
    Loopback net;
    ASSERT_TRUE(net.Start());
    LogCapture log;
    Bytes state = Raw().Number(3).Packed(99).Packed(1).Packed(0).Block(kCounterState).bytes();
    // The channel decides. State for an unknown id on the reliable channel ends the connection, as
    // a case above shows, but here late or early arrival is normal and must be harmless.
    ASSERT_TRUE(net.server.SendBytes(net.clientPeer(), kChannelUnreliable, state));
    int got = 0;
    net.client.RegisterHandler<NoteMsg>([&](const NoteMsg&) { ++got; });
    // State that is ignored leaves nothing to wait for, so a note follows it; its arrival shows
    // that the connection still works.
    ASSERT_TRUE(net.server.Send(net.clientPeer(), NoteMsg::Saying("after")));
    ASSERT_TRUE(net.PumpUntil([&] { return got == 1; }));
    EXPECT_TRUE(net.client.isConnected());
    EXPECT_EQ(log.Count(LogLevel::Warning), 0);
}

}  // namespace
}  // namespace ew::net
