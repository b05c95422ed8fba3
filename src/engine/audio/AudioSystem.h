// The process-wide sound output: which backend plays the voices and the master volume.
// Until Open is called (and after Shutdown) the silent NullAudioBackend is in use, which is what
// headless runs and tests want. The windowed game calls Open(AudioBackendKind::OpenAL) once at
// start; when no device can be opened it logs an info line and keeps the null backend.
//
// Replacing the backend bumps generation(); audio sources notice and rebuild their voice on the
// new backend (with their clip, volume, pitch and loop; playback itself does not carry over).
#pragma once

#include <cstdint>
#include <memory>

#include "engine/audio/AudioBackend.h"

namespace ew {

class AudioSystem {
public:
    static AudioBackend& backend();
    static AudioBackendKind kind() { return backend().kind(); }
    static std::uint64_t generation();

    // Returns the kind now in use.
    static AudioBackendKind Open(AudioBackendKind requested);
    // Installs a given backend (tests: a NullAudioBackend with its own clock).
    static void Use(std::unique_ptr<AudioBackend> backend);
    // Back to a fresh null backend; closes the device.
    static void Shutdown();

    // The listener's master volume, 0 to 1; kept across backend changes.
    static float masterVolume();
    static void SetMasterVolume(float volume);
};

}  // namespace ew
