// The bird-song loop: three birds in the trees around the player (a warbler, a two-note whistler
// further off, and a small bird chipping), in a wide outdoor reverb. Rendered longer than the loop
// and folded, so the echo of the last phrase runs on into the start without a seam.
#include <algorithm>
#include <cmath>

#include "shell/audio/synth/SoundSynth.h"
#include "shell/audio/synth/Sounds.h"

namespace ew {

using namespace synth;

namespace {

struct Stereo {
    Signal l, r;
    explicit Stereo(std::size_t n) : l(n, 0.0f), r(n, 0.0f) {}
};

// One chirp: a whistle gliding from f0 to f1 with a fast trill, and a trace of its octave.
void Chirp(Stereo& out, Signal& send, float start, float length, float f0, float f1, float trillHz, float trillDepth,
           float level, float pan, float sendLevel) {
    double phase = 0;
    int from = Frames(start), n = Frames(length);
    const float gl = std::sqrt(1.0f - pan), gr = std::sqrt(pan);
    for (int k = 0; k < n && from + k < static_cast<int>(send.size()); ++k) {
        float t = static_cast<float>(k) / kRate, u = t / length;
        // an eased glide sounds more like a bird than a straight line
        float f = f0 + (f1 - f0) * (u * u * (3 - 2 * u));
        f *= 1.0f + trillDepth * std::sin(2.0f * kPi * trillHz * t);
        phase += f / kRate;
        float a = SoftGate(t, length, std::min(0.008f, length * 0.3f), std::min(0.025f, length * 0.5f));
        float y = a * level *
                  static_cast<float>(std::sin(2.0 * kPi * phase) + 0.12 * std::sin(4.0 * kPi * phase));
        out.l[from + k] += y * gl;
        out.r[from + k] += y * gr;
        send[from + k] += y * sendLevel;
    }
}

}  // namespace

AudioClipPtr MakeBirdSong() {
    const float loop = 12.0f;
    const std::size_t total = static_cast<std::size_t>(Frames(loop + 3.0f));
    Stereo out(total);
    Signal send(total, 0.0f);
    Rng rng(0xB1D5u);

    // the warbler, near and to the left: a running phrase of gliding notes every few seconds
    for (float phraseAt : {0.4f, 4.1f, 8.3f}) {
        float t = phraseAt + rng.Range(0.0f, 0.3f);
        int notes = rng.Int(5, 9);
        float base = rng.Range(2500.0f, 3000.0f);
        for (int i = 0; i < notes; ++i) {
            float len = rng.Range(0.06f, 0.11f);
            float f0 = base * rng.Range(0.9f, 1.35f);
            float f1 = f0 * rng.Range(0.75f, 1.3f);
            Chirp(out, send, t, len, f0, f1, rng.Range(25.0f, 45.0f), rng.Range(0.01f, 0.04f),
                  rng.Range(0.5f, 0.8f), 0.3f, 0.35f);
            t += len + rng.Range(0.02f, 0.06f);
        }
    }
    // the whistler, further off to the right: "tee-oo", twice in the loop
    for (float at : {2.3f, 6.9f, 10.2f}) {
        float f = rng.Range(2900.0f, 3300.0f);
        Chirp(out, send, at, 0.2f, f, f * 0.96f, 6.0f, 0.004f, 0.28f, 0.75f, 0.6f);
        Chirp(out, send, at + 0.28f, 0.3f, f * 0.8f, f * 0.7f, 5.0f, 0.004f, 0.25f, 0.75f, 0.6f);
    }
    // the small bird: quick high chips in little groups
    for (float at : {1.5f, 5.6f, 9.4f, 11.0f}) {
        int chips = rng.Int(3, 6);
        float t = at;
        for (int i = 0; i < chips; ++i) {
            float f = rng.Range(4300.0f, 5200.0f);
            Chirp(out, send, t, 0.025f, f * 1.1f, f * 0.85f, 0.0f, 0.0f, 0.22f, 0.55f, 0.4f);
            t += rng.Range(0.07f, 0.12f);
        }
    }

    AddReverb(send, out.l, out.r, 0.7f, 0.35f, 0.9f);
    const int loopFrames = Frames(loop);
    for (Signal* ch : {&out.l, &out.r}) {
        FoldLoop(*ch, loopFrames);
        RemoveDc(*ch);
    }
    float peak = std::max(Peak(out.l), Peak(out.r));
    float gain = peak > 0 ? 0.5f / peak : 1.0f;
    Scale(out.l, gain);
    Scale(out.r, gain);
    return StereoClip("birdsong", out.l, out.r);
}

}  // namespace ew
