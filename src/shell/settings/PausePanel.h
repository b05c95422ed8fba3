// The pause panel and what opens it.
//
// PausePanel sits on the panel itself, and the game stands still exactly while the panel shows:
// the engine's time scale is 0 (no fixed steps, so nothing moves; no frame time, so the fly time,
// the fire, the day and the autosave wait, and so do routines waiting for seconds), and the
// panel's input capture leaves the game no buttons, keys or look. The panel's own buttons are
// interface and still work. Hiding the panel (or leaving the scene) gives back the time scale it
// found. Its way back to the title loads the game's first scene; scenes are known by name here,
// so that name is a setting of the panel. Quitting ends the game as closing the window does,
// which saves everything.
//
// PauseControl, on an object that is always active, opens and closes the panel: the pause button
// and Escape (or the controller's start button) open it, unless another screen that answers
// Escape itself is open or was at the end of the last frame (the press that closed the settings
// must not also pause); Escape while paused closes a screen opened over the panel (the
// settings) first, else the panel. Losing the window's focus pauses too, without the advert the
// player's own pause asks for, and the game stays paused until the player resumes it.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"

namespace ew {
class GameObject;
}

namespace shell {

// The English texts of the pause panel and of the start screen's quit button.
void RegisterPauseTexts();

class PausePanel : public ew::Component {
public:
    std::string firstSceneName = "Start";
    ew::Handle<ew::GameObject> settingsPanel;  // opened over the panel by its settings button

    void MainMenu();
    void Quit();
    void OpenSettings();

    void OnEnable() override;
    void OnDisable() override;

private:
    float savedTimeScale_ = 1;
    bool holdingTime_ = false;
};

class PauseControl : public ew::Component {
public:
    ew::Handle<ew::GameObject> pausePanel;
    // Screens opened over the pause panel; Escape closes them before the panel.
    std::vector<ew::Handle<ew::GameObject>> screensOver;
    // Another screen answers Escape itself now (the settings, a message box, the block menu).
    std::function<bool()> escapeTaken;
    // Called when the player pauses (the button or Escape), not when the focus goes.
    std::function<void()> onPlayerPause;

    bool paused() const;
    // The player's pause; false when the panel was already showing.
    bool Pause();
    void Resume();

    void Update() override;
    void LateUpdate() override;
    void OnApplicationFocus(bool hasFocus) override;

private:
    bool Open();
    bool EscapeTaken() const { return escapeTaken && escapeTaken(); }
    bool takenLastFrame_ = false;
};

}  // namespace shell
