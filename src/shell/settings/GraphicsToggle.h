// The compact graphics button of the game screen: three buttons in one place, of which only
// the one naming the current level shows. Pressing it moves to the next level (low, medium,
// high, low ...) through the settings screen, whose level toggles follow.
//
// The stored level is read at start and every frame, so a change made on the settings screen
// shows here too.
//
// The Q key that erases the whole preference store is a developer input. On a phone it cannot
// be pressed; on a desktop it is an ordinary key, so it works only while `developerKeys` is set.
#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Handle.h"

namespace ew::ui {
class Toggle;
}

namespace shell {

class SettingsController;

class GraphicsToggle : public ew::Component {
public:
    ew::Handle<ew::GameObject> lowButton;
    ew::Handle<ew::GameObject> mediumButton;
    ew::Handle<ew::GameObject> highButton;
    ew::Handle<ew::ui::Toggle> lowToggle;
    ew::Handle<ew::ui::Toggle> mediumToggle;
    ew::Handle<ew::ui::Toggle> highToggle;
    ew::Handle<SettingsController> settingsController;
    ew::Handle<ew::GameObject> lowBackground;     // not used
    ew::Handle<ew::GameObject> mediumBackground;  // not used
    ew::Handle<ew::GameObject> highBackground;    // not used
    bool developerKeys = false;

    void ClickLow();
    void ClickMedium();
    void ClickHigh();

    void Start() override;
    void Update() override;

private:
    // Shows only the button of `level`; other values leave the buttons as they are.
    void ShowButtonFor(int level);
    void SetLevelToggles(int level);
};

}  // namespace shell
