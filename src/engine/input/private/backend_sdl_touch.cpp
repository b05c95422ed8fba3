// Whether the device has a touch screen, from SDL's touch devices.
#include <SDL.h>

#include "engine/input/TouchControls.h"

namespace ew {

bool DeviceHasTouchScreen() {
    // SDL knows touch devices only once its video part runs (a window exists)
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0) return false;
    for (int i = 0; i < SDL_GetNumTouchDevices(); ++i) {
        if (SDL_GetTouchDeviceType(SDL_GetTouchDevice(i)) == SDL_TOUCH_DEVICE_DIRECT) return true;
    }
    return false;
}

}  // namespace ew
