// The figure that stands for another player: a simple body (legs, trunk, head in the player's
// colours) with the player's name above it. The server spawns one per player with a network
// identity, and the replicated name and position move its copy on every client; the copy its own
// player holds stays hidden, as nobody sees their own back.
#pragma once

#include <functional>
#include <set>
#include <string>

#include "engine/net/NetworkBehaviour.h"
#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"

namespace ew {
class GameObject;
class Scene;
class TextMesh;
}  // namespace ew

namespace ew::netplay {

inline constexpr const char* kAvatarTemplate = "Netplay/Avatar";

class Avatar : public Component {
public:
    // Drawn nowhere on this end: the host's own figure in the host's scene.
    bool hiddenHere = false;

    void Awake() override;
    void Update() override;

    // The name the label shows (the object's name, which NetworkName replicates).
    std::string label() const;
    // This end's own player (the client the server gave the object to).
    bool isOwn() const;

private:
    Handle<GameObject> body_;
    Handle<TextMesh> label_;
};

// On the server: who sees the avatar (the players who have joined, not a connection still
// logging in or refused). Sends no state of its own.
class AvatarObservers : public net::NetworkBehaviour {
public:
    AvatarObservers() { sendInterval = 9999.0f; }
    std::function<void(std::set<net::PeerId>&)> joined;
    bool OnRebuildObservers(std::set<net::PeerId>& observers, bool initial) override;
};

// Registers the avatar's template in a scene (both ends need it).
void RegisterAvatarTemplate(Scene& scene);

}  // namespace ew::netplay
