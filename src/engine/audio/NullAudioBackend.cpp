/*
 * Simulates playback with arithmetic on a clock. A Playback stores a position and the clock time
 * it was taken (anchor), and Advance moves both up to now. Methods that read or change playback
 * call Advance first, so elapsed time is counted under the old state, pitch and loop flag before
 * anything changes. Voices live in a vector slot given by their id, and destroyed slots are reused
 * through free_.
 */
#include "engine/audio/NullAudioBackend.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/Engine.h"

namespace ew {

NullAudioBackend::NullAudioBackend(Clock clock) : clock_(std::move(clock)) {}

double NullAudioBackend::Now() const { return clock_ ? clock_() : Time::time(); }

// Returns null for 0, an id past the end or a destroyed voice, which turns the callers' work into
// a no-op. The pointer goes into voices_, so it must not be kept across CreateVoice, which can
// move the elements.
NullAudioBackend::Voice* NullAudioBackend::Find(VoiceId voice) {
    if (voice == 0 || voice > voices_.size()) return nullptr;
    Voice& v = voices_[voice - 1];
    return v.alive ? &v : nullptr;
}

const NullAudioBackend::Voice* NullAudioBackend::Find(VoiceId voice) const {
    return const_cast<NullAudioBackend*>(this)->Find(voice);
}

VoiceId NullAudioBackend::CreateVoice() {
    VoiceId id;
    if (!free_.empty()) {
        id = free_.back();
        free_.pop_back();
    } else {
        voices_.emplace_back();
        id = static_cast<VoiceId>(voices_.size());
    }
    voices_[id - 1] = Voice{};
    voices_[id - 1].alive = true;
    return id;
}

void NullAudioBackend::DestroyVoice(VoiceId voice) {
    // Clearing alive makes a second destroy find nothing, so an id cannot enter free_ twice.
    if (Voice* v = Find(voice)) {
        *v = Voice{};
        free_.push_back(voice);
    }
}

std::size_t NullAudioBackend::voiceCount() const { return voices_.size() - free_.size(); }

void NullAudioBackend::Advance(Playback& p, float pitch, double now) {
    if (p.state == State::Playing) {
        double length = p.clip ? p.clip->length() : 0.0;
        // For a 2 s clip at position 1.5, with 1 s elapsed at pitch 1.5, pos is 3.0: a loop wraps
        // to 1.0, a non-looping playback stops at 0. A negative pitch counts as 0 and holds the
        // position.
        double pos = p.position + (now - p.anchor) * std::max(pitch, 0.0f);
        if (length <= 0) {
            p.state = State::Stopped;
            pos = 0;
        } else if (pos >= length) {
            if (p.loop) {
                pos = std::fmod(pos, length);
            } else {
                p.state = State::Stopped;
                pos = 0;
            }
        }
        p.position = pos;
    }
    // Moved on even when paused or stopped, so that time is not added after a resume.
    p.anchor = now;
}

void NullAudioBackend::Advance(Voice& v) {
    double now = Now();
    Advance(v.main, v.pitch, now);
    for (Playback& p : v.oneShots) Advance(p, v.pitch, now);
    std::erase_if(v.oneShots, [](const Playback& p) { return p.state == State::Stopped; });
}

void NullAudioBackend::SetClip(VoiceId voice, AudioClipPtr clip) {
    Voice* v = Find(voice);
    if (!v) return;
    Advance(*v);
    v->main.clip = std::move(clip);
    v->main.state = State::Stopped;
    v->main.position = 0;
    v->oneShots.clear();
}

void NullAudioBackend::SetGain(VoiceId voice, float gain) {
    if (Voice* v = Find(voice)) v->gain = gain;
}

float NullAudioBackend::Gain(VoiceId voice) const {
    const Voice* v = Find(voice);
    return v ? v->gain : 0.0f;
}

void NullAudioBackend::SetPitch(VoiceId voice, float pitch) {
    Voice* v = Find(voice);
    if (!v) return;
    Advance(*v);  // the time so far ran at the old pitch
    v->pitch = pitch;
}

void NullAudioBackend::SetLoop(VoiceId voice, bool loop) {
    Voice* v = Find(voice);
    if (!v) return;
    Advance(*v);
    v->main.loop = loop;
}

void NullAudioBackend::Play(VoiceId voice) {
    Voice* v = Find(voice);
    if (!v) return;
    Advance(*v);
    if (v->main.state == State::Paused) {
        UnPause(voice);
        return;
    }
    if (!v->main.clip) return;
    if (v->main.state == State::Playing) v->main.position = 0;
    // SetTime can leave the position at the very end; playing from there would finish at once, so
    // it starts over.
    if (v->main.position >= v->main.clip->length()) v->main.position = 0;
    v->main.state = State::Playing;
}

void NullAudioBackend::Pause(VoiceId voice) {
    Voice* v = Find(voice);
    if (!v) return;
    Advance(*v);
    if (v->main.state == State::Playing) v->main.state = State::Paused;
    for (Playback& p : v->oneShots) {
        if (p.state == State::Playing) p.state = State::Paused;
    }
}

void NullAudioBackend::UnPause(VoiceId voice) {
    Voice* v = Find(voice);
    if (!v) return;
    Advance(*v);
    if (v->main.state == State::Paused) v->main.state = State::Playing;
    for (Playback& p : v->oneShots) {
        if (p.state == State::Paused) p.state = State::Playing;
    }
}

void NullAudioBackend::Stop(VoiceId voice) {
    Voice* v = Find(voice);
    if (!v) return;
    Advance(*v);
    v->main.state = State::Stopped;
    v->main.position = 0;
    v->oneShots.clear();
}

void NullAudioBackend::PlayOneShot(VoiceId voice, AudioClipPtr clip, float /*volumeScale*/) {
    Voice* v = Find(voice);
    if (!v || !clip) return;
    Advance(*v);
    Playback p;
    p.clip = std::move(clip);
    p.state = State::Playing;
    // A zero anchor would count the whole clock so far as elapsed and could end the shot at its
    // first Advance.
    p.anchor = Now();
    v->oneShots.push_back(std::move(p));
}

bool NullAudioBackend::IsPlaying(VoiceId voice) {
    Voice* v = Find(voice);
    if (!v) return false;
    Advance(*v);
    if (v->main.state == State::Playing) return true;
    return std::any_of(v->oneShots.begin(), v->oneShots.end(),
                       [](const Playback& p) { return p.state == State::Playing; });
}

int NullAudioBackend::ActiveOneShots(VoiceId voice) {
    Voice* v = Find(voice);
    if (!v) return 0;
    Advance(*v);
    // Paused one-shots count too; Advance has dropped the finished ones.
    return static_cast<int>(v->oneShots.size());
}

float NullAudioBackend::GetTime(VoiceId voice) {
    Voice* v = Find(voice);
    if (!v) return 0;
    Advance(*v);
    return static_cast<float>(v->main.position);
}

void NullAudioBackend::SetTime(VoiceId voice, float seconds) {
    Voice* v = Find(voice);
    if (!v) return;
    Advance(*v);
    // Without a clip the length is 0, so the position becomes 0; with a 2 s clip, a request for 5
    // becomes 2.
    double length = v->main.clip ? v->main.clip->length() : 0.0;
    v->main.position = std::clamp(static_cast<double>(seconds), 0.0, length);
}

}  // namespace ew
