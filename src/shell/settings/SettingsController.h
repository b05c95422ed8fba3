// The settings screen: sound on or off, one of three graphics levels, and the look sensitivity,
// all kept in the preference store. At start it loads the stored values into its widgets (a
// first start picks the level from the device's memory) and applies them; the level decides
// the game camera's far clip and the chunk streaming divider.
//
// The widgets call the public methods; the scene connects them (soundOn's change to
// ToggleSound, each level toggle's change to its Toggle* method, the slider to SetSensitivity,
// the erase button to Zhuxiao). Start sets the widgets without reporting the change, then
// applies the level once, so loading the screen saves once rather than once per toggle.
//
// The sensitivity slider only changes the value in force; it reaches the store with the next
// save (a level applied, or the screen going away).
#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Handle.h"

namespace ew {
class Camera;
namespace ui {
class Slider;
class Toggle;
}  // namespace ui
}  // namespace ew

namespace shell {

class SettingsController : public ew::Component {
public:
    bool isSoundOn = true;
    int quality = 1;
    ew::Handle<ew::ui::Toggle> soundOn;
    ew::Handle<ew::ui::Toggle> soundOff;
    ew::Handle<ew::ui::Toggle> lowQuality;
    ew::Handle<ew::ui::Toggle> mediumQuality;
    ew::Handle<ew::ui::Toggle> highQuality;
    ew::Handle<ew::Camera> gameCamera;  // empty on the start screen
    ew::Handle<ew::GameObject> settingsPanel;
    ew::Handle<ew::ui::Slider> sensitivitySlider;
    bool hasStarted = false;

    // The sensitivity in force, read by the look control every frame: one value per running game
    // (kept in its engine's services), the stored one until a settings screen changes it.
    static float& Sensitivity();

    void ToggleSound(bool On);
    void SetAudio(bool On);
    void ToggleLow(bool On);
    void ToggleMedium(bool On);
    void ToggleHigh(bool On);
    void SetQuality(int quality);
    void SetSensitivity();
    void SaveSettings();
    void MuteForVideo();
    void UnmuteForVideo();
    // The data-erase button: asks the host application to erase the game's data.
    void Zhuxiao();

    void Start() override;
    void Update() override;
    void OnDestroy() override;
};

}  // namespace shell
