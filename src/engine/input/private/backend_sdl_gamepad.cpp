// SDL2 game-controller backend of GamepadPoller (see Gamepad.h).
#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <map>

#include "engine/core/Log.h"
#include "engine/input/Gamepad.h"
#include "engine/input/Input.h"

namespace ew {

// SDL sticks report -32768 to 32767. Dividing by 32767 puts the lowest value just past -1, hence
// the clamp; 16384 gives about 0.5.
float StickAxisValue(int raw) {
    return std::clamp(static_cast<float>(raw) / 32767.0f, -1.0f, 1.0f);
}

// Triggers rest at 0 and have no negative side, so the lower bound is 0 rather than -1.
float TriggerAxisValue(int raw) {
    return std::clamp(static_cast<float>(raw) / 32767.0f, 0.0f, 1.0f);
}

// Controllers are keyed by SDL instance id, which stays with a device while it is connected;
// device indices shift as others come and go. The map owns the open handles: each is closed in
// Forget or in GamepadPoller::Close.
struct GamepadPoller::Impl {
    bool open = false;
    std::map<SDL_JoystickID, SDL_GameController*> controllers;

    void Forget(SDL_JoystickID id) {
        auto it = controllers.find(id);
        if (it == controllers.end()) return;
        // The name has to be read and logged before the close, which ends the life of the handle.
        const char* name = SDL_GameControllerName(it->second);
        Log::Info(std::string("Input: game controller disconnected: ") + (name ? name : "unnamed"));
        SDL_GameControllerClose(it->second);
        controllers.erase(it);
    }
};

GamepadPoller::GamepadPoller() : impl_(std::make_unique<Impl>()) {}

GamepadPoller::~GamepadPoller() { Close(); }

bool GamepadPoller::Open() {
    if (impl_->open) return true;
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) {
        Log::Warning(std::string("Input: no game controller support: ") + SDL_GetError());
        return false;
    }
    // Must be set before Poll, which returns at once while not open. Polling here means
    // controllers already plugged in are known when Open returns.
    impl_->open = true;
    Poll();
    return true;
}

void GamepadPoller::Close() {
    if (!impl_->open) return;
    // The handles are closed while the subsystem is still running, and the flag makes a second
    // Close, such as the destructor's, do nothing.
    for (auto& [id, c] : impl_->controllers) SDL_GameControllerClose(c);
    impl_->controllers.clear();
    impl_->open = false;
    SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    // nothing stays held once the controllers are gone
    for (int b = 0; b < SDL_CONTROLLER_BUTTON_MAX; ++b) {
        // These names come from SDL's fixed tables, so they can still be looked up after the
        // subsystem has quit.
        if (const char* name = SDL_GameControllerGetStringForButton(static_cast<SDL_GameControllerButton>(b)))
            Input::SetPadButton(name, false);
    }
    for (int a = 0; a < SDL_CONTROLLER_AXIS_MAX; ++a) {
        if (const char* name = SDL_GameControllerGetStringForAxis(static_cast<SDL_GameControllerAxis>(a)))
            Input::SetPadAxis(name, 0);
    }
}

bool GamepadPoller::isOpen() const { return impl_->open; }

std::vector<std::string> GamepadPoller::controllerNames() const {
    std::vector<std::string> out;
    for (const auto& [id, c] : impl_->controllers) {
        const char* name = SDL_GameControllerName(c);
        out.emplace_back(name ? name : "unnamed");
    }
    return out;
}

void GamepadPoller::Poll() {
    if (!impl_->open) return;
    // also looks for devices plugged in or out, without needing the event queue
    SDL_GameControllerUpdate();

    std::vector<SDL_JoystickID> gone;
    // Ids are collected first because Forget erases from the map, which would invalidate the
    // iterator of this loop.
    for (const auto& [id, c] : impl_->controllers) {
        if (!SDL_GameControllerGetAttached(c)) gone.push_back(id);
    }
    for (SDL_JoystickID id : gone) impl_->Forget(id);

    for (int i = 0; i < SDL_NumJoysticks(); ++i) {
        if (!SDL_IsGameController(i)) continue;
        SDL_JoystickID id = SDL_JoystickGetDeviceInstanceID(i);
        // A negative id is SDL's error value. Skipping known ids matters because SDL counts
        // repeated opens of one device, and each handle here is closed just once.
        if (id < 0 || impl_->controllers.count(id)) continue;
        SDL_GameController* c = SDL_GameControllerOpen(i);
        if (!c) {
            Log::Warning(std::string("Input: could not open a game controller: ") + SDL_GetError());
            continue;
        }
        impl_->controllers[id] = c;
        const char* name = SDL_GameControllerName(c);
        Log::Info(std::string("Input: game controller connected: ") + (name ? name : "unnamed"));
    }

    for (int b = 0; b < SDL_CONTROLLER_BUTTON_MAX; ++b) {
        auto button = static_cast<SDL_GameControllerButton>(b);
        const char* name = SDL_GameControllerGetStringForButton(button);
        if (!name) continue;
        bool held = false;
        // All controllers act as one pad: a button is down while at least one holds it. With none
        // connected the result is false, so unplugging a pad releases what it held.
        for (const auto& [id, c] : impl_->controllers) held = held || SDL_GameControllerGetButton(c, button) != 0;
        Input::SetPadButton(name, held);
    }
    for (int a = 0; a < SDL_CONTROLLER_AXIS_MAX; ++a) {
        auto axis = static_cast<SDL_GameControllerAxis>(a);
        const char* name = SDL_GameControllerGetStringForAxis(axis);
        if (!name) continue;
        bool trigger = axis == SDL_CONTROLLER_AXIS_TRIGGERLEFT || axis == SDL_CONTROLLER_AXIS_TRIGGERRIGHT;
        float value = 0;
        for (const auto& [id, c] : impl_->controllers) {
            int raw = SDL_GameControllerGetAxis(c, axis);
            float v = trigger ? TriggerAxisValue(raw) : StickAxisValue(raw);
            // The value furthest from rest wins and keeps its sign: -0.8 on one pad and 0.5 on
            // another give -0.8. Sticks are not summed, and with no controllers the axis returns
            // to 0.
            if (std::abs(v) > std::abs(value)) value = v;
        }
        Input::SetPadAxis(name, value);
    }
}

}  // namespace ew
