// Writes a clip as a 16-bit PCM RIFF/WAVE file, for checking generated sounds with outside tools.
#pragma once

#include <string>

#include "engine/audio/AudioClip.h"

namespace ew {

// False when the file cannot be written.
bool WriteWav(const AudioClip& clip, const std::string& path);

}  // namespace ew
