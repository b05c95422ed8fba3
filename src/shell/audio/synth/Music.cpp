// The background music: a calm 64-second loop at 75 beats a minute in C major pentatonic.
// Soft detuned pads carry a slow progression (C, Am, F, G, F, C, Am, G, F, G; two bars each, the
// last G leading back to the first C), a round sine bass marks each bar, an electric-piano-like
// voice sings a pentatonic melody in the middle sixteen bars, and a quiet plucked arpeggio adds
// movement in the second half. Everything shares one reverb; the melody has a soft echo.
// The melody comes from a fixed seed: two-bar motifs whose strong beats land on chord tones.
#include <algorithm>
#include <array>
#include <cmath>

#include "shell/audio/synth/SoundSynth.h"
#include "shell/audio/synth/Sounds.h"

namespace ew {

using namespace synth;

namespace {

constexpr float kBeat = 0.8f;  // 75 beats a minute
constexpr float kBar = 4 * kBeat;
constexpr int kBars = 20;
constexpr float kLoop = kBars * kBar;  // 64 s

struct Chord {
    std::array<int, 4> pad;  // MIDI notes
    int bass;
    std::array<int, 3> tones;  // pitch classes the melody lands on
};

// C(add9), Am7, Fmaj7, G(sus2)
const Chord kC{{48, 55, 62, 64}, 36, {0, 4, 7}};
const Chord kAm{{45, 52, 60, 67}, 33, {9, 0, 4}};
const Chord kF{{41, 48, 57, 64}, 41, {9, 0, 4}};
const Chord kG{{43, 50, 57, 62}, 43, {7, 2, 9}};
const Chord* const kProgression[kBars / 2] = {&kC, &kAm, &kF, &kG, &kF, &kC, &kAm, &kG, &kF, &kG};

const Chord& ChordAt(float time) {
    int slot = static_cast<int>(time / (2 * kBar));
    return *kProgression[std::clamp(slot, 0, kBars / 2 - 1)];
}

struct Mix {
    Signal l, r, send;
    explicit Mix(std::size_t n) : l(n, 0.0f), r(n, 0.0f), send(n, 0.0f) {}
    struct Pan {
        float left, right, send;
    };
    static Pan Place(float pan, float sendLevel) { return {std::sqrt(1.0f - pan), std::sqrt(pan), sendLevel}; }
    void Add(int i, float y, const Pan& p) {
        if (i < 0 || i >= static_cast<int>(l.size())) return;
        l[i] += y * p.left;
        r[i] += y * p.right;
        send[i] += y * p.send;
    }
};

void Pad(Mix& mix, const Wavetable& wave, float start, float length, float release, int note, float level, Rng& rng) {
    static const float kDetune[3] = {-7.0f, 0.0f, 7.0f};  // cents
    static const float kPan[3] = {0.2f, 0.5f, 0.8f};
    const float f = MidiToHz(static_cast<float>(note));
    int from = Frames(start), n = Frames(length);
    for (int o = 0; o < 3; ++o) {
        double phase = rng.Uniform();
        const double step = f * std::pow(2.0f, kDetune[o] / 1200.0f) / kRate;
        OnePole warm(900.0f + 150.0f * o), warm2(1400.0f);
        const Mix::Pan place = Mix::Place(kPan[o], 0.55f);
        float swell = 1;
        for (int k = 0; k < n; ++k) {
            float t = static_cast<float>(k) / kRate;
            phase += step;
            if (k % 64 == 0) swell = 0.85f + 0.15f * std::sin(2.0f * kPi * 0.11f * t + o);  // slow enough to step
            float a = SoftGate(t, length, 1.6f, release) * swell;
            float y = warm2.Process(warm.Process(wave.At(phase))) * a * level;
            mix.Add(from + k, y, place);
        }
    }
}

void Bass(Mix& mix, float start, float length, int note, float level) {
    const float f = MidiToHz(static_cast<float>(note));
    int from = Frames(start), n = Frames(length);
    const Mix::Pan centre = Mix::Place(0.5f, 0.1f);
    for (int k = 0; k < n; ++k) {
        float t = static_cast<float>(k) / kRate;
        float w = 2.0f * kPi * f * t;
        float y = (std::sin(w) + 0.18f * std::sin(2 * w)) * AttackDecay(t, 0.03f, 1.4f) *
                  SoftGate(t, length, 0.001f, 0.4f) * level;
        mix.Add(from + k, y, centre);
    }
}

// Two-operator FM: a mellow electric-piano tone that softens as it rings.
void Piano(Signal& bus, float start, float length, int note, float velocity) {
    const float f = MidiToHz(static_cast<float>(note));
    const float ring = length + 0.6f;
    int from = Frames(start), n = Frames(ring);
    for (int k = 0; k < n && from + k < static_cast<int>(bus.size()); ++k) {
        float t = static_cast<float>(k) / kRate;
        float w = 2.0f * kPi * f * t;
        float index = 1.3f * std::exp(-t / 0.22f) + 0.2f;
        float y = std::sin(w + index * std::sin(w)) + 0.2f * std::sin(2 * w) * std::exp(-t / 0.12f);
        float a = AttackDecay(t, 0.005f, 1.2f) * SoftGate(t, ring, 0.001f, 0.5f);
        bus[from + k] += y * a * velocity;
    }
}

// A plucked string (Karplus-Strong): a noise burst circulating in a damped delay line.
void Pluck(Mix& mix, float start, int note, float level, float pan, Rng& rng) {
    const float f = MidiToHz(static_cast<float>(note));
    const int period = std::max(2, static_cast<int>(std::lround(kRate / f)));
    Signal line(static_cast<std::size_t>(period));
    OnePole soft(2500.0f);
    for (float& x : line) x = soft.Process(rng.Bipolar());
    int from = Frames(start), n = Frames(1.6f);
    OnePole mellow(3000.0f);  // takes the scratch off the pluck's attack
    const Mix::Pan place = Mix::Place(pan, 0.6f);
    std::size_t pos = 0;
    for (int k = 0; k < n; ++k) {
        float y = line[pos];
        float next = line[(pos + 1) % line.size()];
        line[pos] = 0.996f * 0.5f * (y + next);
        pos = (pos + 1) % line.size();
        float t = static_cast<float>(k) / kRate;
        mix.Add(from + k, mellow.Process(y) * level * SoftGate(t, 1.6f, 0.003f, 0.4f), place);
    }
}

struct Note {
    float beat;  // from the motif's start
    float beats;
};

using Rhythm = std::vector<Note>;

const Rhythm kRhythms[] = {
    {{0, 1.5f}, {1.5f, 0.5f}, {2, 2}, {4, 1}, {5, 1}, {6, 2}},
    {{0, 1}, {1, 1}, {2, 1.5f}, {3.5f, 0.5f}, {4, 4}},
    {{0, 2}, {2, 1}, {3, 1}, {4, 3}},
    {{0.5f, 0.5f}, {1, 1}, {2, 1}, {3, 1}, {4, 1.5f}, {5.5f, 0.5f}, {6, 2}},
    {{0, 3}, {3, 1}, {4, 4}},
};

// The melody's notes: A4 C5 D5 E5 G5 A5 C6 D6.
const int kScale[] = {69, 72, 74, 76, 79, 81, 84, 86};
constexpr int kScaleSize = 8;

int NearestChordTone(int index, const Chord& chord) {
    for (int d = 0; d < kScaleSize; ++d) {
        for (int s : {index - d, index + d}) {
            if (s < 0 || s >= kScaleSize) continue;
            for (int pc : chord.tones) {
                if (kScale[s] % 12 == pc) return s;
            }
        }
    }
    return index;
}

// One two-bar motif starting at `start`; the contour comes from `seed`, so a repeated motif keeps
// its shape while its strong beats follow the chord underneath.
void Motif(Signal& bus, float start, int rhythm, std::uint32_t seed, Rng& feel) {
    Rng contour(seed);
    int index = 3 + contour.Int(0, 3);
    const Rhythm& r = kRhythms[rhythm];
    for (std::size_t i = 0; i < r.size(); ++i) {
        static const int kSteps[] = {-2, -1, -1, 0, 1, 1, 2};
        if (i > 0) index += kSteps[contour.Int(0, 7)];
        if (index < 1) index += 2;  // lean back toward the middle of the range
        if (index > kScaleSize - 2) index -= 2;
        const float at = start + r[i].beat * kBeat;
        const bool strong = std::fmod(r[i].beat, 2.0f) == 0.0f;
        const bool last = i + 1 == r.size();
        if (strong || last) index = NearestChordTone(index, ChordAt(at + 0.01f));
        float velocity = (strong ? 0.85f : 0.65f) + feel.Range(-0.08f, 0.08f);
        Piano(bus, at, r[i].beats * kBeat * 0.95f, kScale[index], velocity);
    }
}

}  // namespace

AudioClipPtr MakeMusic() {
    const std::size_t total = static_cast<std::size_t>(Frames(kLoop + 7.0f));
    Mix mix(total);
    Rng rng(0x5EEDu);
    const Wavetable padWave(6, 1.6f);

    for (int slot = 0; slot < kBars / 2; ++slot) {
        const Chord& chord = *kProgression[slot];
        const float at = slot * 2 * kBar;
        // chords overlap as they change; the last one dies away by the loop's end so the first
        // chord can rise again from near silence
        const bool last = slot == kBars / 2 - 1;
        const float length = last ? 2 * kBar : 2 * kBar + 2.2f, release = last ? 3.4f : 2.6f;
        for (int note : chord.pad) Pad(mix, padWave, at, length, release, note, 0.09f, rng);
        Bass(mix, at, kBar, chord.bass, 0.24f);
        Bass(mix, at + kBar, kBar, chord.bass, 0.19f);
    }

    // melody: bars 3 to 18 as A B A C | D B D E, where a repeated letter repeats the motif's shape
    Signal melody(total, 0.0f);
    const int kForm[8] = {0, 1, 0, 2, 3, 1, 3, 4};
    const int kRhythmOf[5] = {0, 1, 0, 2, 4};
    const std::uint32_t kSeedOf[5] = {11, 23, 37, 41, 53};
    Rng feel(0xFEE1u);
    for (int block = 0; block < 8; ++block) {
        int m = kForm[block];
        int rhythm = block == 2 ? 3 : kRhythmOf[m];  // the third phrase answers the first with a livelier rhythm
        Motif(melody, (2 + 2 * block) * kBar, rhythm, kSeedOf[m], feel);
    }
    Echo(melody, 3 * kBeat / 4, 0.32f, 0.35f, 2500.0f);
    const Mix::Pan right = Mix::Place(0.6f, 0.7f);
    for (std::size_t i = 0; i < total; ++i) mix.Add(static_cast<int>(i), melody[i] * 0.36f, right);

    // plucked arpeggio in the second half, eighth notes rising and falling through the chord
    static const int kArp[8] = {0, 1, 2, 3, 2, 1, 2, 3};
    for (int bar = 8; bar < kBars; ++bar) {
        for (int e = 0; e < 8; ++e) {
            const float at = bar * kBar + e * kBeat / 2;
            const Chord& chord = ChordAt(at);
            const float fromEnd = kLoop - at;  // the arpeggio thins out over the last two bars
            if (fromEnd < 1.0f) continue;
            float level = (e % 2 == 0 ? 0.16f : 0.11f) * std::min(1.0f, fromEnd / (2 * kBar));
            Pluck(mix, at, chord.pad[kArp[e]] + 12, level, 0.3f, rng);
        }
    }

    AddReverb(mix.send, mix.l, mix.r, 0.82f, 0.45f, 1.0f);
    const int loopFrames = Frames(kLoop);
    for (Signal* ch : {&mix.l, &mix.r}) {
        FoldLoop(*ch, loopFrames);
        RemoveDc(*ch);
    }
    float peak = std::max(Peak(mix.l), Peak(mix.r));
    float gain = peak > 0 ? 0.5f / peak : 1.0f;
    Scale(mix.l, gain);
    Scale(mix.r, gain);
    return StereoClip("music", mix.l, mix.r);
}

}  // namespace ew
