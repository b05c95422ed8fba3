#include "shell/audio/synth/Sounds.h"

#include <cmath>
#include <filesystem>

#include "shell/audio/synth/SoundSynth.h"
#include "engine/audio/WavFile.h"

namespace ew {

using namespace synth;

namespace {

// --- building blocks of the effects ---

// A train of tiny noise clicks through a band-pass: the crackle of grass, soil and shell.
// Click density and loudness fall over `duration`.
void AddCrunch(Signal& s, Rng& rng, float start, float duration, int grains, float centreHz, float q, float level) {
    Signal g(s.size(), 0.0f);
    for (int i = 0; i < grains; ++i) {
        // more clicks early: squaring a uniform draw bunches them toward the start
        float u = rng.Uniform();
        float t = start + duration * u * u;
        float amp = rng.Range(0.3f, 1.0f) * (1.0f - 0.7f * u);
        float len = rng.Range(0.0008f, 0.003f);
        int from = Frames(t), n = Frames(len * 4);
        for (int k = 0; k < n && from + k < static_cast<int>(g.size()); ++k) {
            g[from + k] += amp * rng.Bipolar() * std::exp(-static_cast<float>(k) / (len * kRate));
        }
    }
    Biquad band;
    band.BandPass(centreHz, q);
    Biquad soften;
    soften.LowPass(centreHz * 2.2f, 0.7f);
    for (std::size_t i = 0; i < s.size(); ++i) s[i] += level * soften.Process(band.Process(g[i]));
}

// A sine whose pitch falls from f0 to f1 (exponentially, time constant `sweep`): the body of a knock.
void AddThump(Signal& s, float start, float f0, float f1, float sweep, float attack, float decay, float level) {
    double phase = 0;
    int from = Frames(start), n = Frames(attack + decay * 7);
    for (int k = 0; k < n && from + k < static_cast<int>(s.size()); ++k) {
        float t = static_cast<float>(k) / kRate;
        float f = f1 + (f0 - f1) * std::exp(-t / sweep);
        phase += f / kRate;
        s[from + k] += level * AttackDecay(t, attack, decay) * static_cast<float>(std::sin(2.0 * kPi * phase));
    }
}

// Filtered noise with an attack-decay envelope.
void AddNoise(Signal& s, Rng& rng, float start, float attack, float decay, float lowpassHz, float highpassHz,
              float level) {
    Biquad lp, hp;
    lp.LowPass(lowpassHz, 0.7f);
    hp.HighPass(highpassHz, 0.7f);
    int from = Frames(start), n = Frames(attack + decay * 7);
    for (int k = 0; k < n && from + k < static_cast<int>(s.size()); ++k) {
        float t = static_cast<float>(k) / kRate;
        s[from + k] += level * AttackDecay(t, attack, decay) * hp.Process(lp.Process(rng.Bipolar()));
    }
}

// Noise through a low-pass that closes from `openHz` to `closedHz`: the rush of a splash.
void AddSweptNoise(Signal& s, Rng& rng, float start, float attack, float decay, float openHz, float closedHz,
                   float sweep, float level) {
    Biquad lp;
    Biquad hp;
    hp.HighPass(180.0f, 0.7f);
    int from = Frames(start), n = Frames(attack + decay * 7);
    for (int k = 0; k < n && from + k < static_cast<int>(s.size()); ++k) {
        float t = static_cast<float>(k) / kRate;
        lp.LowPass(closedHz + (openHz - closedHz) * std::exp(-t / sweep), 0.9f);
        s[from + k] += level * AttackDecay(t, attack, decay) * hp.Process(lp.Process(rng.Bipolar()));
    }
}

// A water bubble: a sine gliding upward as it decays (the sound of a small resonating air pocket).
void AddBubble(Signal& s, float start, float hz, float rise, float decay, float level) {
    double phase = 0;
    int from = Frames(start), n = Frames(decay * 6);
    for (int k = 0; k < n && from + k < static_cast<int>(s.size()); ++k) {
        float t = static_cast<float>(k) / kRate;
        float f = hz * (1.0f + rise * t / decay);
        phase += f / kRate;
        s[from + k] += level * AttackDecay(t, 0.002f, decay) * static_cast<float>(std::sin(2.0 * kPi * phase));
    }
}

// A small dry room, so the effects sit in a space rather than in a vacuum.
void AddRoom(Signal& s, float wet) {
    Signal l(s.size(), 0.0f), r(s.size(), 0.0f);
    AddReverb(s, l, r, 0.25f, 0.6f, wet);
    for (std::size_t i = 0; i < s.size(); ++i) s[i] += 0.5f * (l[i] + r[i]);
}

AudioClipPtr Finish(const char* name, Signal& s, float peak) {
    RemoveDc(s);
    FadeEdges(s, 0.001f, 0.03f);
    Normalize(s, peak);
    return MonoClip(name, s);
}

}  // namespace

// A soft step on grass and earth: a muffled heel thud, then the crackle of grass under the foot,
// heel and toe. The clip's length is the walking cadence (the next step starts when it ends),
// so the variants run 0.42 to 0.50 s with the sound at the start and quiet after.
AudioClipPtr MakeFootstep(int variant) {
    Rng rng(0x57E9u + static_cast<std::uint32_t>(variant) * 7919u);
    float length = 0.42f + 0.02f * static_cast<float>(variant % kFootstepVariants);
    Signal s(static_cast<std::size_t>(Frames(length)), 0.0f);
    float bright = rng.Range(0.85f, 1.2f);
    AddNoise(s, rng, 0.0f, 0.004f, 0.035f, 320.0f, 40.0f, 0.9f);          // heel into soil
    AddThump(s, 0.0f, rng.Range(95, 120), 60.0f, 0.03f, 0.003f, 0.04f, 0.35f);
    AddCrunch(s, rng, 0.002f, 0.09f, 55, 2600.0f * bright, 0.9f, 0.55f);  // grass blades
    AddCrunch(s, rng, 0.05f, 0.08f, 30, 1800.0f * bright, 1.1f, 0.35f);   // toe rolling off
    AddNoise(s, rng, 0.005f, 0.01f, 0.06f, 5200.0f, 900.0f, 0.12f);       // rustle
    Signal soft(s.size());
    OnePole tone(5200.0f);
    for (std::size_t i = 0; i < s.size(); ++i) soft[i] = tone.Process(s[i]);
    AddRoom(soft, 0.25f);
    std::string name = "walk" + std::to_string(variant);
    return Finish(name.c_str(), soft, 0.45f);
}

// Setting a block down: a rounded wooden knock with a bit of grit.
AudioClipPtr MakePlace() {
    Rng rng(0x9A1Cu);
    Signal s(static_cast<std::size_t>(Frames(0.32f)), 0.0f);
    AddThump(s, 0.0f, 240.0f, 130.0f, 0.025f, 0.002f, 0.05f, 0.8f);
    AddThump(s, 0.0f, 480.0f, 330.0f, 0.02f, 0.001f, 0.02f, 0.25f);
    AddNoise(s, rng, 0.0f, 0.001f, 0.012f, 2400.0f, 500.0f, 0.5f);   // contact
    AddCrunch(s, rng, 0.004f, 0.04f, 14, 1500.0f, 1.2f, 0.25f);
    AddRoom(s, 0.45f);
    return Finish("place", s, 0.6f);
}

// Breaking a block out: a crack, then soil and bits crumbling away over a dull thud.
AudioClipPtr MakeRemove() {
    Rng rng(0x2E70u);
    Signal s(static_cast<std::size_t>(Frames(0.42f)), 0.0f);
    AddNoise(s, rng, 0.0f, 0.001f, 0.01f, 4200.0f, 1200.0f, 0.6f);   // crack
    AddThump(s, 0.0f, 150.0f, 70.0f, 0.04f, 0.003f, 0.07f, 0.6f);
    AddNoise(s, rng, 0.0f, 0.004f, 0.05f, 500.0f, 60.0f, 0.6f);
    AddCrunch(s, rng, 0.005f, 0.2f, 90, 1400.0f, 0.8f, 0.6f);        // crumble
    AddCrunch(s, rng, 0.03f, 0.22f, 40, 3000.0f, 1.0f, 0.25f);
    AddRoom(s, 0.35f);
    return Finish("remove", s, 0.6f);
}

// Jumping into water: a splash whose rush darkens as it settles, then bubbles rising.
AudioClipPtr MakeEnterWater() {
    Rng rng(0x3A7Eu);
    Signal s(static_cast<std::size_t>(Frames(1.1f)), 0.0f);
    AddThump(s, 0.0f, 120.0f, 55.0f, 0.05f, 0.004f, 0.08f, 0.5f);            // the body going in
    AddSweptNoise(s, rng, 0.0f, 0.006f, 0.18f, 7000.0f, 700.0f, 0.12f, 0.9f);
    AddSweptNoise(s, rng, 0.03f, 0.03f, 0.25f, 2200.0f, 400.0f, 0.25f, 0.35f);  // water closing over
    for (int i = 0; i < 22; ++i) {
        float u = rng.Uniform();
        float t = 0.05f + 0.75f * u * u;
        AddBubble(s, t, rng.Range(350.0f, 1300.0f), rng.Range(0.8f, 2.0f), rng.Range(0.012f, 0.035f),
                  rng.Range(0.08f, 0.22f) * (1.0f - 0.6f * u));
    }
    AddRoom(s, 0.4f);
    return Finish("water_in", s, 0.6f);
}

// Climbing out of water: a lighter, brighter splash and drips falling back.
AudioClipPtr MakeLeaveWater() {
    Rng rng(0x0D7Au);
    Signal s(static_cast<std::size_t>(Frames(0.85f)), 0.0f);
    AddSweptNoise(s, rng, 0.0f, 0.02f, 0.12f, 6000.0f, 1500.0f, 0.15f, 0.6f);
    AddSweptNoise(s, rng, 0.06f, 0.01f, 0.08f, 4500.0f, 1200.0f, 0.1f, 0.3f);
    for (int i = 0; i < 9; ++i) {
        float t = 0.12f + 0.55f * rng.Uniform();
        AddBubble(s, t, rng.Range(900.0f, 2200.0f), rng.Range(1.0f, 2.5f), rng.Range(0.006f, 0.014f),
                  rng.Range(0.1f, 0.25f));
        AddNoise(s, rng, t, 0.001f, 0.004f, 3500.0f, 800.0f, 0.06f);
    }
    AddRoom(s, 0.4f);
    return Finish("water_out", s, 0.55f);
}

// Landing after a jump or fall: a heavy soft thud with the grass giving way.
AudioClipPtr MakeLand() {
    Rng rng(0x1A2Du);
    Signal s(static_cast<std::size_t>(Frames(0.4f)), 0.0f);
    AddThump(s, 0.0f, 85.0f, 45.0f, 0.05f, 0.004f, 0.09f, 0.7f);
    AddNoise(s, rng, 0.0f, 0.004f, 0.06f, 260.0f, 30.0f, 1.0f);
    AddCrunch(s, rng, 0.003f, 0.11f, 80, 2300.0f, 0.8f, 0.6f);
    AddNoise(s, rng, 0.004f, 0.01f, 0.07f, 4500.0f, 700.0f, 0.15f);
    Signal soft(s.size());
    OnePole tone(4800.0f);
    for (std::size_t i = 0; i < s.size(); ++i) soft[i] = tone.Process(s[i]);
    AddRoom(soft, 0.3f);
    return Finish("land", soft, 0.6f);
}

// An egg hatching: three cracks, each a little louder, then the shell giving way with a small
// bright pop and bits of shell tinkling down.
AudioClipPtr MakeHatch() {
    Rng rng(0xE66u);
    Signal s(static_cast<std::size_t>(Frames(1.0f)), 0.0f);
    const float cracks[] = {0.02f, 0.2f, 0.36f};
    for (int c = 0; c < 3; ++c) {
        float t = cracks[c];
        float level = 0.45f + 0.2f * static_cast<float>(c);
        int clicks = 3 + c * 2;
        for (int k = 0; k < clicks; ++k) {
            float at = t + rng.Range(0.0f, 0.012f * static_cast<float>(clicks));
            AddNoise(s, rng, at, 0.0005f, rng.Range(0.0015f, 0.004f), 6500.0f, 2200.0f, level * rng.Range(0.6f, 1.0f));
        }
        AddThump(s, t, 900.0f, 600.0f, 0.01f, 0.001f, 0.012f, 0.12f);
    }
    // the pop: a quick upward "bloop"
    AddBubble(s, 0.5f, 520.0f, 0.9f, 0.05f, 0.45f);
    AddCrunch(s, rng, 0.5f, 0.3f, 45, 3800.0f, 1.4f, 0.3f);
    for (int i = 0; i < 5; ++i) {  // shell bits landing
        float t = 0.58f + 0.3f * rng.Uniform();
        AddThump(s, t, rng.Range(2600.0f, 3600.0f), 2400.0f, 0.01f, 0.0005f, 0.008f, 0.08f);
    }
    AddRoom(s, 0.5f);
    return Finish("hatch", s, 0.6f);
}

std::vector<AudioClipPtr> GameSounds::All() const {
    std::vector<AudioClipPtr> all = walks;
    for (const AudioClipPtr& c : {place, remove, enterWater, leaveWater, land, hatch, birdSong, riding, music}) {
        all.push_back(c);
    }
    return all;
}

GameSounds MakeEffectSounds() {
    GameSounds g;
    for (int i = 0; i < kFootstepVariants; ++i) g.walks.push_back(MakeFootstep(i));
    g.place = MakePlace();
    g.remove = MakeRemove();
    g.enterWater = MakeEnterWater();
    g.leaveWater = MakeLeaveWater();
    g.land = MakeLand();
    g.hatch = MakeHatch();
    return g;
}

GameSounds MakeGameSounds(bool withMusic) {
    GameSounds g = MakeEffectSounds();
    g.birdSong = MakeBirdSong();
    g.riding = MakeRidingLoop();
    if (withMusic) g.music = MakeMusic();
    return g;
}

int DumpGameSounds(const GameSounds& sounds, const std::string& dir) {
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    int written = 0;
    for (const AudioClipPtr& clip : sounds.All()) {
        if (!clip) continue;
        auto path = std::filesystem::path(dir) / (clip->name() + ".wav");
        if (WriteWav(*clip, path.string())) ++written;
    }
    return written;
}

}  // namespace ew
