/*
 * Holds one backend, a generation counter and the master volume in a single function-local State.
 * Open picks a backend and hands it to Use, which swaps it in and bumps the generation so sources
 * holding voices can tell their ids are stale. backend() fills an empty slot with a silent one on
 * demand, which is how Shutdown can simply install nothing.
 */
#include "engine/audio/AudioSystem.h"

#include <algorithm>

#include "engine/audio/NullAudioBackend.h"
#include "engine/audio/private/OpenALBackend.h"
#include "engine/core/Log.h"

namespace ew {
namespace {

struct State {
    std::unique_ptr<AudioBackend> backend;
    // Starts at 1 so that it differs from the 0 in a source without a voice.
    std::uint64_t generation = 1;
    float masterVolume = 1;
};

State& state() {
    static State s;
    return s;
}

}  // namespace

const char* AudioBackendKindName(AudioBackendKind kind) {
    switch (kind) {
        case AudioBackendKind::Null:
            return "Null";
        case AudioBackendKind::OpenAL:
            return "OpenAL";
    }
    return "?";
}

AudioBackend& AudioSystem::backend() {
    State& s = state();
    if (!s.backend) {
        s.backend = std::make_unique<NullAudioBackend>();
        s.backend->SetMasterVolume(s.masterVolume);
    }
    return *s.backend;
}

std::uint64_t AudioSystem::generation() { return state().generation; }

void AudioSystem::Use(std::unique_ptr<AudioBackend> backend) {
    State& s = state();
    s.backend = std::move(backend);
    ++s.generation;
    if (s.backend) s.backend->SetMasterVolume(s.masterVolume);
}

AudioBackendKind AudioSystem::Open(AudioBackendKind requested) {
    if (requested == AudioBackendKind::OpenAL) {
        std::string why;
        if (auto device = audio_detail::CreateOpenALBackend(why)) {
            Log::Info("audio: playing through OpenAL (" + why + ")");
            Use(std::move(device));
            return AudioBackendKind::OpenAL;
        }
        Log::Info("audio: no sound device could be opened (" + why + "); sounds are tracked silently");
    }
    Use(std::make_unique<NullAudioBackend>());
    return AudioBackendKind::Null;
}

void AudioSystem::Shutdown() { Use(nullptr); }

float AudioSystem::masterVolume() { return state().masterVolume; }

void AudioSystem::SetMasterVolume(float volume) {
    State& s = state();
    // Stored before backend() is called, since that may create a backend and hand it this value.
    s.masterVolume = std::clamp(volume, 0.0f, 1.0f);
    backend().SetMasterVolume(s.masterVolume);
}

}  // namespace ew
