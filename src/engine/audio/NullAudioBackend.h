// The silent backend: used headless, in tests, and when no sound device opens. It produces no
// sound but keeps every voice's state exactly: playing, paused or stopped, and a position that
// advances with game time scaled by the voice's pitch, wrapping for loops and ending non-looping
// playbacks at the clip's length. So the game's voice pool behaves as it does with real sound.
//
// Positions are computed from the clock when asked rather than ticked every frame, so the
// backend needs no frame hook; the clock is the engine's game time unless a test gives another.
#pragma once

#include <functional>
#include <vector>

#include "engine/audio/AudioBackend.h"

namespace ew {

class NullAudioBackend final : public AudioBackend {
public:
    using Clock = std::function<double()>;
    explicit NullAudioBackend(Clock clock = {});

    AudioBackendKind kind() const override { return AudioBackendKind::Null; }

    VoiceId CreateVoice() override;
    void DestroyVoice(VoiceId voice) override;
    void SetClip(VoiceId voice, AudioClipPtr clip) override;
    void SetGain(VoiceId voice, float gain) override;
    void SetPitch(VoiceId voice, float pitch) override;
    void SetLoop(VoiceId voice, bool loop) override;
    void Play(VoiceId voice) override;
    void Pause(VoiceId voice) override;
    void UnPause(VoiceId voice) override;
    void Stop(VoiceId voice) override;
    void PlayOneShot(VoiceId voice, AudioClipPtr clip, float volumeScale) override;
    bool IsPlaying(VoiceId voice) override;
    float GetTime(VoiceId voice) override;
    void SetTime(VoiceId voice, float seconds) override;
    void SetMasterVolume(float volume) override { masterVolume_ = volume; }

    // For tests and the state dump.
    float masterVolume() const { return masterVolume_; }
    float Gain(VoiceId voice) const;
    int ActiveOneShots(VoiceId voice);
    std::size_t voiceCount() const;

private:
    enum class State { Stopped, Playing, Paused };
    struct Playback {
        AudioClipPtr clip;
        State state = State::Stopped;
        double position = 0;  // seconds into the clip at `anchor`
        double anchor = 0;    // clock time the position was taken
        bool loop = false;
    };
    struct Voice {
        bool alive = false;
        Playback main;
        std::vector<Playback> oneShots;
        float gain = 1;
        float pitch = 1;
    };

    double Now() const;
    Voice* Find(VoiceId voice);
    const Voice* Find(VoiceId voice) const;
    // Brings positions up to now and ends finished playbacks.
    void Advance(Voice& v);
    void Advance(Playback& p, float pitch, double now);

    Clock clock_;
    std::vector<Voice> voices_;  // index + 1 is the id
    std::vector<VoiceId> free_;
    float masterVolume_ = 1;
};

}  // namespace ew
