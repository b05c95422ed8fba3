/*
 * Works on float sample buffers at kRate: sources, filters and envelopes supply single samples
 * that callers mix in, then whole-buffer passes echo, reverberate, fold, clean and scale the
 * result before it becomes 16-bit PCM. Generators and filters carry their state from call to call,
 * so the order of draws and samples shapes the sound. Finishing order matters too: callers fold a
 * loop or remove DC first, and set the level last, because the earlier passes change the peak.
 */
#include "shell/audio/synth/SoundSynth.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <memory>

namespace ew::synth {

// Rounds to the nearest frame, so a product landing just under a whole number does not lose one;
// 0.6 s gives 13230.
int Frames(float seconds) { return static_cast<int>(std::lround(seconds * kRate)); }

// Note 69 is the 440 Hz reference and 12 notes double the pitch, so 81 gives 880 Hz.
float MidiToHz(float note) { return 440.0f * std::pow(2.0f, (note - 69.0f) / 12.0f); }

Rng::Rng(std::uint32_t seed) {
    // splitmix32 spreads the seed over the whole state
    for (auto& word : s_) {
        seed += 0x9e3779b9u;
        std::uint32_t z = seed;
        z = (z ^ (z >> 16)) * 0x85ebca6bu;
        z = (z ^ (z >> 13)) * 0xc2b2ae35u;
        word = z ^ (z >> 16);
    }
    // An all-zero state would make Next return zero forever, since its shifts, XORs and rotations
    // cannot set a bit from nothing.
    if ((s_[0] | s_[1] | s_[2] | s_[3]) == 0) s_[0] = 1;
}

std::uint32_t Rng::Next() {
    // xoshiro128**
    const std::uint32_t result = std::rotl(s_[1] * 5u, 7) * 9u;
    // Taken before s_[1] changes; the XORs below also depend on their order, as each uses words
    // already updated above it.
    const std::uint32_t t = s_[1] << 9;
    s_[2] ^= s_[0];
    s_[3] ^= s_[1];
    s_[1] ^= s_[2];
    s_[0] ^= s_[3];
    s_[2] ^= t;
    s_[3] = std::rotl(s_[3], 11);
    return result;
}

// Keeps the top 24 bits, which a float holds exactly, so the largest result is 16777215/16777216
// and never rounds up to 1.
float Rng::Uniform() { return static_cast<float>(Next() >> 8) * (1.0f / 16777216.0f); }

int Rng::Int(int lo, int hiExclusive) {
    // An empty range returns without drawing, so the later sequence is not shifted.
    if (hiExclusive <= lo) return lo;
    return lo + static_cast<int>(Next() % static_cast<std::uint32_t>(hiExclusive - lo));
}

void OnePole::SetCutoff(float hz) { a_ = 1.0f - std::exp(-2.0f * kPi * hz / kRate); }

// Dividing by a0 here spares Process a division. The sample history is left alone, so a sweep can
// retune on each sample without restarting the filter.
void Biquad::Set(float b0, float b1, float b2, float a0, float a1, float a2) {
    b0_ = b0 / a0;
    b1_ = b1 / a0;
    b2_ = b2 / a0;
    a1_ = a1 / a0;
    a2_ = a2 / a0;
}

void Biquad::LowPass(float hz, float q) {
    // The cap of 0.45 * kRate, 9922.5 Hz, keeps the cutoff below half the sample rate, 11025 Hz,
    // where the formula stops being valid.
    float w = 2.0f * kPi * std::min(hz, 0.45f * kRate) / kRate, c = std::cos(w), alpha = std::sin(w) / (2.0f * q);
    Set((1 - c) / 2, 1 - c, (1 - c) / 2, 1 + alpha, -2 * c, 1 - alpha);
}

void Biquad::HighPass(float hz, float q) {
    float w = 2.0f * kPi * std::min(hz, 0.45f * kRate) / kRate, c = std::cos(w), alpha = std::sin(w) / (2.0f * q);
    Set((1 + c) / 2, -(1 + c), (1 + c) / 2, 1 + alpha, -2 * c, 1 - alpha);
}

void Biquad::BandPass(float hz, float q) {
    float w = 2.0f * kPi * std::min(hz, 0.45f * kRate) / kRate, c = std::cos(w), alpha = std::sin(w) / (2.0f * q);
    Set(alpha, 0, -alpha, 1 + alpha, -2 * c, 1 - alpha);
}

float Biquad::Process(float x) {
    float y = b0_ * x + b1_ * x1_ + b2_ * x2_ - a1_ * y1_ - a2_ * y2_;
    x2_ = x1_;
    x1_ = x;
    y2_ = y1_;
    y1_ = y;
    return y;
}

// Reaches 1 at t == attack, then falls to about 0.37 after one decay and 0.001 after seven. A zero
// attack skips the ramp and its division.
float AttackDecay(float t, float attack, float decay) {
    if (t < 0) return 0;
    if (t < attack) return t / attack;
    return std::exp(-(t - attack) / decay);
}

float SoftGate(float t, float length, float attack, float release) {
    if (t < 0 || t >= length) return 0;
    float g = 1;
    if (t < attack) g = 0.5f - 0.5f * std::cos(kPi * t / attack);
    float left = length - t;
    // Multiplies rather than replaces, so when attack and release overlap in a short note both
    // ramps apply and the gate still closes smoothly.
    if (left < release) g *= 0.5f - 0.5f * std::cos(kPi * left / release);
    return g;
}

Wavetable::Wavetable(int harmonics, float rolloff) : table_(2048) {
    for (std::size_t i = 0; i < table_.size(); ++i) {
        double phase = static_cast<double>(i) / table_.size();
        double v = 0;
        for (int k = 1; k <= harmonics; ++k) v += std::sin(2.0 * 3.14159265358979 * k * phase) / std::pow(k, rolloff);
        table_[i] = static_cast<float>(v);
    }
    float peak = 0;
    for (float v : table_) peak = std::max(peak, std::abs(v));
    for (float& v : table_) v /= peak;
}

float Wavetable::At(double phase) const {
    // Subtracting the floor wraps negative phases as well: -0.25 becomes 0.75, position 1536 of
    // 2048. The modulo below joins the last entry to the first.
    double p = (phase - std::floor(phase)) * table_.size();
    auto i = static_cast<std::size_t>(p);
    float f = static_cast<float>(p - i);
    float a = table_[i % table_.size()], b = table_[(i + 1) % table_.size()];
    return a + (b - a) * f;
}

void Echo(Signal& s, float delaySeconds, float feedback, float mix, float lowpassHz) {
    int d = std::max(1, Frames(delaySeconds));
    Signal line(static_cast<std::size_t>(d), 0.0f);
    OnePole tone(lowpassHz);
    std::size_t pos = 0;
    for (float& x : s) {
        // Read before the slot is overwritten, which makes the delay exactly d frames. The buffer
        // is not lengthened, so echoes past its end are dropped.
        float delayed = line[pos];
        line[pos] = tone.Process(x + delayed * feedback);
        x += mix * delayed;
        pos = (pos + 1) % line.size();
    }
}

namespace {

class Comb {
public:
    explicit Comb(int length) : buf_(static_cast<std::size_t>(length), 0.0f) {}
    // Delay line fed back on itself. The low-pass in store_ sits inside the loop, so highs fade
    // faster with each pass; a larger damp darkens the tail.
    float Process(float x, float feedback, float damp) {
        float y = buf_[pos_];
        store_ = y * (1 - damp) + store_ * damp;
        buf_[pos_] = x + store_ * feedback;
        pos_ = (pos_ + 1) % buf_.size();
        return y;
    }

private:
    Signal buf_;
    std::size_t pos_ = 0;
    float store_ = 0;
};

class Allpass {
public:
    explicit Allpass(int length) : buf_(static_cast<std::size_t>(length), 0.0f) {}
    // Smears the combs' distinct repeats into a denser tail, using a fixed feedback of 0.5.
    float Process(float x) {
        float b = buf_[pos_];
        buf_[pos_] = x + b * 0.5f;
        pos_ = (pos_ + 1) % buf_.size();
        return b - x;
    }

private:
    Signal buf_;
    std::size_t pos_ = 0;
};

}  // namespace

void AddReverb(const Signal& send, Signal& left, Signal& right, float roomSize, float damping, float wet) {
    // the classic tunings, halved for our sample rate; the right channel is spread a little
    static const int kCombs[] = {558, 594, 638, 678, 711, 745, 778, 808};
    static const int kAllpasses[] = {278, 220, 170, 112};
    const int spread = 12;
    std::vector<Comb> combL, combR;
    std::vector<Allpass> apL, apR;
    for (int c : kCombs) {
        combL.emplace_back(c);
        combR.emplace_back(c + spread);
    }
    for (int a : kAllpasses) {
        apL.emplace_back(a);
        apR.emplace_back(a + spread);
    }
    // A roomSize of 0.35 gives 0.798 and 1 gives 0.98; feedback must stay below 1 or the combs
    // would not die away.
    const float feedback = 0.7f + 0.28f * roomSize;
    const float gain = 0.015f * wet;
    for (std::size_t i = 0; i < send.size() && i < left.size() && i < right.size(); ++i) {
        float in = send[i] * gain, l = 0, r = 0;
        for (auto& c : combL) l += c.Process(in, feedback, damping);
        for (auto& c : combR) r += c.Process(in, feedback, damping);
        for (auto& a : apL) l = a.Process(l);
        for (auto& a : apR) r = a.Process(r);
        left[i] += l;
        right[i] += r;
    }
}

// With 74970 frames and a loop of 52920, frame 52920 adds onto 0 and the last onto 22049. The
// modulo lets a tail longer than the loop wrap repeatedly. loopFrames must be positive.
void FoldLoop(Signal& s, int loopFrames) {
    auto n = static_cast<std::size_t>(loopFrames);
    for (std::size_t i = n; i < s.size(); ++i) s[(i - n) % n] += s[i];
    s.resize(n);
}

void RemoveDc(Signal& s) {
    if (s.empty()) return;
    // a gentle high-pass (about 15 Hz), then whatever mean is left
    float prevIn = 0, prevOut = 0;
    const float r = 1.0f - 2.0f * kPi * 15.0f / kRate;
    for (float& x : s) {
        float y = x - prevIn + r * prevOut;
        // Saves the unfiltered sample before x is overwritten, since the next step needs the input
        // difference.
        prevIn = x;
        prevOut = y;
        x = y;
    }
    double mean = 0;
    for (float x : s) mean += x;
    mean /= static_cast<double>(s.size());
    for (float& x : s) x -= static_cast<float>(mean);
}

// The first and last samples become exactly 0. Zero-length fades skip their loops, and fades
// longer than the signal stop at its size.
void FadeEdges(Signal& s, float fadeInSeconds, float fadeOutSeconds) {
    auto in = static_cast<std::size_t>(Frames(fadeInSeconds));
    auto out = static_cast<std::size_t>(Frames(fadeOutSeconds));
    for (std::size_t i = 0; i < in && i < s.size(); ++i) s[i] *= static_cast<float>(i) / in;
    for (std::size_t i = 0; i < out && i < s.size(); ++i) s[s.size() - 1 - i] *= static_cast<float>(i) / out;
}

float Peak(const Signal& s) {
    float p = 0;
    for (float x : s) p = std::max(p, std::abs(x));
    return p;
}

void Scale(Signal& s, float gain) {
    for (float& x : s) x *= gain;
}

float Normalize(Signal& s, float peak) {
    float p = Peak(s);
    // Silence is left as it is, avoiding a division by zero; otherwise a peak of 0.3 with a target
    // of 0.6 gives a gain of 2.
    if (p <= 0) return 1;
    float g = peak / p;
    Scale(s, g);
    return g;
}

namespace {
// Clamping first keeps overshoots from wrapping to the opposite sign; the output spans -32767 to
// 32767.
std::int16_t ToPcm(float x) {
    return static_cast<std::int16_t>(std::lround(std::clamp(x, -1.0f, 1.0f) * 32767.0f));
}
}  // namespace

AudioClipPtr MonoClip(std::string name, const Signal& s) {
    std::vector<std::int16_t> pcm(s.size());
    std::transform(s.begin(), s.end(), pcm.begin(), ToPcm);
    return std::make_shared<AudioClip>(std::move(name), 1, kRate, std::move(pcm));
}

// Interleaves the channels, so frame 3 fills slots 6 and 7; extra samples in the longer channel
// are dropped.
AudioClipPtr StereoClip(std::string name, const Signal& left, const Signal& right) {
    std::size_t n = std::min(left.size(), right.size());
    std::vector<std::int16_t> pcm(n * 2);
    for (std::size_t i = 0; i < n; ++i) {
        pcm[2 * i] = ToPcm(left[i]);
        pcm[2 * i + 1] = ToPcm(right[i]);
    }
    return std::make_shared<AudioClip>(std::move(name), 2, kRate, std::move(pcm));
}

}  // namespace ew::synth
