// The headset support of one game: device loading at the end of a frame, the mode on and off,
// the head turned by the game where the device does not track it (Headset.h).
#include "engine/xr/Headset.h"

#include <cmath>

#include "engine/core/Log.h"
#include "engine/math/MathUtil.h"
#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Services.h"

namespace ew::xr {
namespace {

// Keeps one viewer device and its on/off state. A load request starts a routine that swaps the
// device at the end of the frame; SetOn then hands the main camera to that device, LateUpdate
// syncs the eyes while the mode is on, and TurnHead rotates the camera when the device has no
// tracking. The mode is on only while a device is loaded, so Unload switches it off first.
bool UnloadsDevice(const std::string& name) {
    return name.empty() || name == "None";
}

}  // namespace

Headset* Headset::Of(const Component& component) {
    return Services::Of(component).Find<Headset>();
}

Headset* Headset::Current() {
    return Services::Current().Find<Headset>();
}

void Headset::Awake() {
    Services::Of(*this).Provide(this);
}

void Headset::OnDestroy() {
    Unload();
    Services::Of(*this).Withdraw(this);
}

void Headset::LoadDeviceByName(const std::string& name) {
    // A newer request cancels the waiting one, so of two loads in one frame only the last takes
    // effect.
    if (loading_)
        StopRoutine(loading_);
    loading_ = StartRoutine(FinishLoading(name));
}

Routine Headset::FinishLoading(std::string name) {
    co_await EndOfFrame{};
    loading_ = 0;
    // Asking for the device already loaded keeps it, and the mode stays on if it was.
    if (device_ && device_->name() == name)
        co_return;
    Unload();
    if (UnloadsDevice(name))
        co_return;
    device_ = makeDevice ? makeDevice(name) : std::make_unique<SplitViewDevice>(name);
    if (!device_)
        Log::Warning("Headset: LoadDeviceByName() - no device named " + name);
}

void Headset::Unload() {
    // Comes before the reset, since SetOn needs the device to give the camera back.
    SetOn(false);
    device_.reset();
}

std::string Headset::loadedDeviceName() const {
    return device_ ? device_->name() : std::string();
}

bool Headset::SetOn(bool on) {
    if (on == on_)
        return on_;
    if (!on) {
        if (device_)
            device_->End();
        head_ = {};
        on_ = false;
        return false;
    }
    if (!device_) {
        Log::Warning("Headset: SetOn() - no device loaded");
        return false;
    }
    Camera* head = Camera::FindMain(scene());
    if (!head) {
        Log::Warning("Headset: SetOn() - no main camera");
        return false;
    }
    head_ = head->handle<Camera>();
    headYaw_ = 0;
    headPitch_ = 0;
    device_->Begin(*head);
    on_ = true;
    return true;
}

void Headset::TurnHead(float yawDegrees, float pitchDegrees) {
    Camera* head = head_.Get();
    if (!on_ || !head || !device_ || device_->tracksHead())
        return;
    // fmod drops whole turns and keeps the sign: 350 plus 20 gives 10, -350 minus 20 gives -10.
    headYaw_ = std::fmod(headYaw_ + yawDegrees, 360.0f);
    headPitch_ = math::Clamp(headPitch_ + pitchDegrees, -maxHeadPitch, maxHeadPitch);
    head->transform().localRotation = math::Euler(headPitch_, headYaw_, 0);
}

void Headset::LateUpdate() {
    if (!on_)
        return;
    if (!head_.Get()) {
        // the head camera went with its scene object: nothing left to show
        SetOn(false);
        return;
    }
    device_->Sync();
}

}  // namespace ew::xr
