// A voice on a scene object: a clip with volume, pitch, looping and mute, and the controls
// Play, Pause, UnPause, Stop and PlayOneShot. The source keeps its settings itself and mirrors
// them to a voice of the current backend (AudioSystem), made when first needed.
//
// Decisions:
// - Play on a paused source resumes it; on a playing source it restarts from the start.
// - playOnAwake plays at the first frame (Start) rather than when the component is added, because
//   scene code sets the clip after adding the component; later re-activations play at once.
// - Disabling the component or deactivating its object stops the sound.
// - Playing a disabled source logs "Can not play a disabled audio source" and does nothing.
#pragma once

#include <cstdint>

#include "engine/audio/AudioBackend.h"
#include "engine/audio/AudioClip.h"
#include "engine/scene/Component.h"

namespace ew {

class AudioSource : public Component {
public:
    AudioSource() = default;
    ~AudioSource() override;

    bool playOnAwake = true;

    const AudioClipPtr& clip() const { return clip_; }
    void SetClip(AudioClipPtr clip);
    float volume() const { return volume_; }
    void SetVolume(float volume);  // clamped to 0..1
    float pitch() const { return pitch_; }
    void SetPitch(float pitch);
    bool loop() const { return loop_; }
    void SetLoop(bool loop);
    bool mute() const { return mute_; }
    void SetMute(bool mute);

    void Play();
    void Pause();
    void UnPause();
    void Stop();
    void PlayOneShot(AudioClipPtr clip, float volumeScale = 1.0f);

    bool isPlaying() const;
    float time() const;
    void SetTime(float seconds);

    // The backend voice (made on demand); for tests and diagnostics.
    VoiceId voice() const;

    void OnEnable() override;
    void Start() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    VoiceId Voice() const;
    void Release();
    float Gain() const { return mute_ ? 0.0f : volume_; }

    AudioClipPtr clip_;
    float volume_ = 1;
    float pitch_ = 1;
    bool loop_ = false;
    bool mute_ = false;
    bool started_ = false;
    mutable VoiceId voice_ = 0;
    mutable std::uint64_t generation_ = 0;
};

}  // namespace ew
