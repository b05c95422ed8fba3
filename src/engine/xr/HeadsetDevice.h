// A head-worn viewer the scene is shown through, and the split view that stands for every viewer
// on a desktop screen.
//
// A device shows the picture of one head camera: it owns whatever it adds to draw the eyes and
// gives the camera back as it found it when it ends. Devices that track the head turn the head
// camera themselves; the split view has no sensors, so the head is turned by the game's look
// input (Headset::TurnHead).
//
// The split view draws the two eyes into the left and right halves of the screen through the
// renderer's viewports: the head camera itself is the left eye (shifted by half the eye
// separation with its eye offset, so rays cast from it still start at the head's centre) and an
// eye camera under it is the right one. The right eye copies the head camera's settings and
// screen effects every frame, so what changes the head's view (the field of view, the far clip,
// the underwater light) changes both eyes.
#pragma once

#include <string>
#include <utility>

#include "engine/render/Camera.h"
#include "engine/scene/Handle.h"

namespace ew {
class GameObject;
}

namespace ew::xr {

class HeadsetDevice {
public:
    virtual ~HeadsetDevice() = default;

    virtual const std::string& name() const = 0;
    // Whether the device turns the head camera from its own sensors.
    virtual bool tracksHead() const = 0;
    // Starts showing the scene through the device, with `head` between the eyes.
    virtual void Begin(Camera& head) = 0;
    // Gives the head camera back as Begin found it. Harmless when not begun.
    virtual void End() = 0;
    // Keeps the eyes matched to the head camera; once a frame while begun, before drawing.
    virtual void Sync() = 0;
    virtual bool begun() const = 0;
};

class SplitViewDevice : public HeadsetDevice {
public:
    explicit SplitViewDevice(std::string name) : name_(std::move(name)) {}
    ~SplitViewDevice() override { End(); }

    // Distance between the eyes, in world units (metres).
    float eyeSeparation = 0.064f;

    const std::string& name() const override { return name_; }
    bool tracksHead() const override { return false; }
    void Begin(Camera& head) override;
    void End() override;
    void Sync() override;
    bool begun() const override { return head_.Get() != nullptr; }

    // The cameras of the two eyes while begun, else nullptr.
    Camera* leftEye() const { return head_.Get(); }
    Camera* rightEye() const { return rightEye_.Get(); }

    static constexpr ViewportRect kLeftHalf{0, 0, 0.5f, 1};
    static constexpr ViewportRect kRightHalf{0.5f, 0, 0.5f, 1};

private:
    std::string name_;
    Handle<Camera> head_;
    Handle<Camera> rightEye_;
    ViewportRect savedRect_;
    Vector3 savedEyeOffset_{0, 0, 0};
};

}  // namespace ew::xr
