#include "shell/settings/PausePanel.h"

#include "engine/input/Input.h"
#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"
#include "shell/ui/Texts.h"

namespace shell {

void RegisterPauseTexts() {
    ew::texts::Register({
        {"退出游戏", "Quit"},
    });
}

// A background load: the button's handler runs inside the frame, and the old scene must not be
// torn down under it. The new scene takes over at the start of a coming frame, as soon as it is
// built. An unknown name is logged and the game goes on.
void PausePanel::MainMenu() { engine().scenes().LoadSceneAsync(firstSceneName); }

void PausePanel::Quit() { engine().RequestQuit(); }

void PausePanel::OpenSettings() {
    if (ew::GameObject* settings = settingsPanel.Get()) settings->SetActive(true);
}

void PausePanel::OnEnable() {
    if (holdingTime_) return;
    savedTimeScale_ = engine().timeScale;
    engine().timeScale = 0;
    holdingTime_ = true;
}

void PausePanel::OnDisable() {
    if (!holdingTime_) return;
    engine().timeScale = savedTimeScale_;
    holdingTime_ = false;
}

bool PauseControl::paused() const {
    const ew::GameObject* panel = pausePanel.Get();
    return panel && panel->activeInHierarchy();
}

bool PauseControl::Open() {
    ew::GameObject* panel = pausePanel.Get();
    if (!panel || panel->activeSelf()) return false;
    panel->SetActive(true);
    return true;
}

bool PauseControl::Pause() {
    if (!Open()) return false;
    if (onPlayerPause) onPlayerPause();
    return true;
}

void PauseControl::Resume() {
    for (const ew::Handle<ew::GameObject>& screen : screensOver) {
        if (ew::GameObject* s = screen.Get()) s->SetActive(false);
    }
    if (ew::GameObject* panel = pausePanel.Get()) panel->SetActive(false);
}

void PauseControl::Update() {
    if (paused()) {
        // the panel holds the game's input: its own Escape is read through the capture
        if (!ew::Input::GetKeyDownThroughCapture("escape")) return;
        for (const ew::Handle<ew::GameObject>& screen : screensOver) {
            ew::GameObject* s = screen.Get();
            if (s && s->activeSelf()) {
                s->SetActive(false);
                return;
            }
        }
        if (!EscapeTaken()) Resume();
        return;
    }
    if (!(ew::Input::GetKeyDown("escape") || ew::Input::GetButtonDown("Back"))) return;
    if (EscapeTaken() || takenLastFrame_) return;
    Pause();
}

void PauseControl::LateUpdate() { takenLastFrame_ = EscapeTaken(); }

void PauseControl::OnApplicationFocus(bool hasFocus) {
    if (!hasFocus) Open();
}

}  // namespace shell
