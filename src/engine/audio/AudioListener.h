// The ear of the scene (the main camera carries one) and the master volume of all sound.
// The volume is process-wide, like the output device, so the settings screen can set it from any
// scene; it is kept when the scene changes.
#pragma once

#include "engine/scene/Component.h"

namespace ew {

class AudioListener : public Component {
public:
    static float volume();
    static void SetVolume(float volume);  // clamped to 0..1
};

}  // namespace ew
