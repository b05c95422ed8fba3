// The riding loop: what a rider hears on a dragon's back in flight. Wing beats every 0.6 s (the
// beat of the dragon's flying clip), each a deep rush of air pushed down with the soft thump of
// the membrane filling, over a steady wind that swells and eases. Rendered longer than the loop
// and folded, so the last beat's tail runs on into the first.
#include <algorithm>
#include <cmath>

#include "shell/audio/synth/SoundSynth.h"
#include "shell/audio/synth/Sounds.h"

namespace ew {

using namespace synth;

namespace {

// One downstroke: band-passed noise whose centre rises and falls with the stroke, and a thump.
void Beat(Signal& l, Signal& r, Rng& rng, float start, float level) {
    Biquad band;
    int from = Frames(start), n = Frames(0.5f);
    double phase = 0;
    for (int k = 0; k < n && from + k < static_cast<int>(l.size()); ++k) {
        float t = static_cast<float>(k) / kRate;
        float stroke = std::clamp(t / 0.28f, 0.0f, 1.0f);
        float centre = 260.0f + 520.0f * std::sin(kPi * stroke);
        band.BandPass(centre, 0.9f);
        float env = AttackDecay(t, 0.07f, 0.12f);
        float air = band.Process(rng.Bipolar()) * env * level;
        // the membrane snapping taut: a low, quick thump near the end of the stroke
        float thumpT = t - 0.09f;
        float thump = 0;
        if (thumpT > 0) {
            phase += (55.0f + 40.0f * std::exp(-thumpT / 0.03f)) / kRate;
            thump = 0.5f * level * AttackDecay(thumpT, 0.004f, 0.06f) * static_cast<float>(std::sin(2.0 * kPi * phase));
        }
        // the two wings a hair apart in time and place
        l[from + k] += air * 0.95f + thump;
        if (from + k + 40 < static_cast<int>(r.size()))
            r[from + k + 40] += air * 0.9f + thump;
    }
}

}  // namespace

AudioClipPtr MakeRidingLoop() {
    const float loop = 2.4f;
    const std::size_t total = static_cast<std::size_t>(Frames(loop + 1.0f));
    Signal l(total, 0.0f), r(total, 0.0f);
    Rng rng(0x21D3u);
    // the wind: low rumble that swells and eases twice a loop, different in each ear. Its first
    // second fades in as the second past the loop fades out, so folding the tail onto the start
    // keeps the wind's loudness even across the seam.
    OnePole windL(420.0f), windR(470.0f), rumble(90.0f);
    for (std::size_t i = 0; i < total; ++i) {
        float t = static_cast<float>(i) / kRate;
        float seam = t < 1.0f   ? std::sin(0.5f * kPi * t)
                     : t > loop ? std::cos(0.5f * kPi * std::min(1.0f, t - loop))
                                : 1.0f;
        float swell =
            0.55f + 0.25f * std::sin(2.0f * kPi * t / (loop * 0.5f)) + 0.08f * std::sin(2.0f * kPi * t * 2.0f / loop);
        float low = rumble.Process(rng.Bipolar()) * 1.6f;
        l[i] += 0.35f * seam * swell * (windL.Process(rng.Bipolar()) + low);
        r[i] += 0.35f * seam * swell * (windR.Process(rng.Bipolar()) + low);
    }
    for (int b = 0; b < 4; ++b)
        Beat(l, r, rng, 0.05f + 0.6f * static_cast<float>(b), rng.Range(0.85f, 1.0f));
    Signal send(total);
    for (std::size_t i = 0; i < total; ++i)
        send[i] = 0.5f * (l[i] + r[i]);
    AddReverb(send, l, r, 0.35f, 0.5f, 0.15f);
    const int loopFrames = Frames(loop);
    for (Signal* ch : {&l, &r}) {
        FoldLoop(*ch, loopFrames);
        RemoveDc(*ch);
    }
    float peak = std::max(Peak(l), Peak(r));
    float gain = peak > 0 ? 0.6f / peak : 1.0f;
    Scale(l, gain);
    Scale(r, gain);
    return StereoClip("riding", l, r);
}

}  // namespace ew
