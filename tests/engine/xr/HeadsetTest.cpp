// The headset support of one game: a device loads when the frame ends, the split view turns the
// main camera into two eyes side by side and gives it back untouched, the eyes follow the head's
// settings, and the head is turned by the game where the device has no tracking.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/CameraEffects.h"
#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/xr/Headset.h"

namespace ew::xr {
namespace {

// Runs a Headset inside a real Engine, frame by frame. The fixture builds a body with the main
// camera as its child and puts the Headset on an object of its own. A test asks for a device by
// name, runs a frame so that it loads, and then switches the mode on; SetOn answers false while no
// device is loaded, so that order matters. The outcome is read from the cameras: their rects,
// world positions, rotations and copied settings.
constexpr float kStep = 1.0f / 60.0f;

// Compares exactly, since a rect that is set or given back should hold the very values it was
// given.
bool SameRect(const ViewportRect& a, const ViewportRect& b) {
    return a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height;
}

// Where a camera's picture is taken from, in the world.
Vector3 Eye(const Camera& camera) {
    // The inverse view matrix takes camera space to the world, so its fourth column is where the
    // camera's own origin lands. Unlike the transform's position, this includes the shift of an
    // eye.
    return Vector3(glm::inverse(camera.ViewMatrix())[3]);
}

class HeadsetTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The mute is static and outlasts the engine, so TearDown has to lift it again.
        Log::SetConsoleMuted(true);
        GameObject* body = engine.scene().CreateObject("Body");
        body->transform().SetPosition({4, 2, -1});
        body->transform().SetEulerAngles({0, 90, 0});  // facing east: the head's right is south (-z)
        GameObject* cameraObject = engine.scene().CreateObject("Main Camera", body);
        cameraObject->tag = "MainCamera";
        head = cameraObject->AddComponent<Camera>();
        head->fieldOfView = 60;
        head->farClipPlane = 90;
        effects = cameraObject->AddComponent<CameraEffects>();
        // Kept off the camera's object, so that a test can destroy the camera and still question
        // the Headset.
        support = engine.scene().CreateObject("Headset")->AddComponent<Headset>();
    }
    void TearDown() override { Log::SetConsoleMuted(false); }

    void LoadAndWait(const std::string& name) {
        // This only places the request; the device is there once the frame has ended.
        support->LoadDeviceByName(name);
        engine.Frame(kStep);
    }
    // Null when no device is loaded or the loaded one is of another kind.
    SplitViewDevice* split() const { return dynamic_cast<SplitViewDevice*>(support->device()); }

    Engine engine;
    Camera* head = nullptr;
    CameraEffects* effects = nullptr;
    Headset* support = nullptr;
};

TEST_F(HeadsetTest, IsTheServiceOfItsGame) {
    EXPECT_EQ(Headset::Of(*head), support);
    EXPECT_EQ(Headset::Current(), support);
}

struct LoadCase {
    const char* name;
    const char* loaded;  // what is loaded afterwards
};

class HeadsetLoadTest : public HeadsetTest, public ::testing::WithParamInterface<LoadCase> {};

TEST_P(HeadsetLoadTest, ADeviceLoadsWhenTheFrameEnds) {
    const LoadCase& c = GetParam();
    // Every case starts with "first" loaded and the mode on, so each shows what the new request
    // does to a running mode.
    LoadAndWait("first");
    ASSERT_TRUE(support->SetOn(true));
    support->LoadDeviceByName(c.name);
    EXPECT_EQ(support->loadedDeviceName(), "first") << "nothing changes before the frame ends";
    engine.Frame(kStep);
    EXPECT_EQ(support->loadedDeviceName(), c.loaded);
    // another device (or none) ends the mode; the same one keeps it
    EXPECT_EQ(support->isOn(), std::string(c.loaded) == "first");
    if (!support->isOn()) {
        EXPECT_TRUE(SameRect(head->rect, ViewportRect{})) << "the head camera is given back";
    }
}

// The same device, another one, and the two ways to ask for none: an empty name and "None".
INSTANTIATE_TEST_SUITE_P(Names, HeadsetLoadTest,
                         ::testing::Values(LoadCase{"first", "first"}, LoadCase{"cardboard", "cardboard"},
                                           LoadCase{"", ""}, LoadCase{"None", ""}));

TEST_F(HeadsetTest, AnUnknownDeviceLeavesNoneLoaded) {
    // The return type is spelled out because the two returns, a pointer to the derived device and
    // nullptr, would not deduce to one type.
    support->makeDevice = [](const std::string& name) -> std::unique_ptr<HeadsetDevice> {
        if (name == "split")
            return std::make_unique<SplitViewDevice>(name);
        return nullptr;
    };
    LoadAndWait("split");
    EXPECT_EQ(support->loadedDeviceName(), "split");
    // A name the factory cannot make still unloads "split"; the old device is not kept as a
    // fallback.
    LoadAndWait("goggles");
    EXPECT_EQ(support->loadedDeviceName(), "");
    EXPECT_FALSE(support->SetOn(true));
}

TEST_F(HeadsetTest, TheModeNeedsADeviceAndAMainCamera) {
    EXPECT_FALSE(support->SetOn(true)) << "no device loaded";
    LoadAndWait("cardboard");
    // The head is found by its tag, so taking the tag away leaves the scene without a main camera
    // though the camera still exists.
    head->gameObject()->tag = "Untagged";
    EXPECT_FALSE(support->SetOn(true)) << "no main camera";
    EXPECT_FALSE(support->isOn());
    head->gameObject()->tag = "MainCamera";
    EXPECT_TRUE(support->SetOn(true));
}

TEST_F(HeadsetTest, TheSplitViewDrawsTwoEyesSideBySideAndGivesTheCameraBack) {
    // Not the default rect, so giving the camera back can be told apart from resetting it to the
    // full window.
    head->rect = {0.1f, 0.2f, 0.7f, 0.6f};
    LoadAndWait("cardboard");
    const Vector3 centre = head->transform().position();
    ASSERT_TRUE(support->SetOn(true));
    SplitViewDevice* device = split();
    ASSERT_NE(device, nullptr);
    Camera* left = device->leftEye();
    Camera* right = device->rightEye();
    ASSERT_EQ(left, head) << "the head camera is the left eye";
    ASSERT_NE(right, nullptr);
    EXPECT_TRUE(SameRect(left->rect, SplitViewDevice::kLeftHalf));
    EXPECT_TRUE(SameRect(right->rect, SplitViewDevice::kRightHalf));
    EXPECT_NE(right->gameObject()->tag, "MainCamera") << "the main camera stays the only one";
    EXPECT_EQ(Camera::FindMain(engine.scene()), head);

    // the eyes sit either side of the head's centre along its right (south here), rays still
    // start at the centre
    const Vector3 headRight = head->transform().right();
    // Each eye moves by half the separation. With the body at z = -1 and its right towards -z, the
    // left eye stands at z = -1 + half and the right eye at z = -1 - half.
    const float half = device->eyeSeparation * 0.5f;
    engine.Frame(kStep);
    EXPECT_LT(glm::distance(Eye(*left), centre - headRight * half), 1e-4f);
    EXPECT_LT(glm::distance(Eye(*right), centre + headRight * half), 1e-4f);
    // The shift belongs to the picture alone: the transform stays at the centre, so whatever reads
    // the head's position is not moved sideways.
    EXPECT_LT(glm::distance(head->transform().position(), centre), 1e-5f);
    EXPECT_LT(glm::distance(head->ViewportPointToRay({0.5f, 0.5f}, 1).origin, centre), 1e-5f);

    support->SetOn(false);
    EXPECT_TRUE(SameRect(head->rect, ViewportRect{0.1f, 0.2f, 0.7f, 0.6f}));
    EXPECT_EQ(head->eyeOffset, Vector3(0));
    ASSERT_NE(right, nullptr);
    EXPECT_FALSE(right->isActiveAndEnabled()) << "the right eye draws no more in the frame that ends the view";
    // The right eye's object is gone after this frame, so the pointer held in right must not be
    // used from here on.
    engine.Frame(kStep);
    EXPECT_EQ(engine.scene().Find("Right Eye"), nullptr);
}

TEST_F(HeadsetTest, TheRightEyeFollowsTheHeadsSettingsEveryFrame) {
    LoadAndWait("cardboard");
    ASSERT_TRUE(support->SetOn(true));
    // Changed after the mode came on, so a single copy made at the switch would not pass; the
    // right eye has to take the settings over again.
    head->fieldOfView = 120;
    head->farClipPlane = 30;
    head->backgroundColor = {0.1f, 0.2f, 0.3f, 1};
    head->cullingMask = 0x5u;
    effects->underwater.enabled = true;
    effects->underwater.density = 0.9f;
    engine.Frame(kStep);
    Camera* right = split()->rightEye();
    ASSERT_NE(right, nullptr);
    EXPECT_EQ(right->fieldOfView, 120);
    EXPECT_EQ(right->farClipPlane, 30);
    EXPECT_EQ(right->backgroundColor, head->backgroundColor);
    EXPECT_EQ(right->cullingMask, 0x5u);
    auto* eyeEffects = right->GetComponent<CameraEffects>();
    ASSERT_NE(eyeEffects, nullptr);
    EXPECT_TRUE(eyeEffects->underwater.enabled);
    EXPECT_EQ(eyeEffects->underwater.density, 0.9f);
}

TEST_F(HeadsetTest, WithoutTrackingTheGameTurnsTheHead) {
    support->TurnHead(30, 10);
    EXPECT_EQ(head->transform().localRotation, math::Identity()) << "the mode is off";
    LoadAndWait("cardboard");
    ASSERT_TRUE(support->SetOn(true));
    support->TurnHead(30, 10);
    support->TurnHead(15, -25);
    Vector3 e = math::EulerAngles(head->transform().localRotation);
    // Turns add up: yaw 30 + 15 = 45 and pitch 10 - 25 = -15. The Euler angles come back as 0 to
    // 360, hence 360 - 15 on the next line.
    EXPECT_NEAR(e.y, 45, 1e-3f);
    EXPECT_NEAR(e.x, 360 - 15, 1e-3f);
    support->TurnHead(0, 500);
    EXPECT_EQ(support->headPitch(), support->maxHeadPitch) << "the head looks no further down than the steepest";
    // The limit is applied to the running total on both sides, so the excess of the earlier 500 is
    // not stored up.
    support->TurnHead(0, -1000);
    EXPECT_EQ(support->headPitch(), -support->maxHeadPitch);
    // coming on again, the head starts straight ahead
    support->SetOn(false);
    support->SetOn(true);
    EXPECT_EQ(support->headYaw(), 0);
    EXPECT_EQ(support->headPitch(), 0);
}

TEST_F(HeadsetTest, TheModeEndsWhenTheHeadCameraGoes) {
    LoadAndWait("cardboard");
    ASSERT_TRUE(support->SetOn(true));
    engine.scene().Destroy(head->gameObject());
    // The check comes after two frames and leaves open in which of them the mode ends.
    engine.Frame(kStep);
    engine.Frame(kStep);
    EXPECT_FALSE(support->isOn());
    // Losing the camera ends the mode but does not unload the device.
    EXPECT_EQ(support->loadedDeviceName(), "cardboard");
}

}  // namespace
}  // namespace ew::xr
