// The replicated name, position and clock over a loopback connection, the position's server-only
// tick, and the client-side destroy fix.
#include <gtest/gtest.h>

#include <cmath>

#include "Replica.h"
#include "engine/core/Log.h"
#include "netgame/NetworkDestroyFix.h"
#include "netgame/NetworkName.h"
#include "netgame/NetworkPosition.h"
#include "netgame/NetworkTime.h"

namespace netgame {
namespace {

using test::ReplicaNet;

TEST(ReplicatedTest, TheNameArrivesWithTheSpawnAndFollowsRenames) {
    ReplicaNet net([](ew::GameObject* go) { go->AddComponent<NetworkName>(); });
    ASSERT_TRUE(net.Start());
    // Built by hand instead of with SpawnReplica(), which spawns at once: the name has to be set
    // before Spawn() to travel with it.
    ew::GameObject* rider =
        net.serverEngine.scene().Instantiate("Net/Replica", ew::Vector3(0, 0, 0), ew::Quaternion(1, 0, 0, 0));
    rider->name = "Rider of Ember";
    ASSERT_TRUE(net.server.Spawn(rider));
    ASSERT_TRUE(net.PumpUntil([&] { return net.CopyOf(rider) != nullptr; }));
    // The client's template names its object "Replica", so this name can only have come from the
    // server with the spawn.
    EXPECT_EQ(net.CopyOf(rider)->name, "Rider of Ember");
    rider->name = "Rider of Ash";
    ASSERT_TRUE(net.PumpUntil([&] { return net.CopyOf(rider)->name == "Rider of Ash"; }));
    EXPECT_EQ(net.CopyOf(rider)->GetComponent<NetworkName>()->channel, ew::net::kChannelUnreliable);
}

TEST(ReplicatedTest, ThePositionIsComparedEveryTickAndSentOnlyWhenItMoved) {
    ReplicaNet net([](ew::GameObject* go) { go->AddComponent<NetworkPosition>(); });
    ASSERT_TRUE(net.Start());
    ew::GameObject* ball = net.SpawnReplica(ew::Vector3(5, 0, 0));
    auto* pos = ball->GetComponent<NetworkPosition>();
    EXPECT_EQ(pos->tr, &ball->transform());
    // the first tick comes one tick rate after the spawn
    net.Frames(4);
    // last still holds its initial zero, so no tick has run in four frames; after seven, one has.
    // At 0.02 s a frame the first tick falls between about 0.08 s and 0.14 s after the spawn.
    EXPECT_EQ(pos->last, ew::Vector3(0, 0, 0));
    net.Frames(3);
    EXPECT_EQ(pos->last, ew::Vector3(5, 0, 0));
    ASSERT_TRUE(net.PumpUntil([&] { return net.CopyOf(ball) != nullptr; }));
    EXPECT_EQ(net.CopyOf(ball)->transform().position(), ew::Vector3(5, 0, 0));

    ball->transform().SetPosition(ew::Vector3(-2, 3, 4.5f));
    ASSERT_TRUE(net.PumpUntil([&] { return net.CopyOf(ball)->transform().position() == ew::Vector3(-2, 3, 4.5f); }));
    // still: each tick finds no change and nothing stays marked to send
    net.Frames(10);
    pos->Tick();
    EXPECT_FALSE(pos->dirty());
    ball->transform().SetPosition(ew::Vector3(1, 1, 1));
    // Called by hand with no frame after it, so that the flag can be read before a send clears it.
    pos->Tick();
    EXPECT_TRUE(pos->dirty());
    EXPECT_EQ(pos->last, ew::Vector3(1, 1, 1));
}

TEST(ReplicatedTest, TickOnAClientOnlyWarns) {
    ReplicaNet net([](ew::GameObject* go) { go->AddComponent<NetworkPosition>(); });
    ASSERT_TRUE(net.Start());
    ew::GameObject* ball = net.SpawnReplica(ew::Vector3(5, 0, 0));
    ASSERT_TRUE(net.PumpUntil([&] { return net.CopyOf(ball) != nullptr; }));
    auto* copy = net.CopyOf(ball)->GetComponent<NetworkPosition>();
    // Moves the copy away from last, so a tick that got as far as comparing would have changed
    // last and marked the component dirty.
    copy->transform().SetPosition(ew::Vector3(9, 9, 9));
    ew::LogCapture log;
    copy->Tick();
    EXPECT_TRUE(log.Contains("[Server] function 'NetworkPosition::Tick()' called on client"));
    EXPECT_FALSE(copy->dirty());
    EXPECT_EQ(copy->last, ew::Vector3(0, 0, 0));
}

// Reads the shared clock from inside its engine's frame, as game code does.
class ClockReader : public ew::Component {
public:
    float seen = -1;
    void Update() override { seen = NetworkTime::time(); }
};

TEST(ReplicatedTest, EveryClientReadsTheServersClockAndItIsSentAgainEveryMinute) {
    ReplicaNet net([](ew::GameObject* go) { go->AddComponent<NetworkTime>(); });
    auto* serverClock = net.serverEngine.scene().CreateObject("Clock")->AddComponent<ClockReader>();
    auto* clientClock = net.clientEngine.scene().CreateObject("Clock")->AddComponent<ClockReader>();
    // Gives the server a lead of 10 s, 500 frames of 0.02 s, so that the client's own time cannot
    // be mistaken for the shared clock.
    for (int i = 0; i < 500; ++i)
        net.serverEngine.Frame(ew::net::test::kFrame);  // the server ran 10 s before
    ASSERT_TRUE(net.Start());
    ew::GameObject* clock = net.SpawnReplica(ew::Vector3(0, 0, 0));
    ASSERT_TRUE(net.PumpUntil([&] { return net.CopyOf(clock) != nullptr; }));
    net.Frames(1);
    auto gap = [&] { return std::fabs(clientClock->seen - static_cast<float>(net.serverEngine.time())); };
    EXPECT_LT(gap(), 0.2f);
    // The engines' own times are still more than 9 s apart, so the small gap must come from an
    // offset applied on the client.
    EXPECT_GT(net.serverEngine.time() - net.clientEngine.time(), 9.0);
    EXPECT_EQ(serverClock->seen, static_cast<float>(net.serverEngine.time()));  // the server's own offset stays 0

    // the client's clock runs slow for a while; the next minute's send sets it right
    net.clientEngine.timeScale = 0.5f;
    // 1000 frames are 20 s on the server but 10 s on the client at half speed, so the gap grows to
    // about 10 s, well over the 5 s checked below.
    net.Frames(1000);
    net.clientEngine.timeScale = 1.0f;
    net.Frames(1);
    EXPECT_GT(gap(), 5.0f);
    ASSERT_TRUE(net.PumpUntil([&] { return gap() < 0.2f; }, 3000));
    // The server stood at about 30 s when the wait began; having reached 60 s shows that the
    // correction came from the repeated send and not from resetting the scale.
    EXPECT_GE(net.serverEngine.time(), 60.0);
}

// Counts OnDestroy() calls in an int owned by the test. The pointer has to be set before the
// component is destroyed, as it is not checked.
class Probe : public ew::Component {
public:
    int* destroyed = nullptr;
    void OnDestroy() override { ++*destroyed; }
};

TEST(ReplicatedTest, TheDestroyFixRunsEveryComponentsOnDestroyOnceOnTheClient) {
    struct Case {
        const char* what;
        bool sceneObject;
        bool fix;
        int destroyedOnClient;
        bool goneOnClient;
    };
    const Case cases[] = {
        {"a scene object without the fix is only deactivated", true, false, 0, false},
        {"a scene object with the fix is destroyed", true, true, 1, true},
        {"a spawned object is destroyed once, with the fix or without", false, true, 1, true},
        {"a spawned object without the fix", false, false, 1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Declared before net, so the counters outlive the engines whose probes point at them.
        int destroyed[2] = {0, 0};  // server, client
        ReplicaNet net([](ew::GameObject*) {});
        ew::GameObject* objects[2] = {};
        ew::Engine* engines[2] = {&net.serverEngine, &net.clientEngine};
        for (int side = 0; side < 2; ++side) {
            int* count = &destroyed[side];
            // count is captured by value because the template keeps this function after the loop
            // pass has ended; c may be a reference, since the case outlives net.
            auto build = [&c, count](ew::GameObject* go) {
                if (c.fix)
                    go->AddComponent<NetworkDestroyFix>();
                go->AddComponent<Probe>()->destroyed = count;
            };
            if (c.sceneObject) {
                objects[side] = engines[side]->scene().CreateObject("Placed");
                // Both ends get the same sceneId, so that the server's spawn can refer to the
                // object the client already has.
                objects[side]->AddComponent<ew::net::NetworkIdentity>()->sceneId = 77;
                build(objects[side]);
            } else {
                engines[side]->scene().RegisterTemplate("Net/Spawned", [build](ew::Scene& s) {
                    ew::GameObject* go = s.CreateObject("Placed");
                    go->AddComponent<ew::net::NetworkIdentity>()->assetId = "Net/Spawned";
                    build(go);
                    return go;
                });
            }
        }
        // A handle turns false once its object is destroyed, where a plain pointer would dangle.
        ew::Handle<ew::GameObject> placedOnClient = c.sceneObject ? objects[1]->handle() : ew::Handle<ew::GameObject>();
        ASSERT_TRUE(net.Start());
        if (!c.sceneObject)
            objects[0] =
                net.serverEngine.scene().Instantiate("Net/Spawned", ew::Vector3(0, 0, 0), ew::Quaternion(1, 0, 0, 0));
        ASSERT_TRUE(net.server.Spawn(objects[0]));
        ASSERT_TRUE(net.PumpUntil([&] { return net.client.spawnedCount() == 1; }));
        net.server.Destroy(objects[0]);
        ASSERT_TRUE(net.PumpUntil([&] { return net.client.spawnedCount() == 0; }));
        // Leaves time for a second OnDestroy() to show up before the counts are compared.
        net.Frames(2);
        EXPECT_EQ(destroyed[0], 1);
        EXPECT_EQ(destroyed[1], c.destroyedOnClient);
        if (c.sceneObject) {
            EXPECT_EQ(!placedOnClient, c.goneOnClient);
            if (placedOnClient) {
                EXPECT_FALSE(placedOnClient->activeSelf());
            }
        } else {
            EXPECT_EQ(net.clientEngine.scene().Find("Placed"), nullptr);
        }
    }
}

}  // namespace
}  // namespace netgame
