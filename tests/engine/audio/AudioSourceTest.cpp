// Audio sources on scene objects over the null backend driven by the engine's game time, the
// master volume, backend replacement, and the WAV writer.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <vector>

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/audio/WavFile.h"
#include "engine/core/Log.h"
#include "engine/scene/Engine.h"

namespace ew {
namespace {

// Runs sources against a null backend, whose playback moves on as the engine steps frames, so
// playing times can be checked without a sound device. The fixture installs the backend, hangs a
// source on a scene object and shuts audio down afterwards; tests read gains and voice counts from
// the backend to see what reached it. A separate test uses a real device on request, and the last
// two check WAV bytes and clip validation. The silent clips made here have 1000 frames a second,
// so one frame is a millisecond and 0.5 s gives 500 frames.
AudioClipPtr Clip(float seconds) {
    auto frames = static_cast<std::size_t>(seconds * 1000.0f + 0.5f);
    return std::make_shared<AudioClip>("test", 1, 1000, std::vector<std::int16_t>(frames, 0));
}

class AudioSourceOnObject : public testing::Test {
protected:
    // The backend goes in before the source is created, so that the source's voice belongs to this
    // test's backend.
    void SetUp() override {
        AudioSystem::Use(std::make_unique<NullAudioBackend>());
        object = engine.scene().CreateObject("speaker");
        source = object->AddComponent<AudioSource>();
    }
    // The master volume outlives a change of backend, so it is set back to 1 to keep one test's
    // value from reaching the next. The engine is a fixture member and is destroyed only after
    // this has run, so the source goes away after the shutdown.
    void TearDown() override {
        AudioSystem::SetMasterVolume(1.0f);
        AudioSystem::Shutdown();
    }
    // The cast holds only while the null backend is installed. The backend is looked up on each
    // call, so after a replacement this gives the new one; don't keep the reference across a
    // change.
    NullAudioBackend& nullBackend() { return static_cast<NullAudioBackend&>(AudioSystem::backend()); }

    Engine engine;
    GameObject* object = nullptr;
    AudioSource* source = nullptr;
};

// At pitch 0.5 the half-second clip lasts 1.0 s of game time. After nine frames 0.9 s have passed
// and the clip stands at 0.9 * 0.5 = 0.45 s. Two more frames reach 1.1 s, so the end doesn't hang
// on rounding at exactly 1.0 s.
TEST_F(AudioSourceOnObject, PlaysWithGameTimeAndEndsAtTheClipLength) {
    source->playOnAwake = false;
    source->SetClip(Clip(0.5f));
    source->SetPitch(0.5f);
    source->Play();
    for (int i = 0; i < 9; ++i) engine.Frame(0.1f);
    EXPECT_TRUE(source->isPlaying());
    EXPECT_NEAR(source->time(), 0.45f, 1e-3);
    engine.Frame(0.1f);
    engine.Frame(0.1f);
    EXPECT_FALSE(source->isPlaying());
}

// Setting a clip doesn't start it; the first frame does. On reactivation the sound starts at once,
// with no further frame.
TEST_F(AudioSourceOnObject, PlayOnAwakeStartsAtTheFirstFrameAndOnReactivation) {
    source->SetClip(Clip(1.0f));
    source->SetLoop(true);
    EXPECT_FALSE(source->isPlaying());
    engine.Frame(0.1f);
    EXPECT_TRUE(source->isPlaying());
    object->SetActive(false);  // deactivating stops the sound
    EXPECT_FALSE(source->isPlaying());
    object->SetActive(true);
    EXPECT_TRUE(source->isPlaying());
}

// Play and PlayOneShot are each refused with their own warning, hence two.
TEST_F(AudioSourceOnObject, DisabledSourceRefusesToPlay) {
    source->playOnAwake = false;
    source->SetClip(Clip(1.0f));
    source->SetEnabled(false);
    LogCapture log;
    source->Play();
    source->PlayOneShot(Clip(1.0f));
    EXPECT_FALSE(source->isPlaying());
    EXPECT_EQ(log.Count(LogLevel::Warning), 2);
    EXPECT_TRUE(log.Contains("Can not play a disabled audio source"));
}

// The source clamps its volume to 1 and keeps it apart from mute: muting sends a gain of 0 to the
// voice while volume() still reports 0.4, which is what unmuting restores.
TEST_F(AudioSourceOnObject, SettingsReachTheVoiceAndMuteSilencesWithoutLosingVolume) {
    source->SetVolume(1.7f);
    EXPECT_EQ(source->volume(), 1.0f);
    source->SetVolume(0.4f);
    EXPECT_FLOAT_EQ(nullBackend().Gain(source->voice()), 0.4f);
    source->SetMute(true);
    EXPECT_EQ(nullBackend().Gain(source->voice()), 0.0f);
    EXPECT_FLOAT_EQ(source->volume(), 0.4f);
    source->SetMute(false);
    EXPECT_FLOAT_EQ(nullBackend().Gain(source->voice()), 0.4f);
}

TEST_F(AudioSourceOnObject, NewBackendRebuildsTheVoiceWithItsSettings) {
    source->playOnAwake = false;
    auto clip = Clip(1.0f);
    source->SetClip(clip);
    source->SetVolume(0.3f);
    source->SetLoop(true);
    // Voices belong to a backend, so the old one is gone after this line. The clip, volume and
    // loop setting have to come from the source itself, which applies them to its new voice.
    AudioSystem::Use(std::make_unique<NullAudioBackend>());
    EXPECT_EQ(source->clip(), clip);
    EXPECT_FLOAT_EQ(nullBackend().Gain(source->voice()), 0.3f);
    source->Play();
    for (int i = 0; i < 15; ++i) engine.Frame(0.1f);
    EXPECT_TRUE(source->isPlaying());  // still looping after 1.5 s
    // 1.5 s into a looping one-second clip wraps to 0.5 s.
    EXPECT_NEAR(source->time(), 0.5f, 1e-3);
}

TEST_F(AudioSourceOnObject, DestroyingTheObjectFreesItsVoice) {
    // Asking for the voice makes sure it exists and is counted in `before`, so the drop by one
    // below is this source's voice.
    source->voice();
    std::size_t before = nullBackend().voiceCount();
    engine.scene().DestroyImmediate(object);
    EXPECT_EQ(nullBackend().voiceCount(), before - 1);
}

// The listener's volume is the system's master volume: -1 is clamped to 0, and 0.6 is passed on to
// the backend opened afterwards.
TEST_F(AudioSourceOnObject, MasterVolumeIsClampedAndKeptAcrossBackends) {
    AudioListener::SetVolume(-1.0f);
    EXPECT_EQ(AudioListener::volume(), 0.0f);
    AudioListener::SetVolume(0.6f);
    EXPECT_FLOAT_EQ(nullBackend().masterVolume(), 0.6f);
    EXPECT_EQ(AudioSystem::Open(AudioBackendKind::Null), AudioBackendKind::Null);
    EXPECT_FLOAT_EQ(nullBackend().masterVolume(), 0.6f);
    EXPECT_STREQ(AudioBackendKindName(AudioSystem::kind()), "Null");
}

// Only with a sound device (or OpenAL Soft's wave-file driver): EW_AUDIO_DEVICE_TESTS=1.
TEST(OpenALBackend, PlaysAndEndsOnARealDevice) {
    if (!std::getenv("EW_AUDIO_DEVICE_TESTS")) GTEST_SKIP() << "set EW_AUDIO_DEVICE_TESTS=1 to use a device";
    // Open returns the kind it really opened, so this stops the test if OpenAL could not be used.
    ASSERT_EQ(AudioSystem::Open(AudioBackendKind::OpenAL), AudioBackendKind::OpenAL);
    AudioBackend& b = AudioSystem::backend();
    VoiceId v = b.CreateVoice();
    ASSERT_NE(v, 0u);
    std::vector<std::int16_t> tone(4410);
    // A sawtooth from -5000 to 4900 that repeats every 100 samples; 4410 samples at 44100 Hz last
    // 0.1 s.
    for (std::size_t i = 0; i < tone.size(); ++i) tone[i] = static_cast<std::int16_t>((i % 100) * 100 - 5000);
    auto clip = std::make_shared<AudioClip>("tone", 1, 44100, std::move(tone));
    b.SetClip(v, clip);
    b.Play(v);
    EXPECT_TRUE(b.IsPlaying(v));
    b.Pause(v);
    EXPECT_FALSE(b.IsPlaying(v));
    b.Play(v);
    EXPECT_TRUE(b.IsPlaying(v));
    b.PlayOneShot(v, clip, 0.5f);
    // Stop must silence the voice even though a one-shot was started on it just before.
    b.Stop(v);
    EXPECT_FALSE(b.IsPlaying(v));
    b.DestroyVoice(v);
    AudioSystem::Shutdown();
}

TEST(WavFile, WritesACanonicalPcmHeader) {
    // Four samples in two channels are two frames, or 8 data bytes after the 44 header bytes. The
    // RIFF size leaves out its own first 8 bytes, so it is 36 + 8, and the byte rate is 22050 * 2
    // channels * 2 bytes = 88200.
    AudioClip clip("w", 2, 22050, {1, -1, 300, -300});
    auto path = std::filesystem::path(testing::TempDir()) / "ew_wav_test.wav";
    ASSERT_TRUE(WriteWav(clip, path.string()));
    std::ifstream in(path, std::ios::binary);
    std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_EQ(bytes.size(), 44u + 8u);
    // Joins bytes with the lowest first, as WAV stores them; the bytes are unsigned so that values
    // above 127 don't extend their sign into the higher ones.
    auto u32 = [&](int at) { return bytes[at] | bytes[at + 1] << 8 | bytes[at + 2] << 16 | bytes[at + 3] << 24; };
    auto u16 = [&](int at) { return bytes[at] | bytes[at + 1] << 8; };
    EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + 4), "RIFF");
    EXPECT_EQ(u32(4), 36 + 8);
    EXPECT_EQ(std::string(bytes.begin() + 8, bytes.begin() + 16), "WAVEfmt ");
    EXPECT_EQ(u16(22), 2);       // channels
    EXPECT_EQ(u32(24), 22050);   // rate
    EXPECT_EQ(u32(28), 88200);   // bytes per second
    EXPECT_EQ(u16(34), 16);      // bits
    EXPECT_EQ(u32(40), 8);       // data bytes
    EXPECT_EQ(u16(44 + 6), 0xfed4);  // -300, little endian
    std::filesystem::remove(path);
}

TEST(AudioClip, RejectsImpossibleFormatsAndReportsLength) {
    EXPECT_THROW(AudioClip("x", 3, 1000, {}), std::invalid_argument);
    EXPECT_THROW(AudioClip("x", 1, 0, {}), std::invalid_argument);
    EXPECT_THROW(AudioClip("x", 2, 1000, {1, 2, 3}), std::invalid_argument);
    AudioClip stereo("x", 2, 1000, std::vector<std::int16_t>(3000));
    EXPECT_EQ(stereo.samples(), 1500);
    EXPECT_FLOAT_EQ(stereo.length(), 1.5f);
}

}  // namespace
}  // namespace ew
