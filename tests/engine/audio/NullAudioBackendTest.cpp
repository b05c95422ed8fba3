// The silent backend's bookkeeping: playing state and position against a hand-driven clock.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/audio/NullAudioBackend.h"

namespace ew {
namespace {

// A clip of `seconds` at 1000 Hz, so lengths are exact in milliseconds.
AudioClipPtr Clip(float seconds, int channels = 1) {
    // Adding 0.5 before the cast rounds to the nearest frame instead of cutting the fraction off.
    // Clip(0.5f) gives 500 frames, half a second at 1000 Hz.
    auto frames = static_cast<std::size_t>(seconds * 1000.0f + 0.5f);
    return std::make_shared<AudioClip>("test", channels, 1000, std::vector<std::int16_t>(frames * channels, 0));
}

// Member order matters: the backend reads `now` through the lambda and the voice comes from the
// backend, so each is declared after what it uses. Time moves only when a test assigns `now`, so
// expected positions can be worked out by hand. GoogleTest builds a new fixture for each test,
// which therefore starts at time 0 with one voice.
class NullBackend : public testing::Test {
protected:
    double now = 0;
    NullAudioBackend backend{[this] { return now; }};
    VoiceId voice = backend.CreateVoice();
};

// The expected time is elapsed * pitch, wrapped at the length when looping. For the last looping
// case 2.5 s * 0.5 = 1.25 s, which wraps to 0.25 on a 1 s clip.
TEST_F(NullBackend, PositionFollowsGameTimeScaledByPitch) {
    struct Case {
        float length;
        bool loop;
        float pitch;
        double elapsed;
        bool playing;
        float time;
    };
    const Case cases[] = {
        {1.0f, false, 1.0f, 0.4, true, 0.4f},   // partway
        {1.0f, false, 1.0f, 1.0, false, 0.0f},  // ends exactly at its length and rewinds
        {1.0f, false, 2.0f, 0.6, false, 0.0f},  // double speed ends at half the time
        {1.0f, false, 0.5f, 1.5, true, 0.75f},  // half speed runs longer
        {1.0f, true, 1.0f, 2.5, true, 0.5f},    // looping wraps
        {1.0f, true, 0.5f, 2.5, true, 0.25f},   // looping at half speed
        {1.0f, false, 0.0f, 5.0, true, 0.0f},   // zero pitch holds the voice
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "length " << c.length << " loop " << c.loop << " pitch " << c.pitch
                                        << " elapsed " << c.elapsed);
        // Starting at 10 rather than 0 shows that the position counts from the moment of Play. The
        // cases share one voice: setting the clip stops what the previous case left playing, and
        // loop and pitch are set anew each round.
        now = 10;
        backend.SetClip(voice, Clip(c.length));
        backend.SetLoop(voice, c.loop);
        backend.SetPitch(voice, c.pitch);
        backend.Play(voice);
        now += c.elapsed;
        EXPECT_EQ(backend.IsPlaying(voice), c.playing);
        EXPECT_NEAR(backend.GetTime(voice), c.time, 1e-4);
    }
}

TEST_F(NullBackend, PitchChangeKeepsTheTimeAlreadyPlayed) {
    backend.SetClip(voice, Clip(2.0f));
    backend.Play(voice);
    now = 0.4;
    // Time already played keeps the old pitch: 0.4 s at 1, then 0.2 s at 2, gives 0.8. Applying
    // the new pitch to the whole run would give 1.2.
    backend.SetPitch(voice, 2.0f);
    now = 0.6;
    EXPECT_NEAR(backend.GetTime(voice), 0.8f, 1e-4);
    now = 1.0;  // 0.8 + 0.4 * 2 = 1.6
    EXPECT_NEAR(backend.GetTime(voice), 1.6f, 1e-4);
    now = 1.2;
    EXPECT_FALSE(backend.IsPlaying(voice));
}

TEST_F(NullBackend, LoopSwitchedOffWhilePlayingEndsAtTheNextEnd) {
    backend.SetClip(voice, Clip(1.0f));
    backend.SetLoop(voice, true);
    backend.Play(voice);
    now = 1.7;
    // The position here is 0.7, already wrapped. Counted as 1.7 it would lie past the 1 s length,
    // and the voice would end at once instead of playing its remaining 0.3 s.
    backend.SetLoop(voice, false);
    now = 1.9;
    EXPECT_TRUE(backend.IsPlaying(voice));
    EXPECT_NEAR(backend.GetTime(voice), 0.9f, 1e-4);
    now = 2.1;
    EXPECT_FALSE(backend.IsPlaying(voice));
}

TEST_F(NullBackend, PauseHoldsThePositionAndPlayOrUnPauseResumes) {
    backend.SetClip(voice, Clip(1.0f));
    backend.Play(voice);
    now = 0.3;
    backend.Pause(voice);
    now = 5.0;
    EXPECT_FALSE(backend.IsPlaying(voice));
    EXPECT_NEAR(backend.GetTime(voice), 0.3f, 1e-4);
    backend.Play(voice);  // resumes, does not restart
    now = 5.2;
    EXPECT_NEAR(backend.GetTime(voice), 0.5f, 1e-4);
    backend.Pause(voice);
    // No time passes between the two calls, so the pause adds nothing: 0.5 + 0.2 = 0.7.
    backend.UnPause(voice);
    now = 5.4;
    EXPECT_NEAR(backend.GetTime(voice), 0.7f, 1e-4);
    backend.Play(voice);  // playing: restarts from the start
    now = 5.5;
    EXPECT_NEAR(backend.GetTime(voice), 0.1f, 1e-4);
}

TEST_F(NullBackend, StopRewindsAndSetTimeSeeks) {
    backend.SetClip(voice, Clip(1.0f));
    backend.Play(voice);
    now = 0.5;
    backend.Stop(voice);
    EXPECT_FALSE(backend.IsPlaying(voice));
    EXPECT_EQ(backend.GetTime(voice), 0.0f);
    backend.UnPause(voice);  // not paused: nothing
    EXPECT_FALSE(backend.IsPlaying(voice));
    backend.SetTime(voice, 0.75f);
    backend.Play(voice);
    // Play began at 0.5 from the sought 0.75, so 0.2 s later the position is 0.95.
    now = 0.7;
    EXPECT_NEAR(backend.GetTime(voice), 0.95f, 1e-4);
    backend.SetTime(voice, 7.0f);  // clamped to the clip's end, which ends it
    EXPECT_FALSE(backend.IsPlaying(voice));
    EXPECT_EQ(backend.GetTime(voice), 0.0f);
}

TEST_F(NullBackend, PlayWithoutClipAndChangingTheClipStop) {
    backend.Play(voice);
    EXPECT_FALSE(backend.IsPlaying(voice));
    backend.SetClip(voice, Clip(1.0f));
    backend.Play(voice);
    backend.PlayOneShot(voice, Clip(1.0f), 1.0f);
    // A new clip ends the one-shots as well as the main clip.
    backend.SetClip(voice, Clip(1.0f));
    EXPECT_FALSE(backend.IsPlaying(voice));
    EXPECT_EQ(backend.ActiveOneShots(voice), 0);
}

TEST_F(NullBackend, OneShotsOverlapAndFollowTheVoice) {
    backend.SetClip(voice, Clip(2.0f));
    backend.Play(voice);
    backend.PlayOneShot(voice, Clip(0.5f), 1.0f);
    backend.PlayOneShot(voice, Clip(0.5f), 1.0f);
    EXPECT_EQ(backend.ActiveOneShots(voice), 2);
    now = 0.2;
    backend.Pause(voice);
    now = 3.0;  // paused one-shots do not run out
    EXPECT_EQ(backend.ActiveOneShots(voice), 2);
    backend.UnPause(voice);
    // Each one-shot had 0.5 - 0.2 = 0.3 s left when resumed at 3.0, so both are over just after
    // 3.3.
    now = 3.31;
    EXPECT_EQ(backend.ActiveOneShots(voice), 0);
    backend.Stop(voice);
    backend.PlayOneShot(voice, Clip(0.5f), 1.0f);
    EXPECT_TRUE(backend.IsPlaying(voice));  // a one-shot alone counts as playing
    EXPECT_EQ(backend.GetTime(voice), 0.0f);
    backend.Stop(voice);
    EXPECT_FALSE(backend.IsPlaying(voice));
}

TEST_F(NullBackend, DestroyedVoicesAreReusedAndUnknownIdsIgnored) {
    backend.SetClip(voice, Clip(1.0f));
    backend.SetGain(voice, 0.25f);
    backend.Play(voice);
    backend.DestroyVoice(voice);
    EXPECT_FALSE(backend.IsPlaying(voice));
    VoiceId again = backend.CreateVoice();
    // A freed id is handed out again, so an old copy of it now addresses the new voice. The gain
    // must be back at 1, or the new voice would inherit 0.25.
    EXPECT_EQ(again, voice);
    EXPECT_FALSE(backend.IsPlaying(again));
    EXPECT_EQ(backend.Gain(again), 1.0f);
    backend.Play(0);
    backend.Stop(999);
    EXPECT_FALSE(backend.IsPlaying(999));
    EXPECT_EQ(backend.voiceCount(), 1u);
}

}  // namespace
}  // namespace ew
