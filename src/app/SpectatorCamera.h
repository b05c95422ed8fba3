// A free-flying camera for looking around the streamed world: WASD to move, the mouse to look
// (click to lock the pointer, Escape to free it), space and left shift for up and down, left
// control to go fast. It moves its own object (the streaming centre, so chunks follow it) and
// pitches the camera object under it.
#pragma once

#include <set>
#include <string>

#include "engine/render/WindowEvent.h"
#include "engine/scene/Component.h"

namespace ew {
class Transform;
}

namespace ew::app {

class SpectatorCamera : public Component {
public:
    Transform* pitchPivot = nullptr;  // the camera object, a child of this object
    float speed = 12;                 // units per second
    float fastFactor = 4;
    float lookDegreesPerPixel = 0.15f;
    float yaw = 0;
    float pitch = 20;  // degrees, positive looks down

    void HandleEvent(const WindowEvent& e);
    void Update() override;
    bool HoldsKey(const std::string& key) const { return held_.count(key) > 0; }

private:
    std::set<std::string> held_;
    float pendingDx_ = 0;
    float pendingDy_ = 0;
};

}  // namespace ew::app
