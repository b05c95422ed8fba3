// The platform's headset support for one running game: a device is loaded by name, and the
// headset mode (the view shown through the device) is switched on and off. One per scene, on an
// object of its own, and the service of its engine while it lives (Headset::Of / Current).
//
// Loading takes effect when the frame it was asked in ends, as a real device's runtime does: a
// caller that wants to switch the mode on after loading waits a frame. The empty name and "None"
// unload the device (switching the mode off). Which names mean what is the platform's choice;
// the desktop support answers every other name with the split view on the screen
// (SplitViewDevice), since that is the only viewer a desktop has. `makeDevice` replaces that
// choice (tests, other platforms): it may answer nullptr for a name it does not know, which
// leaves no device loaded and logs a warning.
//
// The mode shows the scene's main camera through the device. Switching it on without a device or
// without a main camera logs a warning and leaves it off. When the head camera goes away while
// the mode is on, the mode ends.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/scene/Component.h"
#include "engine/xr/HeadsetDevice.h"

namespace ew::xr {

class Headset : public Component {
public:
    // The headset support of the game `component` runs in, or of the running game; nullptr
    // where the scene has none.
    static Headset* Of(const Component& component);
    static Headset* Current();

    std::function<std::unique_ptr<HeadsetDevice>(const std::string& name)> makeDevice;
    // The steepest the head may look up or down when the game turns it, in degrees.
    float maxHeadPitch = 89;

    void LoadDeviceByName(const std::string& name);
    // The name of the loaded device, empty when none is.
    std::string loadedDeviceName() const;
    HeadsetDevice* device() const { return device_.get(); }

    bool isOn() const { return on_; }
    // True when the mode is on afterwards.
    bool SetOn(bool on);

    // Turns the head of a device without tracking by these degrees: yaw to the right, pitch
    // downwards (the head camera's Euler angles). Ignored while the mode is off or the device
    // tracks the head. The head starts looking straight ahead whenever the mode comes on.
    void TurnHead(float yawDegrees, float pitchDegrees);
    float headYaw() const { return headYaw_; }
    float headPitch() const { return headPitch_; }

    void Awake() override;
    void LateUpdate() override;
    void OnDestroy() override;

private:
    Routine FinishLoading(std::string name);
    void Unload();

    std::unique_ptr<HeadsetDevice> device_;
    Handle<Camera> head_;
    RoutineId loading_ = 0;
    bool on_ = false;
    float headYaw_ = 0;
    float headPitch_ = 0;
};

}  // namespace ew::xr
