// The interface between the audio components and the sound output. A voice is one playback slot
// (an AudioSource owns one); besides its main playback it may carry overlapping one-shots.
//
// Play semantics (both backends): Play on a paused voice resumes it, on a playing voice restarts
// it from the start, on a stopped voice starts it at its position (0 unless SetTime moved it).
// A non-looping playback stops at the clip's end and its position returns to 0.
#pragma once

#include <cstdint>

#include "engine/audio/AudioClip.h"

namespace ew {

enum class AudioBackendKind { Null, OpenAL };

// Name table: "Null", "OpenAL".
const char* AudioBackendKindName(AudioBackendKind kind);

using VoiceId = std::uint32_t;  // 0 is never a voice

class AudioBackend {
public:
    virtual ~AudioBackend() = default;

    virtual AudioBackendKind kind() const = 0;

    virtual VoiceId CreateVoice() = 0;
    virtual void DestroyVoice(VoiceId voice) = 0;

    // Changing the clip stops the voice and its one-shots.
    virtual void SetClip(VoiceId voice, AudioClipPtr clip) = 0;
    virtual void SetGain(VoiceId voice, float gain) = 0;  // the source's volume, 0 when muted
    virtual void SetPitch(VoiceId voice, float pitch) = 0;
    virtual void SetLoop(VoiceId voice, bool loop) = 0;

    virtual void Play(VoiceId voice) = 0;
    virtual void Pause(VoiceId voice) = 0;
    virtual void UnPause(VoiceId voice) = 0;
    virtual void Stop(VoiceId voice) = 0;
    // Plays `clip` once on top of whatever the voice plays, with the voice's gain times volumeScale.
    virtual void PlayOneShot(VoiceId voice, AudioClipPtr clip, float volumeScale) = 0;

    // True while the main playback or a one-shot plays (paused counts as not playing).
    virtual bool IsPlaying(VoiceId voice) = 0;
    // Position of the main playback in seconds.
    virtual float GetTime(VoiceId voice) = 0;
    virtual void SetTime(VoiceId voice, float seconds) = 0;

    virtual void SetMasterVolume(float volume) = 0;
};

}  // namespace ew
