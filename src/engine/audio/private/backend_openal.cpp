// Voices on OpenAL Soft. Each voice is one AL source (2-D: relative to the listener, no
// distance roll-off) plus extra sources for overlapping one-shots, reclaimed once they finish.
// Clips are uploaded to AL buffers on first use and kept while any clip with that id lives.
#include <AL/al.h>
#include <AL/alc.h>

#include <algorithm>
#include <unordered_map>
#include <vector>

#include "engine/audio/private/OpenALBackend.h"

namespace ew::audio_detail {
namespace {

// The weak pointer lets the cache notice that a clip is gone without keeping it alive;
// PruneBuffers frees the buffer then. AL copies the samples on upload, so the buffer itself does
// not need the clip.
struct Buffer {
    ALuint id = 0;
    std::weak_ptr<const AudioClip> clip;
};

// Holding the clip here keeps its buffer from being pruned while this source still uses it. The
// scale is kept so that SetGain can work out the shot's gain again.
struct Shot {
    ALuint source = 0;
    AudioClipPtr clip;
    float scale = 1;
};

struct Voice {
    ALuint source = 0;
    AudioClipPtr clip;
    std::vector<Shot> shots;
    float gain = 1;
};

// If the query fails, s keeps AL_INITIAL, which callers treat as not playing.
ALint SourceState(ALuint source) {
    ALint s = AL_INITIAL;
    alGetSourcei(source, AL_SOURCE_STATE, &s);
    return s;
}

void MakeFlat(ALuint source) {
    alSourcei(source, AL_SOURCE_RELATIVE, AL_TRUE);
    alSource3f(source, AL_POSITION, 0, 0, 0);
    alSourcef(source, AL_ROLLOFF_FACTOR, 0);
}

class OpenALBackend final : public AudioBackend {
public:
    OpenALBackend(ALCdevice* device, ALCcontext* context) : device_(device), context_(context) {}

    // The order matters: AL refuses to delete a buffer still attached to a source, so the voices
    // go first. The context must stop being current before it is destroyed, and it must be gone
    // before the device can close.
    ~OpenALBackend() override {
        for (auto& [id, v] : voices_) ReleaseVoice(v);
        voices_.clear();
        for (auto& [id, b] : buffers_) alDeleteBuffers(1, &b.id);
        alcMakeContextCurrent(nullptr);
        alcDestroyContext(context_);
        alcCloseDevice(device_);
    }

    AudioBackendKind kind() const override { return AudioBackendKind::OpenAL; }

    VoiceId CreateVoice() override {
        Voice v;
        alGenSources(1, &v.source);
        // 0 tells AudioSource that there is no voice, and it tries again on its next call.
        if (alGetError() != AL_NO_ERROR) return 0;
        MakeFlat(v.source);
        VoiceId id = nextId_++;
        voices_.emplace(id, std::move(v));
        return id;
    }

    void DestroyVoice(VoiceId voice) override {
        auto it = voices_.find(voice);
        if (it == voices_.end()) return;
        ReleaseVoice(it->second);
        voices_.erase(it);
    }

    // AL rejects a buffer change on a playing source, hence the stop. The old buffer is detached
    // before v->clip lets go of the old clip, because that may be its last reference and BufferFor
    // may then prune its buffer.
    void SetClip(VoiceId voice, AudioClipPtr clip) override {
        Voice* v = Find(voice);
        if (!v) return;
        alSourceStop(v->source);
        ClearShots(*v);
        alSourcei(v->source, AL_BUFFER, 0);
        v->clip = std::move(clip);
        if (v->clip) alSourcei(v->source, AL_BUFFER, static_cast<ALint>(BufferFor(v->clip)));
    }

    void SetGain(VoiceId voice, float gain) override {
        Voice* v = Find(voice);
        if (!v) return;
        v->gain = gain;
        alSourcef(v->source, AL_GAIN, gain);
        // With gain 0.5 and a shot scale of 0.5 the shot plays at 0.25.
        for (Shot& s : v->shots) alSourcef(s.source, AL_GAIN, gain * s.scale);
    }

    void SetPitch(VoiceId voice, float pitch) override {
        Voice* v = Find(voice);
        if (!v) return;
        // AL wants a positive pitch; a zero pitch freezes the voice in the null backend too.
        float p = std::max(pitch, 0.001f);
        alSourcef(v->source, AL_PITCH, p);
        for (Shot& s : v->shots) alSourcef(s.source, AL_PITCH, p);
    }

    void SetLoop(VoiceId voice, bool loop) override {
        // Only the main source loops; one-shots keep AL's default of no looping, so they end and
        // can be reaped.
        if (Voice* v = Find(voice)) alSourcei(v->source, AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
    }

    void Play(VoiceId voice) override {
        Voice* v = Find(voice);
        if (!v) return;
        if (SourceState(v->source) == AL_PAUSED) {
            UnPause(voice);
            return;
        }
        // alSourcePlay restarts a playing source from the beginning, which gives the restart that
        // Play promises.
        if (v->clip) alSourcePlay(v->source);
    }

    void Pause(VoiceId voice) override {
        Voice* v = Find(voice);
        if (!v) return;
        if (SourceState(v->source) == AL_PLAYING) alSourcePause(v->source);
        for (Shot& s : v->shots) {
            if (SourceState(s.source) == AL_PLAYING) alSourcePause(s.source);
        }
    }

    void UnPause(VoiceId voice) override {
        Voice* v = Find(voice);
        if (!v) return;
        // On a paused source alSourcePlay resumes at the held position. The state check keeps it
        // from starting a stopped source or restarting a playing one.
        if (SourceState(v->source) == AL_PAUSED) alSourcePlay(v->source);
        for (Shot& s : v->shots) {
            if (SourceState(s.source) == AL_PAUSED) alSourcePlay(s.source);
        }
    }

    void Stop(VoiceId voice) override {
        Voice* v = Find(voice);
        if (!v) return;
        alSourceStop(v->source);
        alSourceRewind(v->source);
        ClearShots(*v);
    }

    void PlayOneShot(VoiceId voice, AudioClipPtr clip, float volumeScale) override {
        Voice* v = Find(voice);
        if (!v || !clip) return;
        // Frees finished shots first, so their sources are available to the alGenSources below.
        ReapShots(*v);
        Shot s;
        alGenSources(1, &s.source);
        if (alGetError() != AL_NO_ERROR) return;  // out of hardware voices: drop the sound
        MakeFlat(s.source);
        // Voice has no pitch field, so the new shot reads the pitch back from the main source.
        ALfloat pitch = 1;
        alGetSourcef(v->source, AL_PITCH, &pitch);
        alSourcef(s.source, AL_PITCH, pitch);
        alSourcef(s.source, AL_GAIN, v->gain * volumeScale);
        // BufferFor must come before the move on the next line, which empties clip.
        alSourcei(s.source, AL_BUFFER, static_cast<ALint>(BufferFor(clip)));
        s.clip = std::move(clip);
        s.scale = volumeScale;
        alSourcePlay(s.source);
        v->shots.push_back(std::move(s));
    }

    bool IsPlaying(VoiceId voice) override {
        Voice* v = Find(voice);
        if (!v) return false;
        // Polling thus also returns finished shots' sources to AL.
        ReapShots(*v);
        if (SourceState(v->source) == AL_PLAYING) return true;
        return std::any_of(v->shots.begin(), v->shots.end(),
                           [](const Shot& s) { return SourceState(s.source) == AL_PLAYING; });
    }

    float GetTime(VoiceId voice) override {
        Voice* v = Find(voice);
        if (!v) return 0;
        ALfloat t = 0;
        alGetSourcef(v->source, AL_SEC_OFFSET, &t);
        return t;
    }

    void SetTime(VoiceId voice, float seconds) override {
        Voice* v = Find(voice);
        if (!v || !v->clip) return;
        alSourcef(v->source, AL_SEC_OFFSET, std::clamp(seconds, 0.0f, v->clip->length()));
    }

    void SetMasterVolume(float volume) override { alListenerf(AL_GAIN, volume); }

private:
    Voice* Find(VoiceId voice) {
        auto it = voices_.find(voice);
        return it == voices_.end() ? nullptr : &it->second;
    }

    // Looks the clip up by id rather than by address, since a new clip may get the address of a
    // dead one. On a miss, buffers of dead clips are deleted before the new upload.
    ALuint BufferFor(const AudioClipPtr& clip) {
        auto it = buffers_.find(clip->id());
        if (it != buffers_.end()) return it->second.id;
        PruneBuffers();
        Buffer b;
        alGenBuffers(1, &b.id);
        const auto& data = clip->data();
        ALenum format = clip->channels() == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16;
        // The size is in bytes: 1000 stereo frames are 2000 samples and 4000 bytes.
        alBufferData(b.id, format, data.data(), static_cast<ALsizei>(data.size() * sizeof(data[0])),
                     clip->frequency());
        b.clip = clip;
        buffers_.emplace(clip->id(), b);
        return b.id;
    }

    // Buffers of clips that no longer exist; no source can hold them, since sources hold their clip.
    void PruneBuffers() {
        for (auto it = buffers_.begin(); it != buffers_.end();) {
            if (it->second.clip.expired()) {
                alDeleteBuffers(1, &it->second.id);
                it = buffers_.erase(it);
            } else {
                ++it;
            }
        }
    }

    // Paused shots stay so that UnPause can resume them; shots in other states are done and their
    // sources are deleted.
    void ReapShots(Voice& v) {
        std::erase_if(v.shots, [](Shot& s) {
            ALint state = SourceState(s.source);
            if (state == AL_PLAYING || state == AL_PAUSED) return false;
            alDeleteSources(1, &s.source);
            return true;
        });
    }

    void ClearShots(Voice& v) {
        for (Shot& s : v.shots) {
            alSourceStop(s.source);
            alDeleteSources(1, &s.source);
        }
        v.shots.clear();
    }

    // Leaves the entry in voices_ for the caller to remove, since the destructor calls this while
    // iterating over the map.
    void ReleaseVoice(Voice& v) {
        ClearShots(v);
        alSourceStop(v.source);
        alSourcei(v.source, AL_BUFFER, 0);
        alDeleteSources(1, &v.source);
    }

    ALCdevice* device_;
    ALCcontext* context_;
    std::unordered_map<VoiceId, Voice> voices_;
    std::unordered_map<std::uint64_t, Buffer> buffers_;
    VoiceId nextId_ = 1;
};

}  // namespace

std::unique_ptr<AudioBackend> CreateOpenALBackend(std::string& detail) {
    ALCdevice* device = alcOpenDevice(nullptr);
    if (!device) {
        detail = "alcOpenDevice failed";
        return nullptr;
    }
    ALCcontext* context = alcCreateContext(device, nullptr);
    if (!context || !alcMakeContextCurrent(context)) {
        // Undo in reverse order: a context that could not be made current is destroyed before its
        // device closes.
        if (context) alcDestroyContext(context);
        alcCloseDevice(device);
        detail = "no OpenAL context";
        return nullptr;
    }
    const ALCchar* name = alcGetString(device, ALC_DEVICE_SPECIFIER);
    detail = name ? name : "default device";
    alGetError();  // start with a clear error state
    return std::make_unique<OpenALBackend>(device, context);
}

}  // namespace ew::audio_detail
