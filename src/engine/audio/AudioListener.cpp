/*
 * Forwards the listener's volume to AudioSystem, which holds and clamps the value.
 */
#include "engine/audio/AudioListener.h"

#include "engine/audio/AudioSystem.h"

namespace ew {

float AudioListener::volume() { return AudioSystem::masterVolume(); }

void AudioListener::SetVolume(float volume) { AudioSystem::SetMasterVolume(volume); }

}  // namespace ew
