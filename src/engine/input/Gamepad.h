// Game controllers. The poller reads every attached controller through SDL's game-controller
// mapping, so any pad SDL knows reports the same names: buttons a, b, x, y, back, guide, start,
// leftstick, rightstick, leftshoulder, rightshoulder, dpup, dpdown, dpleft, dpright, and axes
// leftx, lefty, rightx, righty (-1..1, down and right positive as SDL reports them),
// lefttrigger and righttrigger (0..1). It feeds Input::SetPadButton / SetPadAxis, which the
// bindings ("pad:NAME") turn into the game's buttons and axes.
//
// Controllers may come and go while the game runs: each Poll opens the ones plugged in since
// the last and drops the ones pulled out (their buttons read as released). With several
// controllers a button is held when it is held on any, and an axis takes the value farthest
// from rest.
//
// The windowed runner owns one poller and polls it once a frame before the engine's frame;
// headless runs have none, so a pad on the machine never changes a scripted run.
#pragma once

#include <memory>
#include <string>
#include <vector>

namespace ew {

class GamepadPoller {
public:
    GamepadPoller();
    ~GamepadPoller();
    GamepadPoller(const GamepadPoller&) = delete;
    GamepadPoller& operator=(const GamepadPoller&) = delete;

    // Starts SDL's controller support. False (logged as a warning) when it cannot start; Poll
    // then does nothing.
    bool Open();
    // Picks up plugged and unplugged controllers and sets Input's pad state from them.
    void Poll();
    // Releases every controller and SDL's controller support (also done by the destructor).
    void Close();

    bool isOpen() const;
    // The names of the controllers in use.
    std::vector<std::string> controllerNames() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

// SDL's raw axis values as the game reads them: sticks -32768..32767 to -1..1, triggers
// 0..32767 to 0..1 (a trigger never reads below 0).
float StickAxisValue(int raw);
float TriggerAxisValue(int raw);

}  // namespace ew
