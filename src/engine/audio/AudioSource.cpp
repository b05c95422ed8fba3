/*
 * Mirrors a source's settings to a voice on the current backend. Each setter stores its value
 * first and then passes it on, so a voice rebuilt by Voice() starts from the same settings.
 * Playback calls also go through Voice(), which compares generations to spot a replaced backend,
 * while Release() frees the voice. Start, OnEnable and OnDisable tie playback to the component's
 * life.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>

#include "engine/audio/AudioSystem.h"
#include "engine/core/Log.h"

namespace ew {

AudioSource::~AudioSource() { Release(); }

VoiceId AudioSource::Voice() const {
    // Voice ids mean something only within one backend, so an id from an older generation is not
    // used.
    if (voice_ != 0 && generation_ == AudioSystem::generation()) return voice_;
    // new or replaced backend: rebuild the voice with our settings
    AudioBackend& b = AudioSystem::backend();
    generation_ = AudioSystem::generation();
    voice_ = b.CreateVoice();
    // Creation failed: voice_ stays 0, so the next call tries again and callers skip the backend.
    if (voice_ == 0) return 0;
    b.SetClip(voice_, clip_);
    b.SetGain(voice_, Gain());
    b.SetPitch(voice_, pitch_);
    b.SetLoop(voice_, loop_);
    return voice_;
}

VoiceId AudioSource::voice() const { return Voice(); }

void AudioSource::Release() {
    // After a backend change the old id may belong to another source's voice, so it is dropped
    // without a destroy call. Zeroing voice_ lets OnDestroy and the destructor both call this.
    if (voice_ != 0 && generation_ == AudioSystem::generation()) AudioSystem::backend().DestroyVoice(voice_);
    voice_ = 0;
}

void AudioSource::SetClip(AudioClipPtr clip) {
    clip_ = std::move(clip);
    if (VoiceId v = Voice()) AudioSystem::backend().SetClip(v, clip_);
}

void AudioSource::SetVolume(float volume) {
    volume_ = std::clamp(volume, 0.0f, 1.0f);
    if (VoiceId v = Voice()) AudioSystem::backend().SetGain(v, Gain());
}

void AudioSource::SetPitch(float pitch) {
    pitch_ = pitch;
    if (VoiceId v = Voice()) AudioSystem::backend().SetPitch(v, pitch_);
}

void AudioSource::SetLoop(bool loop) {
    loop_ = loop;
    if (VoiceId v = Voice()) AudioSystem::backend().SetLoop(v, loop_);
}

void AudioSource::SetMute(bool mute) {
    mute_ = mute;
    if (VoiceId v = Voice()) AudioSystem::backend().SetGain(v, Gain());
}

void AudioSource::Play() {
    if (!isActiveAndEnabled()) {
        Log::Warning("Can not play a disabled audio source");
        return;
    }
    if (VoiceId v = Voice()) AudioSystem::backend().Play(v);
}

void AudioSource::Pause() {
    if (VoiceId v = Voice()) AudioSystem::backend().Pause(v);
}

void AudioSource::UnPause() {
    if (VoiceId v = Voice()) AudioSystem::backend().UnPause(v);
}

void AudioSource::Stop() {
    if (VoiceId v = Voice()) AudioSystem::backend().Stop(v);
}

void AudioSource::PlayOneShot(AudioClipPtr clip, float volumeScale) {
    if (!clip) return;
    if (!isActiveAndEnabled()) {
        Log::Warning("Can not play a disabled audio source");
        return;
    }
    if (VoiceId v = Voice()) AudioSystem::backend().PlayOneShot(v, std::move(clip), std::max(volumeScale, 0.0f));
}

bool AudioSource::isPlaying() const {
    VoiceId v = Voice();
    return v != 0 && AudioSystem::backend().IsPlaying(v);
}

float AudioSource::time() const {
    VoiceId v = Voice();
    return v != 0 ? AudioSystem::backend().GetTime(v) : 0.0f;
}

void AudioSource::SetTime(float seconds) {
    if (VoiceId v = Voice()) AudioSystem::backend().SetTime(v, seconds);
}

void AudioSource::OnEnable() {
    // Before Start this stays silent, or the first activation could play twice.
    if (started_ && playOnAwake && clip_) Play();
}

void AudioSource::Start() {
    started_ = true;
    if (playOnAwake && clip_) Play();
}

void AudioSource::OnDisable() { Stop(); }

void AudioSource::OnDestroy() { Release(); }

}  // namespace ew
