// Checks shared by the tests of the assembled scenes: a control reaches its handler when its
// event has a listener.
#pragma once

#include <gtest/gtest.h>

#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"
#include "shell/messagebox/MoxMessageBox.h"
#include "shell/settings/SettingsController.h"

namespace ew::test {

// The listeners of the button of that name (-1: no such button).
inline int ButtonListeners(Scene& scene, const char* name) {
    for (auto* button : scene.FindObjectsOfType<ui::Button>(true))
        if (button->gameObject()->name == name) return button->onClick.listenerCount();
    return -1;
}

inline int ButtonListeners(GameObject* buttonObject) {
    auto* button = buttonObject ? buttonObject->GetComponent<ui::Button>() : nullptr;
    return button ? button->onClick.listenerCount() : -1;
}

// The settings screen: its controller knows every widget and every widget calls it.
inline void ExpectSettingsWired(shell::SettingsController* settings) {
    ASSERT_NE(settings, nullptr);
    EXPECT_NE(settings->settingsPanel.Get(), nullptr);
    ASSERT_NE(settings->sensitivitySlider.Get(), nullptr);
    EXPECT_GT(settings->sensitivitySlider.Get()->onValueChanged.listenerCount(), 0);
    EXPECT_NE(settings->soundOff.Get(), nullptr);  // its group reports "on" going off
    for (auto* toggle : {settings->soundOn.Get(), settings->lowQuality.Get(), settings->mediumQuality.Get(),
                         settings->highQuality.Get()}) {
        ASSERT_NE(toggle, nullptr);
        EXPECT_GT(toggle->onValueChanged.listenerCount(), 0);
    }
}

// The message box: the instance of this game, with its three answers wired.
inline void ExpectMessageBoxWired(MoxMessageBox* box) {
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(MoxMessageBox::Instance(), box);
    for (GameObject* b : {box->ButtonYes, box->ButtonNo, box->ButtonOk}) EXPECT_GT(ButtonListeners(b), 0);
}

}  // namespace ew::test
