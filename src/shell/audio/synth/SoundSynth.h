// Small sound-synthesis kit for the game's generated sounds: a seeded noise source, filters,
// envelopes, oscillators, echo and reverb, and the finishing steps that turn float signals into
// clips (DC removal, edge fades, peak normalising). Everything is deterministic from its seeds.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"

namespace ew::synth {

constexpr int kRate = 22050;
constexpr float kPi = 3.14159265358979f;

using Signal = std::vector<float>;

int Frames(float seconds);
float MidiToHz(float note);

// A private generator so the sounds never depend on (or disturb) the engine's random numbers.
class Rng {
public:
    explicit Rng(std::uint32_t seed);
    std::uint32_t Next();
    float Uniform();                       // [0, 1)
    float Bipolar() { return Uniform() * 2.0f - 1.0f; }
    float Range(float lo, float hi) { return lo + (hi - lo) * Uniform(); }
    int Int(int lo, int hiExclusive);

private:
    std::uint32_t s_[4];
};

// One-pole low-pass; cheap smoothing for noise and pads.
class OnePole {
public:
    explicit OnePole(float cutoffHz = 1000.0f) { SetCutoff(cutoffHz); }
    void SetCutoff(float hz);
    float Process(float x) { return z_ += a_ * (x - z_); }

private:
    float a_ = 1, z_ = 0;
};

// Second-order filter (the usual cookbook forms); the coefficients may change per sample for sweeps.
class Biquad {
public:
    void LowPass(float hz, float q);
    void HighPass(float hz, float q);
    void BandPass(float hz, float q);  // 0 dB peak gain
    float Process(float x);

private:
    void Set(float b0, float b1, float b2, float a0, float a1, float a2);
    float b0_ = 1, b1_ = 0, b2_ = 0, a1_ = 0, a2_ = 0;
    float x1_ = 0, x2_ = 0, y1_ = 0, y2_ = 0;
};

// Linear rise over `attack`, then exponential fall with time constant `decay` (seconds).
float AttackDecay(float t, float attack, float decay);
// Raised-cosine rise over `attack`, hold to `length - release`, raised-cosine fall; 0 outside.
float SoftGate(float t, float length, float attack, float release);

// A band-limited soft wave (a few harmonics), read by phase in cycles.
class Wavetable {
public:
    // amplitude of harmonic k is 1 / k^rolloff, for k = 1..harmonics
    Wavetable(int harmonics, float rolloff);
    float At(double phase) const;

private:
    std::vector<float> table_;
};

// Adds a feedback echo: out = in + mix * (delayed, fed back).
void Echo(Signal& s, float delaySeconds, float feedback, float mix, float lowpassHz);
// Freeverb-style stereo room on a mono send; the result is added to left and right.
void AddReverb(const Signal& send, Signal& left, Signal& right, float roomSize, float damping, float wet);
// For a loop rendered `tail` frames longer than `loopFrames`: fold the tail onto the start and cut,
// so notes and echoes that ring past the end continue seamlessly into the beginning.
void FoldLoop(Signal& s, int loopFrames);

void RemoveDc(Signal& s);
void FadeEdges(Signal& s, float fadeInSeconds, float fadeOutSeconds);
float Peak(const Signal& s);
void Scale(Signal& s, float gain);
// Scales so the peak is `peak` (of full scale); returns the gain used.
float Normalize(Signal& s, float peak);

AudioClipPtr MonoClip(std::string name, const Signal& s);
AudioClipPtr StereoClip(std::string name, const Signal& left, const Signal& right);

}  // namespace ew::synth
