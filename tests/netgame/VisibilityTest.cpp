// Who sees an object under NetworkProximityCheckerCustom: the owners of the colliders within
// its range (found through the collider's object or its nearest ancestor with an identity),
// only its own connection when forced hidden, nobody with the 2-D method, and no decision with
// an unknown method; and the rule at work over a loopback connection.
#include <gtest/gtest.h>

#include "Replica.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/Collider.h"
#include "netgame/NetworkProximityCheckerCustom.h"

namespace netgame {
namespace {

using Checker = NetworkProximityCheckerCustom;
using test::ReplicaNet;
using Peers = std::set<ew::net::PeerId>;

// A player: an identity owned by `peer` at the root, its collider on a child object.
ew::GameObject* MakePlayer(ew::Scene& scene, ew::Vector3 at, std::optional<ew::net::PeerId> peer) {
    ew::GameObject* root = scene.CreateObject("Player");
    root->transform().SetPosition(at);
    root->AddComponent<ew::net::NetworkIdentity>()->connectionToClient = peer;
    ew::GameObject* body = scene.CreateObject("Body", root);
    body->transform().localPosition = ew::Vector3(0, 1, 0);
    body->AddComponent<ew::SphereCollider>()->radius = 0.5f;
    return root;
}

TEST(VisibilityTest, TheObserversAreTheOwnersOfTheCollidersInRange) {
    ew::Engine engine;
    ew::PhysicsWorld world{engine};
    MakePlayer(engine.scene(), ew::Vector3(3, -1, 0), 11);            // body at (3, 0, 0): in range
    MakePlayer(engine.scene(), ew::Vector3(0, -1, 5.4f), 12);         // body surface at 4.9: in range
    MakePlayer(engine.scene(), ew::Vector3(0, -1, -9), 13);           // out of range
    MakePlayer(engine.scene(), ew::Vector3(1, -1, 1), std::nullopt);  // near but nobody's
    ew::GameObject* box = engine.scene().CreateObject("Crate");       // a collider with no identity above it
    box->AddComponent<ew::BoxCollider>();

    ew::GameObject* thing = engine.scene().CreateObject("Thing");
    auto* own = thing->AddComponent<ew::net::NetworkIdentity>();
    own->connectionToClient = 20;
    auto* checker = thing->AddComponent<Checker>();
    checker->visRange = 5;

    struct Case {
        const char* what;
        int method;
        bool forceHidden;
        bool decides;
        Peers observers;
    };
    const Case cases[] = {
        {"3-D overlap", 0, false, true, {11, 12}},
        {"forced hidden: its own connection only", 0, true, true, {20}},
        {"2-D: no 2-D colliders in this engine", 1, false, true, {}},
        {"an unknown method decides nothing", 2, false, false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        checker->checkMethod = static_cast<Checker::CheckMethod>(c.method);
        checker->forceHidden = c.forceHidden;
        Peers observers;
        EXPECT_EQ(checker->OnRebuildObservers(observers, false), c.decides);
        EXPECT_EQ(observers, c.observers);
    }
    own->connectionToClient.reset();
    checker->forceHidden = true;
    Peers observers;
    EXPECT_TRUE(checker->OnRebuildObservers(observers, true));
    EXPECT_TRUE(observers.empty());
}

TEST(VisibilityTest, AClientSeesTheObjectWhileItsPlayerIsNear) {
    ReplicaNet net([](ew::GameObject* go) {
        auto* checker = go->AddComponent<Checker>();
        checker->visRange = 5;
        checker->visUpdateInterval = 0.1f;
    });
    ew::PhysicsWorld world{net.serverEngine};
    ASSERT_TRUE(net.Start());
    ew::GameObject* player = MakePlayer(net.serverEngine.scene(), ew::Vector3(0, -1, 0), net.clientPeer());
    ew::GameObject* thing = net.SpawnReplica(ew::Vector3(2, 0, 0));
    ASSERT_TRUE(net.PumpUntil([&] { return net.CopyOf(thing) != nullptr; }));
    player->transform().SetPosition(ew::Vector3(40, -1, 0));
    ASSERT_TRUE(net.PumpUntil([&] { return net.client.spawnedCount() == 0; }));
    player->transform().SetPosition(ew::Vector3(1, -1, 0));
    ASSERT_TRUE(net.PumpUntil([&] { return net.CopyOf(thing) != nullptr; }));
}

}  // namespace
}  // namespace netgame
