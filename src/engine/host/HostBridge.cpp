// The bridge's state: the host in use, the methods open to it and the queued messages.
#include "engine/host/HostBridge.h"

#include <exception>

#include "engine/core/Log.h"
#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"

namespace ew {
namespace {

// Calls to the host go straight through to the current HostApplication, while messages from it
// wait in a queue until Deliver matches each one to a scene object and a registered method. All of
// this lives in one process-wide BridgeState with no lock, so its users must share a thread.
// Attach ties the queue to an engine's frame start. Guarded wraps the calls in both directions, so
// an exception becomes a logged warning.
struct Registration {
    Handle<Component> owner;
    std::string method;
    HostBridge::Method fn;
};

struct Message {
    std::string object;
    std::string method;
    std::string argument;
};

struct BridgeState {
    std::shared_ptr<HostApplication> host = std::make_shared<NullHost>();
    std::vector<Registration> methods;
    std::vector<Message> queue;
};

BridgeState& State() {
    static BridgeState state;
    return state;
}

template <class F>
void Guarded(std::string_view method, F&& f) {
    try {
        f();
    } catch (const std::exception& e) {
        Log::Warning("Host: call " + std::string(method) + " failed: " + e.what());
    } catch (...) {
        Log::Warning("Host: call " + std::string(method) + " failed");
    }
}

}  // namespace

HostApplication& HostBridge::Host() { return *State().host; }

void HostBridge::SetHost(std::shared_ptr<HostApplication> host) {
    State().host = host ? std::move(host) : std::make_shared<NullHost>();
}

void HostBridge::Call(std::string_view method) {
    // The local copy keeps the host alive through the call, even if the call itself leads to
    // SetHost replacing it.
    auto host = State().host;
    Guarded(method, [&] { host->Call(method); });
}

void HostBridge::Call(std::string_view method, std::string_view a1, std::string_view a2, std::string_view a3) {
    auto host = State().host;
    Guarded(method, [&] { host->Call(method, a1, a2, a3); });
}

void HostBridge::RegisterMethod(Component* owner, std::string method, Method fn) {
    auto& methods = State().methods;
    // Entries of destroyed components are dropped here, so the list does not keep growing as
    // scenes come and go.
    std::erase_if(methods, [](const Registration& r) { return !r.owner; });
    methods.push_back({owner->handle(), std::move(method), std::move(fn)});
}

void HostBridge::Post(std::string objectName, std::string method, std::string argument) {
    State().queue.push_back({std::move(objectName), std::move(method), std::move(argument)});
}

std::size_t HostBridge::PendingCount() { return State().queue.size(); }

int HostBridge::Deliver(Scene& scene) {
    auto& state = State();
    if (state.queue.empty()) return 0;
    std::vector<Message> messages;
    messages.swap(state.queue);  // messages posted while delivering wait for the next frame
    int delivered = 0;
    for (const Message& m : messages) {
        GameObject* target = scene.Find(m.object);
        if (!target) {
            Log::Warning("Host: no active object named '" + m.object + "' for " + m.method);
            continue;
        }
        // The function is copied out of the list because running it may register more methods,
        // which can move or erase the entries.
        HostBridge::Method fn;
        for (const Registration& r : state.methods) {
            Component* c = r.owner.Get();
            // The first match wins, so a second registration of the same name on the same object
            // is not reached while the first one's owner lives.
            if (c && c->gameObject() == target && r.method == m.method) {
                fn = r.fn;
                break;
            }
        }
        if (!fn) {
            Log::Warning("Host: '" + m.object + "' has no method '" + m.method + "' open to the host");
            continue;
        }
        Guarded(m.method, [&] { fn(m.argument); });
        // Counts a method that was found and run, including one that threw, since Guarded has
        // already absorbed the exception.
        ++delivered;
    }
    return delivered;
}

void HostBridge::Attach(Engine& engine) {
    Engine* e = &engine;
    engine.AddFrameStartHook([e] {
        // The tick comes before delivery, so a message the host posts while ticking arrives in
        // this same frame.
        State().host->Tick(e->unscaledDeltaTime());
        Deliver(e->scene());
    });
}

void HostBridge::ClearForTests() {
    auto& state = State();
    state.host = std::make_shared<NullHost>();
    state.methods.clear();
    state.queue.clear();
}

}  // namespace ew
