// Test helper: a game message with one field of each kind, and networked behaviours that count
// what the layer does to them, with the templates both engines register.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/net/NetworkBehaviour.h"
#include "engine/net/NetworkIdentity.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"

namespace ew::net::test {

struct NoteMsg {
    static constexpr std::uint16_t MsgId = 500;
    std::string text;
    float value = 0;
    Vector3 at{0, 0, 0};
    bool flag = false;
    std::vector<std::uint32_t> numbers;

    static NoteMsg Saying(std::string text) {
        NoteMsg m;
        m.text = std::move(text);
        return m;
    }

    void Serialize(NetworkWriter& w) const {
        w.WriteString(text);
        w.WriteFloat(value);
        w.WriteVector3(at);
        w.WriteBool(flag);
        w.WritePackedUInt32(static_cast<std::uint32_t>(numbers.size()));
        for (std::uint32_t n : numbers)
            w.WritePackedUInt32(n);
    }
    void Deserialize(NetworkReader& r) {
        text = r.ReadString();
        value = r.ReadFloat();
        at = r.ReadVector3();
        flag = r.ReadBool();
        std::uint32_t count = r.ReadCount(64);
        for (std::uint32_t i = 0; i < count && r.ok(); ++i)
            numbers.push_back(r.ReadPackedUInt32());
    }
};

// A number replicated from the server; counts its serialisations and the updates it received.
class Counter : public NetworkBehaviour {
public:
    std::uint32_t value = 0;
    int serialized = 0;
    int updates = 0;

    bool OnSerialize(NetworkWriter& w, bool initial) override {
        if (!initial)
            ++serialized;
        w.WritePackedUInt32(value);
        return true;
    }
    void OnDeserialize(NetworkReader& r, bool initial) override {
        std::uint32_t v = r.ReadPackedUInt32();
        if (!r.ok())
            return;
        value = v;
        if (!initial)
            ++updates;
    }
};

// What happened to objects of a template, kept outside them so it outlives them.
struct Lifecycle {
    int startClient = 0;
    int networkDestroy = 0;
    int destroyed = 0;
};

class LifecycleProbe : public NetworkBehaviour {
public:
    Lifecycle* counts = nullptr;
    void OnStartClient() override { ++counts->startClient; }
    void OnNetworkDestroy() override { ++counts->networkDestroy; }
    void OnDestroy() override { ++counts->destroyed; }
};

// "Test/Ball": an identity, a Counter on the reliable channel and one on the unreliable one,
// and a probe.
inline void RegisterBall(Scene& scene, Lifecycle& counts) {
    scene.RegisterTemplate("Test/Ball", [&counts](Scene& s) {
        GameObject* go = s.CreateObject("Ball");
        go->AddComponent<NetworkIdentity>()->assetId = "Test/Ball";
        go->AddComponent<Counter>();
        go->AddComponent<Counter>()->channel = kChannelUnreliable;
        go->AddComponent<LifecycleProbe>()->counts = &counts;
        return go;
    });
}

inline Counter* CounterOf(GameObject* go, int index) {
    return go->GetComponents<Counter>().at(index);
}

}  // namespace ew::net::test
