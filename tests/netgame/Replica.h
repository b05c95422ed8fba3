// Test helper: a loopback pair whose scenes both know "Net/Replica", an object with a network
// identity and the replicated components under test.
#pragma once

#include <functional>

#include "engine/net/Loopback.h"
#include "engine/net/NetworkIdentity.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"

namespace netgame::test {

class ReplicaNet : public ew::net::test::Loopback {
public:
    // `build` adds the components to each new replica, on both ends.
    explicit ReplicaNet(std::function<void(ew::GameObject*)> build) {
        for (ew::Engine* e : {&serverEngine, &clientEngine}) {
            e->scene().RegisterTemplate("Net/Replica", [build](ew::Scene& s) {
                ew::GameObject* go = s.CreateObject("Replica");
                go->AddComponent<ew::net::NetworkIdentity>()->assetId = "Net/Replica";
                build(go);
                return go;
            });
        }
    }

    ew::GameObject* SpawnReplica(ew::Vector3 at, std::optional<ew::net::PeerId> owner = std::nullopt) {
        ew::GameObject* go = serverEngine.scene().Instantiate("Net/Replica", at, ew::Quaternion(1, 0, 0, 0));
        server.Spawn(go, owner);
        return go;
    }

    ew::GameObject* CopyOf(ew::GameObject* serverObject) {
        auto* id = client.Find(serverObject->GetComponent<ew::net::NetworkIdentity>()->netId());
        return id ? id->gameObject() : nullptr;
    }
};

}  // namespace netgame::test
