/*
 * Moves three settings between the preference store, the widgets and the engine. Start loads them,
 * sets the widgets silently and ends in SetQuality, which applies the level and saves everything;
 * a level toggle takes the same path later. Sound changes take effect at once but, like the
 * sensitivity, are stored only by the next SaveSettings.
 */
#include "shell/settings/SettingsController.h"

#include "engine/audio/AudioListener.h"
#include "engine/core/Log.h"
#include "engine/host/HostBridge.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Services.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"
#include "persistence/prefs/Serialization.h"
#include "shell/settings/QualityLevels.h"

namespace shell {
namespace {

void SetToggle(const ew::Handle<ew::ui::Toggle>& toggle, bool on) {
    if (ew::ui::Toggle* t = toggle.Get()) t->SetIsOnWithoutNotify(on);
}

struct LookSettings {
    // Initialised from the store on construction, so Sensitivity gives the stored value even
    // before Start has run.
    float sensitivity = Serialization::GetSensitivity();
};

}  // namespace

float& SettingsController::Sensitivity() { return ew::Services::Current().Get<LookSettings>().sensitivity; }

void SettingsController::ToggleSound(bool On) {
    isSoundOn = On;
    ew::AudioListener::SetVolume(On ? 1.0f : 0.0f);
}

void SettingsController::SetAudio(bool On) { ew::AudioListener::SetVolume(On ? 1.0f : 0.0f); }

void SettingsController::ToggleLow(bool On) {
    // Switching levels also reports the old toggle going off; ignoring that leaves one save per
    // change.
    if (!On) return;
    quality = 0;
    SetQuality(quality);
}

void SettingsController::ToggleMedium(bool On) {
    if (!On) return;
    quality = 1;
    SetQuality(quality);
}

void SettingsController::ToggleHigh(bool On) {
    if (!On) return;
    quality = 2;
    SetQuality(quality);
}

// SaveSettings writes the quality field, not `level`, so callers assign the field first.
void SettingsController::SetQuality(int level) {
    QualityLevel q = QualityLevelFor(level);
    Serialization::SetFloat(Serialization::keys::ChunkDistanceDivider, q.chunkDistanceDivider);
    if (ew::Camera* cam = gameCamera.Get()) cam->farClipPlane = static_cast<float>(q.farClipDistance);
    SaveSettings();
}

void SettingsController::SetSensitivity() {
    if (ew::ui::Slider* s = sensitivitySlider.Get()) Sensitivity() = s->value();
}

void SettingsController::SaveSettings() { Serialization::SaveSettings(isSoundOn, quality, Sensitivity()); }

// isSoundOn stays as it was, so UnmuteForVideo can restore the player's choice.
void SettingsController::MuteForVideo() { ew::AudioListener::SetVolume(0); }

void SettingsController::UnmuteForVideo() { ew::AudioListener::SetVolume(isSoundOn ? 1.0f : 0.0f); }

void SettingsController::Zhuxiao() {
    ew::Log::Info("AD");
    ew::HostBridge::Call("CleanPackageData");
}

void SettingsController::Start() {
    hasStarted = true;
    Sensitivity() = Serialization::GetSensitivity();
    if (ew::ui::Slider* s = sensitivitySlider.Get()) s->SetValueWithoutNotify(Sensitivity());
    isSoundOn = Serialization::GetSoundOn();
    quality = Serialization::GetQuality();

    SetToggle(isSoundOn ? soundOn : soundOff, true);
    SetToggle(isSoundOn ? soundOff : soundOn, false);
    SetAudio(isSoundOn);

    // -1 means no level is stored yet. A 2500 MB device gets 1, which SetQuality below then saves.
    if (quality == -1) quality = QualityForMemory(engine().systemMemorySizeMB);

    // the chosen toggle first: in a toggle group the last one on cannot be switched off
    const ew::Handle<ew::ui::Toggle>* levels[] = {&lowQuality, &mediumQuality, &highQuality};
    if (quality >= 0 && quality <= 2) {
        SetToggle(*levels[quality], true);
        for (int i = 0; i < 3; ++i) {
            if (i != quality) SetToggle(*levels[i], false);
        }
    }
    // Runs for a level outside 0 to 2 as well, which sets no toggle but gets the high distances.
    SetQuality(quality);
}

void SettingsController::Update() {
    ew::GameObject* panel = settingsPanel.Get();
    if (panel && panel->activeSelf() && ew::Input::GetKeyDown("escape")) panel->SetActive(false);
}

void SettingsController::OnDestroy() {
    // Before Start, isSoundOn and quality hold their defaults, and saving those would overwrite
    // the player's stored choices.
    if (hasStarted) SaveSettings();
}

}  // namespace shell
