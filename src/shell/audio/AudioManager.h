// The game's pool of sound voices on one scene object. Clips are played on the first free voice,
// once or looping; a full pool drops the sound. Besides the pool the object carries a main voice
// for one-shots and a voice whose pitch climbs a semitone per quick repeat.
//
// A voice is free when it has no clip or is not playing, and is not paused-and-reserved by
// PauseAll. Before Start has built the pool every pooled play is dropped.
#pragma once

#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/scene/Component.h"

namespace shell {

class AudioManager : public ew::Component {
public:
    static constexpr int MAX_AUDIO_SOURCES = 10;
    static constexpr int InitialPitch = 1;
    static constexpr float TIME_BEFORE_PITCH_RESET = 0.8f;

    // The main and rising-pitch voices; when not wired, Start takes the first and second audio
    // source already on the object.
    ew::AudioSource* m_AudioSource = nullptr;
    ew::AudioSource* m_PitchAudioSource = nullptr;
    std::vector<ew::AudioSource*> m_AudioSourcePool;
    std::vector<bool> m_AudioPaused;
    int pitchCount = InitialPitch;
    float timeSinceLastPitchIncrease = 0;

    // The voices of the running game (its engine's services).
    static AudioManager* Manager();

    void PlaySound(const ew::AudioClipPtr& clip);
    void PlaySoundLooping(const ew::AudioClipPtr& clip, float volume);
    void StopSound(const ew::AudioClipPtr& clip);
    void StopAll();
    void PauseAll();
    void ResumeAll();
    void PlaySoundOneShot(const ew::AudioClipPtr& clip);
    void PlaySoundWithIncreasingPitch(const ew::AudioClipPtr& clip);
    static float GetSoundTone(int i);

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    // Index into the pool, or -1.
    int FreeVoice() const;
    void ResetMainPitch();

};

}  // namespace shell
