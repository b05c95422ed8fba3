// The headset mode of the game: the headset button shows a timed notice to put the device into
// the viewer, then the view switches into the headset (the main camera's field of view widened
// to 120); the back key (Escape) switches it back to the player's own field of view (the
// settings' value, 60 unless the player changed it: leaving the headset must not undo the
// player's choice). While the mode is on, the hint object tells the player how to leave it. The
// split view itself is the platform's (engine/xr).
//
// On a desktop the viewer has no head tracking, so while the mode is on the look input ("Mouse
// X", "Mouse Y": the mouse or the right stick), at the player's sensitivity and inverted look,
// turns the head; the player's look then turns the body after the head as it does for a tracked
// headset (MouseLook.h). The player's environment is told whether the mode is on, which makes the
// body walk where the head looks.
//
// One per game scene; the service of its engine while it lives (MoxXRManager::Of / Instance).
#pragma once

#include "engine/core/Routine.h"
#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"

namespace ew {
class Camera;
class GameObject;
namespace xr {
class Headset;
}
}  // namespace ew

namespace headset {

// The texts of the headset mode, in both languages.
void RegisterHeadsetTexts();

class MoxXRManager : public ew::Component {
public:
    // Shown while the mode is on.
    ew::Handle<ew::GameObject> vrMessage;

    static constexpr float kHeadsetFieldOfView = 120;
    static constexpr float kNoticeSeconds = 7;
    static constexpr const char* kDeviceName = "cardboard";
    // Degrees the head turns per unit of the look axes before the sensitivity: the player's own.
    float lookXSpeed = 3;
    float lookYSpeed = 2;

    static MoxXRManager* Of(const ew::Component& component);
    static MoxXRManager* Instance();

    // The headset button.
    void EnableVR();
    void DisableVR();
    // The mode is on (the block menu and the pause leave the back key to it then).
    bool headsetOn() const;

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    ew::Routine SwitchToVR();
    ew::xr::Headset* headset() const;
    static void HoldPlayersFieldOfView(ew::Camera& camera, bool hold);
    void TellPlayer(bool on);
    void TurnHeadFromLook(ew::xr::Headset& support);
};

}  // namespace headset
