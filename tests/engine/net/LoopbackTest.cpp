// A server engine and a client engine in one process over ENet on 127.0.0.1: connecting,
// messages both ways, objects spawned with their state and kept in step, send intervals, scene
// objects, removal, disconnection and visibility by distance.
#include <gtest/gtest.h>

#include "Loopback.h"
#include "TestObjects.h"
#include "engine/core/Log.h"
#include "engine/net/NetworkProximityChecker.h"

namespace ew::net {
namespace {

using test::CounterOf;
using test::Lifecycle;
using test::Loopback;
using test::NoteMsg;

TEST(LoopbackTest, APortInUseIsRefusedAndAnotherServes) {
    Loopback first;
    ASSERT_TRUE(first.Start());
    Engine other;
    auto& second = other.services().Emplace<NetworkServer>(other);
    LogCapture log;
    // A failed Listen must leave the server able to try again, since the same object listens on
    // another port just below.
    EXPECT_FALSE(second.Listen("127.0.0.1", first.server.port()));
    EXPECT_TRUE(log.Contains("NetworkServer: cannot bind 127.0.0.1:" + std::to_string(first.server.port())));
    // retrying on another port, as a game picking a port would
    ASSERT_TRUE(second.Listen("127.0.0.1", 0));
    EXPECT_NE(second.port(), first.server.port());
    Engine clientEngine;
    auto& client = clientEngine.services().Emplace<NetworkClient>(clientEngine);
    ASSERT_TRUE(client.Connect("127.0.0.1", second.port()));
    // The first pair's pump drives all four engines: the second server and its client get their
    // frames as extras.
    first.extraEngines = {&other, &clientEngine};
    EXPECT_TRUE(first.PumpUntil([&] { return client.isConnected() && second.connections().size() == 1; }));
    EXPECT_EQ(first.server.connections().size(), 1u);  // the first server's client is untouched
}

TEST(LoopbackTest, MessagesTravelBothWaysInOrderWithEveryField) {
    Loopback net;
    std::vector<NoteMsg> atServer, atClient;
    PeerId from = 0;
    // The server stores each note and sends it back with "re: " before the text, so one round trip
    // tests the encoding in both directions.
    net.server.RegisterHandler<NoteMsg>([&](PeerId peer, const NoteMsg& m) {
        from = peer;
        atServer.push_back(m);
        NoteMsg reply = m;
        reply.text = "re: " + m.text;
        net.server.Send(peer, reply);
    });
    net.client.RegisterHandler<NoteMsg>([&](const NoteMsg& m) { atClient.push_back(m); });
    ASSERT_TRUE(net.Start());
    // Every field changes with i, so a mixed-up order would show. The numbers run from tiny to the
    // largest 32-bit value, to exercise short and long packed forms.
    for (int i = 0; i < 3; ++i)
        ASSERT_TRUE(net.client.Send(NoteMsg{"note " + std::to_string(i),
                                            0.5f * i,
                                            Vector3(i, -i, 2.5f),
                                            i == 1,
                                            {std::uint32_t(i), 300000u, 0xFFFFFFFFu}}));
    // A reply exists only after the server has handled its note, so three replies mean both lists
    // hold three entries and the indexing below stays in range.
    ASSERT_TRUE(net.PumpUntil([&] { return atClient.size() == 3; }));
    EXPECT_EQ(from, net.clientPeer());
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(atServer[i].text, "note " + std::to_string(i));
        EXPECT_EQ(atClient[i].text, "re: note " + std::to_string(i));
        // Exact comparison is right here: multiples of 0.5 have an exact float form and travel as
        // raw bits.
        EXPECT_EQ(atClient[i].value, 0.5f * i);
        EXPECT_EQ(atClient[i].at, Vector3(i, -i, 2.5f));
        EXPECT_EQ(atClient[i].flag, i == 1);
        EXPECT_EQ(atClient[i].numbers, (std::vector<std::uint32_t>{std::uint32_t(i), 300000u, 0xFFFFFFFFu}));
    }
}

// A connected pair in which both scenes know the ball's template. A spawn message names the asset
// and does not carry the object, so the client builds its copy from its own template. The two ends
// count their lifecycle calls separately, which lets a test say on which side something happened.
class SpawnTest : public ::testing::Test {
protected:
    void SetUp() override {
        test::RegisterBall(net.serverEngine.scene(), serverCounts);
        test::RegisterBall(net.clientEngine.scene(), clientCounts);
        ASSERT_TRUE(net.Start());
    }

    GameObject* SpawnBall(Vector3 at, std::optional<PeerId> owner) {
        GameObject* ball = net.serverEngine.scene().Instantiate("Test/Ball", at, math::Euler(Vector3(0, 90, 0)));
        // EXPECT, not ASSERT, because a function that returns a value cannot use gtest's fatal
        // checks.
        EXPECT_TRUE(net.server.Spawn(ball, owner));
        return ball;
    }

    // Matches the two ends by network id and answers null while the client has no such object. It
    // reads the id from the server's object, so it must not be called once that object has been
    // destroyed; tests then watch the spawned counts instead.
    GameObject* ClientCopy(GameObject* serverObject) {
        NetworkIdentity* id = net.client.Find(serverObject->GetComponent<NetworkIdentity>()->netId());
        return id ? id->gameObject() : nullptr;
    }

    Loopback net;
    Lifecycle serverCounts, clientCounts;
};

TEST_F(SpawnTest, ASpawnedObjectArrivesWithItsStateAndFollowsIt) {
    GameObject* ball =
        net.serverEngine.scene().Instantiate("Test/Ball", Vector3(1, 2, 3), math::Euler(Vector3(0, 90, 0)));
    // Set before the spawn and without SetDirty: the spawn message carries the full state of each
    // behaviour as it is at that moment.
    CounterOf(ball, 0)->value = 7;
    CounterOf(ball, 1)->value = 70;
    ASSERT_TRUE(net.server.Spawn(ball, net.clientPeer()));
    ASSERT_TRUE(net.PumpUntil([&] { return ClientCopy(ball) != nullptr; }));
    GameObject* copy = ClientCopy(ball);
    EXPECT_EQ(CounterOf(copy, 0)->value, 7u);
    EXPECT_EQ(CounterOf(copy, 1)->value, 70u);
    EXPECT_LT(glm::length(copy->transform().position() - Vector3(1, 2, 3)), 1e-5f);
    // The spawn's yaw of 90 turns forward from +z to +x, so this checks that the rotation came
    // across.
    EXPECT_LT(glm::length(copy->transform().forward() - Vector3(1, 0, 0)), 1e-4f);
    // The ball was spawned with this client as its owner, which is what gives the copy authority.
    EXPECT_TRUE(copy->GetComponent<NetworkIdentity>()->hasAuthority());
    EXPECT_TRUE(copy->GetComponent<NetworkIdentity>()->isClient());
    EXPECT_FALSE(copy->GetComponent<NetworkIdentity>()->isServer());
    EXPECT_EQ(clientCounts.startClient, 1);

    // both channels carry later changes
    CounterOf(ball, 0)->value = 9;
    // Changing the value alone sends nothing; the behaviour has to be marked for its state to go
    // out.
    CounterOf(ball, 0)->SetDirty();
    CounterOf(ball, 1)->value = 90;
    CounterOf(ball, 1)->SetDirty();
    ASSERT_TRUE(net.PumpUntil([&] { return CounterOf(copy, 0)->value == 9 && CounterOf(copy, 1)->value == 90; }));

    net.server.Destroy(ball);
    ASSERT_TRUE(net.PumpUntil([&] { return net.client.spawnedCount() == 0; }));
    net.Frames(1);  // the client's copy is destroyed at the end of its frame
    EXPECT_EQ(clientCounts.networkDestroy, 1);
    EXPECT_EQ(clientCounts.destroyed, 1);
    EXPECT_EQ(net.clientEngine.scene().Find("Ball"), nullptr);
    EXPECT_EQ(net.server.spawnedCount(), 0u);
}

TEST_F(SpawnTest, StateGoesOnlyWhenDirtyAndAtMostOncePerSendInterval) {
    GameObject* ball = SpawnBall(Vector3(0, 0, 0), std::nullopt);
    ASSERT_TRUE(net.PumpUntil([&] { return ClientCopy(ball) != nullptr; }));
    test::Counter* clean = CounterOf(ball, 0);
    test::Counter* busy = CounterOf(ball, 1);
    // Only one of the two counters is slowed down, and the other is never marked, so each rule is
    // seen on its own.
    busy->sendInterval = 1.0f;
    // 100 frames of 0.02 s are two seconds of the server's clock
    for (int i = 0; i < 100; ++i) {
        ++busy->value;
        busy->SetDirty();
        // Runs single frames instead of the pump, since the test needs an exact amount of engine
        // time and has no condition to wait for.
        net.Frame();
    }
    // The client got this counter's first value with the spawn, which is not counted here; without
    // SetDirty nothing more is written.
    EXPECT_EQ(clean->serialized, 0);
    // The counter is dirty in all 100 frames, but one send a second over two seconds allows 2, or
    // 3 if one goes out right at the start.
    EXPECT_GE(busy->serialized, 2);
    EXPECT_LE(busy->serialized, 3);
    EXPECT_FALSE(ClientCopy(ball)->GetComponent<NetworkIdentity>()->hasAuthority());
}

TEST_F(SpawnTest, AnObjectRemovedOnTheServerOrDestroyedThereLeavesTheClient) {
    GameObject* kept = SpawnBall(Vector3(0, 0, 0), std::nullopt);
    GameObject* removed = SpawnBall(Vector3(5, 0, 0), std::nullopt);
    ASSERT_TRUE(net.PumpUntil([&] { return net.client.spawnedCount() == 2; }));
    // destroying the object on the server, not through the layer, removes it too
    net.serverEngine.scene().Destroy(removed);
    // The server has to notice by itself that the object is gone and tell the client. From here on
    // `removed` points to a destroyed object and is not used again.
    ASSERT_TRUE(net.PumpUntil([&] { return net.client.spawnedCount() == 1; }));
    EXPECT_NE(ClientCopy(kept), nullptr);
    EXPECT_EQ(net.server.spawnedCount(), 1u);
}

TEST_F(SpawnTest, ClosingTheConnectionLetsGoOfEveryObject) {
    SpawnBall(Vector3(0, 0, 0), std::nullopt);
    SpawnBall(Vector3(1, 0, 0), std::nullopt);
    ASSERT_TRUE(net.PumpUntil([&] { return net.client.spawnedCount() == 2; }));
    bool told = false;
    net.client.onDisconnected = [&] { told = true; };
    net.client.Disconnect();
    // The callback covers the client's end and the empty list the server's, so both have finished
    // before anything is counted.
    ASSERT_TRUE(net.PumpUntil([&] { return told && net.server.connections().empty(); }));
    EXPECT_EQ(net.client.spawnedCount(), 0u);
    // Both copies are told that they leave the network although no removal message came for them.
    EXPECT_EQ(clientCounts.networkDestroy, 2);
    // Destruction takes effect at the end of a frame, so the scene is searched one frame later.
    net.Frames(1);
    EXPECT_EQ(net.clientEngine.scene().Find("Ball"), nullptr);
    EXPECT_EQ(net.server.spawnedCount(), 2u);  // the server's objects stay
}

TEST_F(SpawnTest, SceneObjectsAreWokenBySceneIdAndOnlyDeactivatedWhenRemoved) {
    Lifecycle doorCounts;
    GameObject* doors[2];
    Engine* engines[2] = {&net.serverEngine, &net.clientEngine};
    for (int i = 0; i < 2; ++i) {
        doors[i] = engines[i]->scene().CreateObject("Door");
        // The same scene id on both ends is what pairs the doors. Neither comes from a template,
        // so the client can only look for the door it already has.
        doors[i]->AddComponent<NetworkIdentity>()->sceneId = 5;
        doors[i]->AddComponent<test::Counter>();
        // Both probes share one counter here, so the totals below cover the two ends together.
        doors[i]->AddComponent<test::LifecycleProbe>()->counts = &doorCounts;
    }
    // The client's door waits switched off; the spawn has to find it in that state and switch it
    // on.
    doors[1]->SetActive(false);
    CounterOf(doors[0], 0)->value = 3;
    ASSERT_TRUE(net.server.Spawn(doors[0]));
    ASSERT_TRUE(net.PumpUntil([&] { return net.client.spawnedCount() == 1; }));
    EXPECT_TRUE(doors[1]->activeSelf());
    EXPECT_EQ(CounterOf(doors[1], 0)->value, 3u);

    net.server.Destroy(doors[0]);
    ASSERT_TRUE(net.PumpUntil([&] { return net.client.spawnedCount() == 0; }));
    net.Frames(1);
    // A scene object was not made by the spawn, so removal must leave it in place, switched off
    // and ready to be woken again.
    EXPECT_FALSE(doors[1]->IsDestroyed());
    EXPECT_FALSE(doors[1]->activeSelf());
    EXPECT_EQ(doorCounts.networkDestroy, 1);
    EXPECT_EQ(doorCounts.destroyed, 1);  // the server's door, not the client's
}

TEST_F(SpawnTest, ProximityShowsAnObjectOnlyNearTheConnectionsOwnObject) {
    // Distances are measured from this object at the origin. Without one the connection would have
    // no place to look from.
    SpawnBall(Vector3(0, 0, 0), net.clientPeer());  // the connection's own object
    net.serverEngine.scene().RegisterTemplate("Test/Thing", [](Scene& s) {
        GameObject* go = s.CreateObject("Thing");
        go->AddComponent<NetworkIdentity>()->assetId = "Test/Thing";
        auto* checker = go->AddComponent<NetworkProximityChecker>();
        // The server decides who sees an object, so the range and interval are set on its template
        // alone. At 0.02 s a frame, 0.1 s means a fresh look about every 5 frames.
        checker->visRange = 5;
        checker->visUpdateInterval = 0.1f;
        return go;
    });
    net.clientEngine.scene().RegisterTemplate("Test/Thing", [](Scene& s) {
        GameObject* go = s.CreateObject("Thing");
        go->AddComponent<NetworkIdentity>()->assetId = "Test/Thing";
        go->AddComponent<NetworkProximityChecker>();
        return go;
    });
    GameObject* near = net.serverEngine.scene().Instantiate("Test/Thing", Vector3(3, 0, 0), Quaternion(1, 0, 0, 0));
    GameObject* far = net.serverEngine.scene().Instantiate("Test/Thing", Vector3(30, 0, 0), Quaternion(1, 0, 0, 0));
    ASSERT_TRUE(net.server.Spawn(near));
    ASSERT_TRUE(net.server.Spawn(far));
    // The two are the connection's own ball and the thing at distance 3, inside the range of 5.
    // The one at 30 must not arrive.
    ASSERT_TRUE(net.PumpUntil([&] { return net.client.spawnedCount() == 2; }));
    EXPECT_NE(ClientCopy(near), nullptr);
    EXPECT_EQ(ClientCopy(far), nullptr);

    // they swap places: the next rebuild hides one and shows the other
    near->transform().SetPosition(Vector3(0, 0, 30));
    // Now 4 away, though straight up, and the other is 30 away along z, so the results must turn
    // round.
    far->transform().SetPosition(Vector3(0, 4, 0));
    ASSERT_TRUE(net.PumpUntil([&] { return ClientCopy(far) != nullptr && ClientCopy(near) == nullptr; }));
    // The server's own list must agree with what the client shows: moving out of range takes the
    // connection off the list, not just the copy off the client.
    EXPECT_EQ(far->GetComponent<NetworkIdentity>()->observers(), std::set<PeerId>{net.clientPeer()});
    EXPECT_TRUE(near->GetComponent<NetworkIdentity>()->observers().empty());

    // forced hidden and owned by nobody: nobody sees it
    far->GetComponent<NetworkProximityChecker>()->forceHidden = true;
    // It is still 4 away and would be in range, so being hidden has to win over distance. The
    // object that remains is the connection's own ball.
    ASSERT_TRUE(net.PumpUntil([&] { return ClientCopy(far) == nullptr; }));
    EXPECT_EQ(net.client.spawnedCount(), 1u);
}

}  // namespace
}  // namespace ew::net
