// The generated sounds: each has a sensible length and level, none clips or sits off centre, the
// loops join without a click, and the same seeds give the same sounds.
//
// Making the music takes seconds in sanitizer builds, so only one test makes it.
// Set EW_SOUND_DUMP_DIR to write every sound there as WAV for listening (tests then keep them).
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "shell/audio/synth/Sounds.h"

namespace ew {
namespace {

struct Levels {
    double peak = 0, rms = 0, mean = 0;  // of full scale
};

// Dividing by 32768 maps the lowest sample to exactly -1. Samples of all channels are pooled, so n
// counts samples and not frames. The clip must not be empty, or the averages become 0 / 0.
Levels Measure(const AudioClip& clip) {
    Levels l;
    double sum = 0, squares = 0;
    for (std::int16_t s : clip.data()) {
        double x = s / 32768.0;
        l.peak = std::max(l.peak, std::abs(x));
        sum += x;
        squares += x * x;
    }
    auto n = static_cast<double>(clip.data().size());
    l.mean = sum / n;
    l.rms = std::sqrt(squares / n);
    return l;
}

// Everything but the two loops.
GameSounds Effects() { return MakeEffectSounds(); }

// Drops the empty slots, such as the loops that the effects-only set leaves out, and keeps the
// order of All(), so two sets can be compared index by index.
std::vector<AudioClipPtr> Present(const GameSounds& g) {
    std::vector<AudioClipPtr> out;
    for (const AudioClipPtr& c : g.All()) {
        if (c) out.push_back(c);
    }
    return out;
}

void ExpectSensible(const std::vector<AudioClipPtr>& clips) {
    struct Expect {
        const char* prefix;
        float minLength, maxLength;
        double minRms;
    };
    // Numbered variants share one row through their prefix. No prefix here begins another, so at
    // most one row matches a name.
    const Expect table[] = {
        {"walk", 0.40f, 0.52f, 0.02},      {"place", 0.2f, 0.5f, 0.03},      {"remove", 0.3f, 0.6f, 0.03},
        {"water_in", 0.8f, 1.4f, 0.03},    {"water_out", 0.6f, 1.1f, 0.02},  {"land", 0.25f, 0.5f, 0.03},
        {"hatch", 0.7f, 1.3f, 0.02},       {"birdsong", 10.0f, 16.0f, 0.01}, {"music", 55.0f, 75.0f, 0.04},
        {"riding", 2.0f, 3.0f, 0.05},
    };
    std::set<std::string> names;
    for (const AudioClipPtr& clip : clips) {
        SCOPED_TRACE(clip->name());
        EXPECT_TRUE(names.insert(clip->name()).second) << "names are file names, so they must differ";
        const Expect* e = nullptr;
        for (const Expect& x : table) {
            if (clip->name().rfind(x.prefix, 0) == 0) e = &x;
        }
        // A name without a row stops here, before e is dereferenced. The assertion leaves only
        // this helper, so the remaining clips go unchecked but the calling test carries on.
        ASSERT_NE(e, nullptr);
        EXPECT_GE(clip->length(), e->minLength);
        EXPECT_LE(clip->length(), e->maxLength);
        Levels l = Measure(*clip);
        EXPECT_LT(l.peak, 0.95) << "too close to clipping";
        EXPECT_GT(l.peak, 0.3) << "too quiet";
        EXPECT_GT(l.rms, e->minRms) << "nearly silent";
        // The mean keeps its sign, so a wave centred on zero averages out and only a constant
        // shift remains.
        EXPECT_LT(std::abs(l.mean), 0.003) << "DC offset";
    }
}

TEST(GeneratedSounds, EffectsHaveSensibleLengthsAndLevels) {
    GameSounds fx = Effects();
    ASSERT_EQ(fx.walks.size(), static_cast<std::size_t>(kFootstepVariants));
    ExpectSensible(Present(fx));
}

TEST(GeneratedSounds, EffectsStartAndEndQuietly) {
    for (const AudioClipPtr& clip : Present(Effects())) {
        SCOPED_TRACE(clip->name());
        const auto& d = clip->data();
        // A sound that began or ended far from zero would click. The limits are about 655 and 327
        // of 32768, tighter at the end.
        EXPECT_LT(std::abs(d.front()) / 32768.0, 0.02);
        EXPECT_LT(std::abs(d.back()) / 32768.0, 0.01);
    }
}

TEST(GeneratedSounds, LoopsHaveSensibleLevelsAndJoinWithoutAClick) {
    std::vector<AudioClipPtr> loops = {MakeBirdSong(), MakeRidingLoop(), MakeMusic()};
    ExpectSensible(loops);
    for (const AudioClipPtr& clip : loops) {
        SCOPED_TRACE(clip->name());
        ASSERT_EQ(clip->channels(), 2);
        const auto& d = clip->data();
        const std::size_t n = d.size();
        for (int ch = 0; ch < 2; ++ch) {
            // Samples are interleaved, so channel ch starts at d[ch] and ends at d[n - 2 + ch].
            double first = d[ch] / 32768.0, last = d[n - 2 + ch] / 32768.0;
            EXPECT_LT(std::abs(first), 0.05);
            EXPECT_LT(std::abs(last), 0.05);
            // across the seam the wave moves no more than between neighbouring samples elsewhere
            double maxStep = 0;
            // Going back two samples stays in the same channel. The difference is taken as int, so
            // it cannot overflow 16 bits.
            for (std::size_t i = 2 + ch; i < n; i += 2) maxStep = std::max(maxStep, std::abs(d[i] - d[i - 2]) / 32768.0);
            EXPECT_LE(std::abs(first - last), maxStep);
            EXPECT_LT(std::abs(first - last), 0.02);
        }
    }
}

TEST(GeneratedSounds, AreTheSameEveryRunAndTheStepsDiffer) {
    std::vector<AudioClipPtr> first = Present(Effects()), second = Present(Effects());
    ASSERT_EQ(first.size(), second.size());
    // Compares the samples themselves, since the two sets hold separate clip objects.
    for (std::size_t i = 0; i < first.size(); ++i) EXPECT_EQ(first[i]->data(), second[i]->data()) << first[i]->name();
    // Relies on the footsteps coming first in All(). Each variant is compared with the first one,
    // not with the others.
    for (int i = 1; i < kFootstepVariants; ++i) EXPECT_NE(first[i]->data(), first[0]->data());
}

TEST(GeneratedSounds, DumpAsWavFiles) {
    const char* env = std::getenv("EW_SOUND_DUMP_DIR");
    // Only a requested dump pays for making the music; otherwise the loops stay empty and are not
    // counted as written.
    GameSounds sounds = env ? MakeGameSounds() : Effects();
    std::filesystem::path dir = env ? env : std::filesystem::path(testing::TempDir()) / "ew_sounds";
    EXPECT_EQ(DumpGameSounds(sounds, dir.string()), static_cast<int>(Present(sounds).size()));
    auto wav = dir / "hatch.wav";
    ASSERT_TRUE(std::filesystem::exists(wav));
    // A plain WAV header takes 44 bytes, followed by two bytes per sample.
    EXPECT_EQ(std::filesystem::file_size(wav), 44 + sounds.hatch->data().size() * 2);
    // Only the temporary folder is removed; one named by the user keeps its files.
    if (!env) std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace ew
