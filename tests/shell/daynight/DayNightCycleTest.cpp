#include "shell/daynight/DayNightCycle.h"

#include <gtest/gtest.h>

#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/RenderSettings.h"
#include "engine/scene/Engine.h"

namespace {

class DayNight : public testing::Test {
protected:
    void SetUp() override {
        auto* go = engine.scene().CreateObject("DayNight");
        cycle = go->AddComponent<DayNightCycle>();
        auto* camGo = engine.scene().CreateObject("Main Camera");
        camGo->transform().localPosition = {5, 30, -2};
        cycle->mainCam = camGo->AddComponent<ew::Camera>();
        cycle->directionalLight = engine.scene().CreateObject("Sun")->AddComponent<ew::Light>();
        cycle->renderSettings = engine.scene().CreateObject("Settings")->AddComponent<ew::RenderSettings>();
        cycle->celestialBody = engine.scene().CreateObject("Sky");
        cycle->OnStart();
    }
    ew::Engine engine;
    DayNightCycle* cycle = nullptr;
};

TEST_F(DayNight, AFullCycleTakes190SecondsWithItsTwoPauses) {
    // the first step leaves full day a little, then the day pause begins
    cycle->OnUpdate(0.5f);
    EXPECT_NEAR(cycle->lerp(), 0.025f, 1e-6f);
    EXPECT_TRUE(cycle->dayDelay);
    float fogAtPause = cycle->renderSettings->fogColor.r;
    ew::Quaternion skyAtPause = cycle->celestialBody->transform().rotation();
    for (int i = 0; i < 240; ++i) cycle->OnUpdate(0.5f);  // 120 s of pause
    EXPECT_FLOAT_EQ(cycle->renderSettings->fogColor.r, fogAtPause);
    EXPECT_FLOAT_EQ(cycle->time, 0.5f);
    EXPECT_NEAR(ew::math::Angle(skyAtPause, cycle->celestialBody->transform().rotation()), 0, 1e-4f);
    for (int i = 0; i < 39; ++i) cycle->OnUpdate(0.5f);  // the rest of the change to night
    EXPECT_NEAR(cycle->lerp(), 1.0f, 1e-5f);
    EXPECT_NEAR(cycle->renderSettings->ambientIntensity, 0.35f, 1e-5f);
    EXPECT_NEAR(cycle->directionalLight->intensity, 0.35f, 1e-5f);
    EXPECT_NEAR(cycle->mainCam->backgroundColor.b, 0.0f, 1e-5f);
    cycle->OnUpdate(0.5f);  // the first falling step starts the night pause
    EXPECT_TRUE(cycle->nightDelay);
    EXPECT_FLOAT_EQ(cycle->delayLength, 30);
    // the sun has swung 9 degrees a second for the 20.5 s of change, around the camera
    ew::Vector3 camPos = cycle->mainCam->transform().position();
    ew::Vector3 skyPos = cycle->celestialBody->transform().position();
    EXPECT_FLOAT_EQ(skyPos.y, camPos.y);
    EXPECT_NEAR(ew::math::Angle(ew::math::Identity(), cycle->celestialBody->transform().rotation()), 360.0f - 184.5f,
                0.5f);
}

TEST_F(DayNight, WithoutPausesTheColoursSwingOverFortySeconds) {
    cycle->dayLength = 0;
    cycle->nightLength = 0;
    float maxLerp = 0;
    for (int i = 0; i < 400; ++i) {
        cycle->OnUpdate(0.1f);
        maxLerp = std::max(maxLerp, cycle->lerp());
        if (i == 199) {
            EXPECT_NEAR(cycle->lerp(), 1.0f, 1e-4f);  // 20 s: full night
        }
    }
    EXPECT_NEAR(cycle->lerp(), 0.0f, 1e-4f);  // 40 s: full day again
    EXPECT_NEAR(maxLerp, 1.0f, 1e-4f);
}

}  // namespace
