/*
 * Plays clips on a fixed pool of voices, with m_AudioPaused running parallel to the pool by index.
 * Start builds both lists to the same length, and FreeVoice relies on that when it looks for a
 * voice to use. PauseAll marks the voices it interrupts and ResumeAll restarts just those, while
 * stopping a voice clears its mark. The main and rising-pitch voices stay outside the pool, so
 * pausing and stopping here do not touch them.
 */
#include "shell/audio/AudioManager.h"
#include "engine/scene/Services.h"


#include <cmath>

#include "engine/core/Log.h"
#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"
#include "shell/audio/GameAudioController.h"

namespace shell {
namespace {
const char* const kNullClip = "AudioManager: PlaySound() - * AudioClip == null *";
}

void AudioManager::Awake() { ew::Services::Of(*this).Provide(this); }

AudioManager* AudioManager::Manager() { return ew::Services::Current().Find<AudioManager>(); }

void AudioManager::OnDestroy() {
    ew::Services::Of(*this).Withdraw(this);
}

void AudioManager::Start() {
    // the two voices the scene put on the object come before the pool we add now
    std::vector<ew::AudioSource*> existing = gameObject()->GetComponents<ew::AudioSource>();
    if (!m_AudioSource && !existing.empty()) m_AudioSource = existing[0];
    if (!m_PitchAudioSource && existing.size() > 1) m_PitchAudioSource = existing[1];
    m_AudioSourcePool.clear();
    for (int i = 0; i < MAX_AUDIO_SOURCES; ++i) {
        ew::AudioSource* voice = gameObject()->AddComponent<ew::AudioSource>();
        voice->playOnAwake = false;
        voice->SetVolume(1.0f);
        m_AudioSourcePool.push_back(voice);
    }
    m_AudioPaused.assign(MAX_AUDIO_SOURCES, false);
}

// A paused voice also reports that it is not playing, so the mark in m_AudioPaused is what keeps a
// new sound from taking it over. Before Start the pool is empty and the result is -1.
int AudioManager::FreeVoice() const {
    for (std::size_t i = 0; i < m_AudioSourcePool.size(); ++i) {
        ew::AudioSource* v = m_AudioSourcePool[i];
        if ((!v->clip() || !v->isPlaying()) && !m_AudioPaused[i]) return static_cast<int>(i);
    }
    return -1;
}

void AudioManager::ResetMainPitch() {
    if (m_AudioSource) m_AudioSource->SetPitch(1.0f);
}

void AudioManager::PlaySound(const ew::AudioClipPtr& clip) {
    if (!clip) return;
    int i = FreeVoice();
    if (i >= 0) {
        ew::AudioSource* v = m_AudioSourcePool[i];
        v->SetClip(clip);
        v->Play();
    }
    ResetMainPitch();
}

// Looks first for a voice that already holds the clip and restarts it with the new volume, so
// asking twice for the same loop does not layer it. Only when no voice holds the clip is a free
// one taken.
void AudioManager::PlaySoundLooping(const ew::AudioClipPtr& clip, float volume) {
    if (!clip) {
        ew::Log::Warning(kNullClip);
        return;
    }
    bool restarted = false;
    for (std::size_t i = 0; i < m_AudioSourcePool.size(); ++i) {
        ew::AudioSource* v = m_AudioSourcePool[i];
        if (v->clip() != clip) continue;
        v->SetVolume(volume);
        v->SetLoop(true);
        v->Play();
        m_AudioPaused[i] = false;
        restarted = true;
        break;
    }
    if (!restarted) {
        int i = FreeVoice();
        if (i >= 0) {
            ew::AudioSource* v = m_AudioSourcePool[i];
            v->SetVolume(volume);
            v->SetClip(clip);
            v->SetLoop(true);
            v->Play();
            m_AudioPaused[i] = false;
        }
    }
    ResetMainPitch();
}

// Stops every voice holding the clip, since PlaySound may have started it on several. The clip
// stays set on the voice, which counts as free again because it no longer plays.
void AudioManager::StopSound(const ew::AudioClipPtr& clip) {
    if (!clip) return;
    for (std::size_t i = 0; i < m_AudioSourcePool.size(); ++i) {
        ew::AudioSource* v = m_AudioSourcePool[i];
        if (v->clip() != clip) continue;
        v->Stop();
        v->SetLoop(false);
        m_AudioPaused[i] = false;
    }
}

void AudioManager::StopAll() {
    for (std::size_t i = 0; i < m_AudioSourcePool.size(); ++i) {
        ew::AudioSource* v = m_AudioSourcePool[i];
        v->Pause();
        v->Stop();
        v->SetLoop(false);
        m_AudioPaused[i] = false;
    }
    GameAudioController::ResetSounds();
}

void AudioManager::PauseAll() {
    for (std::size_t i = 0; i < m_AudioSourcePool.size(); ++i) {
        ew::AudioSource* v = m_AudioSourcePool[i];
        // Silent voices are left unmarked; otherwise ResumeAll would replay sounds that had
        // already finished. A second PauseAll skips the voices paused by the first and keeps their
        // marks.
        if (!v->isPlaying()) continue;
        v->Pause();
        m_AudioPaused[i] = true;
    }
}

void AudioManager::ResumeAll() {
    for (std::size_t i = 0; i < m_AudioSourcePool.size(); ++i) {
        if (!m_AudioPaused[i]) continue;
        m_AudioSourcePool[i]->Play();  // a paused voice resumes where it was
        m_AudioPaused[i] = false;
    }
}

void AudioManager::PlaySoundOneShot(const ew::AudioClipPtr& clip) {
    if (!clip) {
        ew::Log::Warning(kNullClip);
        return;
    }
    if (!m_AudioSource) return;
    m_AudioSource->SetPitch(1.0f);
    m_AudioSource->PlayOneShot(clip, 1.0f);
}

// Each repeat within 0.8 seconds of the last play moves one step up, and a longer gap starts again
// at normal pitch. timeSinceLastPitchIncrease holds the clock time of the last play, not a
// duration.
void AudioManager::PlaySoundWithIncreasingPitch(const ew::AudioClipPtr& clip) {
    if (!clip || !m_PitchAudioSource) return;
    const auto now = static_cast<float>(ew::Time::time());
    if (now - timeSinceLastPitchIncrease > TIME_BEFORE_PITCH_RESET) {
        m_PitchAudioSource->SetPitch(1.0f);
        pitchCount = InitialPitch;
    } else {
        // The count stops at 15, which gives a pitch factor of about 2.24.
        if (pitchCount <= 14) ++pitchCount;
        m_PitchAudioSource->SetPitch(GetSoundTone(pitchCount));
    }
    m_PitchAudioSource->PlayOneShot(clip, 1.0f);
    timeSinceLastPitchIncrease = now;
}

// Turns a step into a pitch factor, twelve steps to the octave. Step 1 gives 2^(-48/12) * 440 /
// 27.5 = 1, the unchanged pitch, step 2 about 1.06 and step 13 exactly 2.
float AudioManager::GetSoundTone(int i) {
    return std::pow(2.0f, static_cast<float>(i - 49) / 12.0f) * 440.0f / 27.5f;
}

}  // namespace shell
