// The desktop platform calls on SDL2.
#include <SDL.h>

#include "engine/core/Log.h"
#include "engine/host/DesktopPlatform.h"

namespace ew {
namespace {

bool StartsWith(const std::string& s, const char* prefix) { return s.rfind(prefix, 0) == 0; }

}  // namespace

bool OpenUrl(const std::string& url) {
    // only web pages and mail: never a local file or program
    if (!StartsWith(url, "https://") && !StartsWith(url, "http://") && !StartsWith(url, "mailto:")) {
        Log::Warning("Host: not opening '" + url + "': only http, https and mailto addresses are opened");
        return false;
    }
    if (SDL_OpenURL(url.c_str()) != 0) {
        Log::Warning("Host: could not open " + url + ": " + SDL_GetError());
        return false;
    }
    return true;
}

int QuerySystemMemoryMB() {
    int mb = SDL_GetSystemRAM();
    return mb > 0 ? mb : 0;
}

}  // namespace ew
