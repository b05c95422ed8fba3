// The two directions of the bridge between the game and its host application.
//
// Game -> host: HostBridge::Call(...) forwards to the current host; a host that fails (throws)
// is logged and ignored, because the game never depends on a host call succeeding.
//
// Host -> game: the host posts (object name, method name, argument). Messages are delivered at
// the start of the next frame to the active scene object of that name, and only to a method that
// one of its components registered with RegisterMethod. Anything else is refused with a logged
// warning: the host cannot reach arbitrary code, and a bad message never crashes the game.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/host/HostApplication.h"
#include "engine/scene/Component.h"

namespace ew {

class Engine;
class Scene;

class HostBridge {
public:
    using Method = std::function<void(const std::string&)>;

    // The host in use; a NullHost until the application sets one.
    static HostApplication& Host();
    static void SetHost(std::shared_ptr<HostApplication> host);

    static void Call(std::string_view method);
    static void Call(std::string_view method, std::string_view arg1, std::string_view arg2, std::string_view arg3);

    // Makes `method` of `owner` reachable from the host through owner's scene object name.
    // The registration ends when the component is destroyed.
    static void RegisterMethod(Component* owner, std::string method, Method fn);

    // Queues a message from the host; delivered by Deliver at the next frame start.
    static void Post(std::string objectName, std::string method, std::string argument);
    // Delivers queued messages into `scene`; returns how many reached a method.
    static int Deliver(Scene& scene);
    // Installs the per-frame delivery and host tick into an engine.
    static void Attach(Engine& engine);
    static std::size_t PendingCount();
    static void ClearForTests();
};

}  // namespace ew
