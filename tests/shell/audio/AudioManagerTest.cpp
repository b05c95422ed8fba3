// The voice pool and the game's sound events over the null backend, driven by game time.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/scene/Engine.h"
#include "shell/audio/AudioManager.h"
#include "shell/audio/GameAudioController.h"

namespace shell {
namespace {

// At 1000 frames per second in one channel a frame is 1 ms, so 0.2 s gives 200 silent frames.
// Adding 0.5 before the cast rounds to the nearest frame; a plain cast could lose one when the
// product falls just short of a whole number. Each call makes a new object, so the tests can tell
// clips apart by pointer, whatever their names.
ew::AudioClipPtr Clip(const std::string& name, float seconds) {
    auto frames = static_cast<std::size_t>(seconds * 1000.0f + 0.5f);
    return std::make_shared<ew::AudioClip>(name, 1, 1000, std::vector<std::int16_t>(frames, 0));
}

// Each test gets its own engine with one object that carries two plain sources and the manager.
// The first frame has already run when a test body starts, so the pool is ready and can be indexed
// directly.
class AudioPool : public testing::Test {
protected:
    void SetUp() override {
        // The backend is put in place before the scene gets its first source, so the sources play
        // without a sound device.
        ew::AudioSystem::Use(std::make_unique<ew::NullAudioBackend>());
        ew::GameObject* object = engine.scene().CreateObject("AudioManager");
        // Order matters: the first source added is expected to become m_AudioSource and the second
        // m_PitchAudioSource, and both are added before the manager whose Start picks them up.
        main = object->AddComponent<ew::AudioSource>();
        pitch = object->AddComponent<ew::AudioSource>();
        manager = object->AddComponent<AudioManager>();
        engine.Frame(0.01f);  // Start builds the pool
    }
    // TearDown runs before the fixture's members are destroyed, so the audio system goes down
    // while the engine and its sources still exist.
    void TearDown() override { ew::AudioSystem::Shutdown(); }

    // Advances game time in whole 50 ms frames. Rounding keeps a quotient such as 16.9999 for 0.85
    // s at 17 frames, where truncation would run only 16.
    void Run(float seconds) {
        for (int i = 0; i < static_cast<int>(std::lround(seconds / 0.05f)); ++i) engine.Frame(0.05f);
    }
    // Counts by clip pointer, adding each comparison as 0 or 1. A stopped voice still counts while
    // it keeps its clip, which is what the reuse tests rely on.
    int VoicesHolding(const ew::AudioClipPtr& clip) const {
        int n = 0;
        for (ew::AudioSource* v : manager->m_AudioSourcePool) n += v->clip() == clip;
        return n;
    }

    ew::Engine engine;
    // These point at components that belong to scene objects; the fixture does not free them.
    ew::AudioSource* main = nullptr;
    ew::AudioSource* pitch = nullptr;
    AudioManager* manager = nullptr;
};

TEST_F(AudioPool, StartTakesTheObjectsVoicesAndAddsTenMore) {
    EXPECT_EQ(AudioManager::Manager(), manager);
    EXPECT_EQ(manager->m_AudioSource, main);
    EXPECT_EQ(manager->m_PitchAudioSource, pitch);
    // An assertion that ends the test, since the size of ten is what the other tests count on when
    // they index the pool.
    ASSERT_EQ(manager->m_AudioSourcePool.size(), 10u);
    for (ew::AudioSource* v : manager->m_AudioSourcePool) {
        EXPECT_NE(v, main);
        EXPECT_NE(v, pitch);
        EXPECT_EQ(v->volume(), 1.0f);
    }
}

// No frame runs in this test, so the ten clips cannot end on their own and the pool stays full
// until one is stopped by hand.
TEST_F(AudioPool, FullPoolDropsNewSounds) {
    std::vector<ew::AudioClipPtr> clips;
    for (int i = 0; i < 10; ++i) clips.push_back(Clip("busy" + std::to_string(i), 5.0f));
    for (const auto& c : clips) manager->PlaySound(c);
    // Each play takes the first free voice in pool order, so clip i sits in voice i.
    for (int i = 0; i < 10; ++i) EXPECT_EQ(manager->m_AudioSourcePool[i]->clip(), clips[i]);
    auto late = Clip("late", 1.0f);
    manager->PlaySound(late);
    // A looping request is dropped like a plain one. The checks below also make sure it leaves no
    // looping flag behind on a voice it could not take.
    manager->PlaySoundLooping(Clip("loop", 1.0f), 0.5f);
    for (int i = 0; i < 10; ++i) {
        EXPECT_EQ(manager->m_AudioSourcePool[i]->clip(), clips[i]);
        EXPECT_TRUE(manager->m_AudioSourcePool[i]->isPlaying());
        EXPECT_FALSE(manager->m_AudioSourcePool[i]->loop());
    }
    // once a sound ends its voice is free again, first in pool order
    manager->StopSound(clips[3]);
    // Voice 3 is the only free one now, so the clip that was dropped before lands exactly there.
    manager->PlaySound(late);
    EXPECT_EQ(manager->m_AudioSourcePool[3]->clip(), late);
}

// A voice is free once it has stopped, but it keeps its settings: the next plain sound inherits
// the volume, while looping has been switched off by StopSound.
TEST_F(AudioPool, FinishedVoicesAreReusedWithTheirLastVolumeAndLooping) {
    auto birds = Clip("birds", 2.0f);
    // The loop holds voice 0 throughout the first half, which pushes the short sounds to voice 1.
    manager->PlaySoundLooping(birds, 0.3f);
    auto step = Clip("step", 0.2f);
    manager->PlaySound(step);
    EXPECT_EQ(manager->m_AudioSourcePool[1]->clip(), step);
    // Half a second is well past the step's 0.2 s, so voice 1 ends by itself.
    Run(0.5f);
    EXPECT_FALSE(manager->m_AudioSourcePool[1]->isPlaying());
    manager->PlaySound(Clip("next", 0.2f));  // the finished voice is taken again, not a new one
    EXPECT_EQ(manager->m_AudioSourcePool[1]->clip()->name(), "next");
    EXPECT_EQ(VoicesHolding(step), 0);

    manager->StopSound(birds);  // stops, looping off, volume stays 0.3
    EXPECT_FALSE(manager->m_AudioSourcePool[0]->isPlaying());
    auto place = Clip("place", 0.2f);
    manager->PlaySound(place);
    EXPECT_EQ(manager->m_AudioSourcePool[0]->clip(), place);
    // PlaySound does not set the volume, so a clip may sound at the level of an earlier loop, here
    // 0.3 instead of 1.
    EXPECT_FLOAT_EQ(manager->m_AudioSourcePool[0]->volume(), 0.3f);
    EXPECT_FALSE(manager->m_AudioSourcePool[0]->loop());
}

// The looping call first looks for a voice that already holds the clip, so repeating it changes
// volume and position on that voice and does not start a second copy.
TEST_F(AudioPool, LoopingAClipAlreadyHeldRestartsThatVoice) {
    auto birds = Clip("birds", 2.0f);
    manager->PlaySoundLooping(birds, 0.3f);
    Run(3.0f);
    ew::AudioSource* v = manager->m_AudioSourcePool[0];
    EXPECT_TRUE(v->isPlaying());  // looped past its length
    // Three seconds into a 2 s loop is 3 - 2 = 1 s into its second pass.
    EXPECT_NEAR(v->time(), 1.0f, 1e-3);
    manager->PlaySoundLooping(birds, 0.8f);
    EXPECT_EQ(VoicesHolding(birds), 1);
    EXPECT_FLOAT_EQ(v->volume(), 0.8f);
    EXPECT_NEAR(v->time(), 0.0f, 1e-3);
    // a held clip is restarted even when its voice has stopped
    manager->StopSound(birds);
    manager->PlaySoundLooping(birds, 0.5f);
    EXPECT_TRUE(v->isPlaying());
    EXPECT_TRUE(v->loop());
    EXPECT_EQ(VoicesHolding(birds), 1);
}

// A paused voice is not playing, so without its mark in m_AudioPaused it would look free and be
// given to the next sound. PauseAll marks only voices that are playing at that moment.
TEST_F(AudioPool, PausedVoicesAreReservedUntilResumed) {
    auto song = Clip("song", 4.0f);
    auto step = Clip("step", 0.1f);
    manager->PlaySoundLooping(song, 1.0f);
    manager->PlaySound(step);
    Run(0.5f);  // the step has ended, the song plays
    manager->PauseAll();
    EXPECT_TRUE(manager->m_AudioPaused[0]);
    EXPECT_FALSE(manager->m_AudioPaused[1]);
    // Time passes while paused so that the later position check means something: a song that had
    // kept running would stand at 1.5 s, not 0.5 s.
    Run(1.0f);
    auto other = Clip("other", 1.0f);
    manager->PlaySound(other);
    EXPECT_EQ(manager->m_AudioSourcePool[0]->clip(), song);  // not taken while paused
    EXPECT_EQ(manager->m_AudioSourcePool[1]->clip(), other);
    manager->ResumeAll();
    EXPECT_FALSE(manager->m_AudioPaused[0]);
    EXPECT_TRUE(manager->m_AudioSourcePool[0]->isPlaying());
    EXPECT_NEAR(manager->m_AudioSourcePool[0]->time(), 0.5f, 1e-3);  // where it was paused

    manager->PauseAll();
    // Stopping must also clear the pause marks, or the ResumeAll below would bring back a sound
    // that was stopped on purpose.
    manager->StopAll();
    for (std::size_t i = 0; i < manager->m_AudioSourcePool.size(); ++i) {
        EXPECT_FALSE(manager->m_AudioSourcePool[i]->isPlaying());
        EXPECT_FALSE(manager->m_AudioSourcePool[i]->loop());
        EXPECT_FALSE(manager->m_AudioPaused[i]);
    }
    manager->ResumeAll();  // nothing is marked any more
    EXPECT_FALSE(manager->m_AudioSourcePool[0]->isPlaying());
}

// Null clips are tolerated by all five calls. The first three stay silent, while the looping and
// one-shot calls log one warning each, with the same text that names PlaySound().
TEST_F(AudioPool, MissingClipsAreSkippedAndTwoCallsSayWhy) {
    ew::LogCapture log;
    manager->PlaySound(nullptr);
    manager->StopSound(nullptr);
    manager->PlaySoundWithIncreasingPitch(nullptr);
    EXPECT_EQ(log.Count(ew::LogLevel::Warning), 0);
    manager->PlaySoundLooping(nullptr, 1.0f);
    manager->PlaySoundOneShot(nullptr);
    // Counts lines of any level, so it also shows that nothing else was logged.
    ASSERT_EQ(log.Lines().size(), 2u);
    for (const auto& line : log.Lines()) {
        EXPECT_EQ(line.level, ew::LogLevel::Warning);
        EXPECT_EQ(line.text, "AudioManager: PlaySound() - * AudioClip == null *");
    }
    for (ew::AudioSource* v : manager->m_AudioSourcePool) EXPECT_FALSE(v->isPlaying());
}

// PlaySound uses a pool voice yet still puts the main voice's pitch back to 1. One-shots run on
// the main voice itself and also reset its pitch, so a pitch set beforehand does not colour them.
TEST_F(AudioPool, MainVoicePitchReturnsToOneAndOneShotsOverlap) {
    main->SetPitch(1.7f);
    manager->PlaySound(Clip("a", 1.0f));
    EXPECT_EQ(main->pitch(), 1.0f);
    main->SetPitch(0.5f);
    auto pop = Clip("pop", 1.0f);
    manager->PlaySoundOneShot(pop);
    // The same clip again at once must not cut off the first; both are counted as active on one
    // voice.
    manager->PlaySoundOneShot(pop);
    EXPECT_EQ(main->pitch(), 1.0f);
    EXPECT_TRUE(main->isPlaying());
    // The cast is valid because SetUp installed this very backend type.
    auto& backend = static_cast<ew::NullAudioBackend&>(ew::AudioSystem::backend());
    EXPECT_EQ(backend.ActiveOneShots(main->voice()), 2);
}

TEST(AudioManagerTone, IsThePianoKeyRatio) {
    // A key's ratio is 2 to the power (key - 1) / 12: key 1 gives 1, key 13 is one octave up at 2,
    // and key 49 is four octaves up at 16. The tolerance scales with the ratio, so high keys are
    // not held to a tighter relative error.
    const std::pair<int, float> table[] = {{1, 1.0f}, {13, 2.0f}, {15, std::pow(2.0f, 14.0f / 12.0f)}, {49, 16.0f}};
    for (auto [key, ratio] : table) EXPECT_NEAR(AudioManager::GetSoundTone(key), ratio, ratio * 1e-5f) << key;
}

TEST_F(AudioPool, RisingPitchClimbsToFifteenAndStartsOverAfterAPause) {
    auto ding = Clip("ding", 0.1f);
    Run(1.0f);  // more than 0.8 s since the (never made) last play
    manager->PlaySoundWithIncreasingPitch(ding);
    EXPECT_EQ(manager->pitchCount, 1);
    EXPECT_EQ(pitch->pitch(), 1.0f);
    // The 0.5 s gaps stay below the 0.8 s limit, so each call climbs one key: the nth play uses
    // GetSoundTone(n).
    for (int n = 2; n <= 15; ++n) {
        Run(0.5f);
        manager->PlaySoundWithIncreasingPitch(ding);
        EXPECT_EQ(manager->pitchCount, n);
        EXPECT_FLOAT_EQ(pitch->pitch(), AudioManager::GetSoundTone(n));
    }
    EXPECT_NEAR(pitch->pitch(), std::pow(2.0f, 14.0f / 12.0f), 1e-5f);
    Run(0.5f);
    manager->PlaySoundWithIncreasingPitch(ding);
    EXPECT_EQ(manager->pitchCount, 15);  // stays at the top
    EXPECT_NEAR(pitch->pitch(), std::pow(2.0f, 14.0f / 12.0f), 1e-5f);
    // The gap is measured from the previous call, not from the end of the sound: the 0.1 s clip
    // has been over for only 0.75 s here, yet the count starts again at 1.
    Run(0.85f);
    manager->PlaySoundWithIncreasingPitch(ding);
    EXPECT_EQ(manager->pitchCount, 1);
    EXPECT_EQ(pitch->pitch(), 1.0f);
    EXPECT_TRUE(pitch->isPlaying());
}

// --- the game's sound events ---

class GameSounds : public AudioPool {
protected:
    // The base set-up comes first, so the manager and its pool exist before the controller. No
    // frame runs afterwards, so the clips and mainCam are filled in before the controller's first
    // update.
    void SetUp() override {
        AudioPool::SetUp();
        // A fixed seed makes the random choices repeatable from run to run.
        ew::Random::InitState(7);
        camera = engine.scene().CreateObject("Main Camera");
        music = camera->AddComponent<ew::AudioSource>();
        ew::GameObject* object = engine.scene().CreateObject("GameAudio");
        game = object->AddComponent<GameAudioController>();
        // Three different lengths, so the step timer depends on which clip was picked; the step
        // counts below rest on this 0.4 to 0.5 s range.
        game->Walks = {Clip("walk0", 0.4f), Clip("walk1", 0.45f), Clip("walk2", 0.5f)};
        game->Place = Clip("place", 0.2f);
        game->Remove = Clip("remove", 0.2f);
        game->Hatch = Clip("hatch", 0.6f);
        game->EnterWater = Clip("in", 0.8f);
        game->LeaveWater = Clip("out", 0.6f);
        game->Land = Clip("land", 0.3f);
        game->BirdSong = Clip("birds", 8.0f);
        game->mainCam = camera->handle();
    }
    // Frames at 50 ms, the game manager calling OnUpdate in each.
    void Walk(float seconds) {
        // The engine frame comes first, so voices have moved on before the controller reacts. Run,
        // by contrast, steps the engine without this OnUpdate call.
        for (int i = 0; i < static_cast<int>(std::lround(seconds / 0.05f)); ++i) {
            engine.Frame(0.05f);
            game->OnUpdate(0.05f);
        }
    }
    // Lists names in pool order and leaves out the main and pitch voices. Checking isPlaying first
    // means the clip of an idle voice is not touched.
    std::vector<std::string> Playing() const {
        std::vector<std::string> names;
        for (ew::AudioSource* v : manager->m_AudioSourcePool) {
            if (v->isPlaying()) names.push_back(v->clip()->name());
        }
        return names;
    }

    ew::GameObject* camera = nullptr;
    ew::AudioSource* music = nullptr;
    GameAudioController* game = nullptr;
};

TEST_F(GameSounds, EachEventPlaysItsClip) {
    const std::pair<void (*)(), const char*> events[] = {
        {GameAudioController::PlayPlace, "place"},     {GameAudioController::PlayRemove, "remove"},
        {GameAudioController::PlayWaterEnter, "in"},   {GameAudioController::PlayWaterExit, "out"},
        {GameAudioController::PlayLand, "land"},       {GameAudioController::PlayHatchEgg, "hatch"},
    };
    EXPECT_EQ(GameAudioController::Instance(), game);
    for (auto [call, name] : events) {
        // Clearing the pool lets the comparison demand exactly one name. OnUpdate is not called in
        // this test, so the bird song does not appear in the list either.
        manager->StopAll();
        call();
        EXPECT_EQ(Playing(), std::vector<std::string>{name});
    }
}

TEST_F(GameSounds, FootstepsFollowEachOtherUntilStopped) {
    GameAudioController::PlayWalk();
    ASSERT_TRUE(game->playingWalk);
    ew::AudioClipPtr first = game->walkClip;
    EXPECT_FLOAT_EQ(game->timeTillNextWalk, first->length());
    GameAudioController::PlayWalk();  // a step is running: nothing changes
    EXPECT_EQ(game->walkClip, first);
    EXPECT_FLOAT_EQ(game->timeTillNextWalk, first->length());

    int steps = 0;
    float previous = game->timeTillNextWalk;
    for (int frame = 0; frame < 120; ++frame) {  // six seconds of walking
        Walk(0.05f);
        // The timer only counts down between steps, so any rise means it was set again to the
        // length of a new clip.
        if (game->timeTillNextWalk > previous) ++steps;  // the timer was set for a new step
        previous = game->timeTillNextWalk;
        EXPECT_TRUE(game->playingWalk);
        // rfind with position 0 can match only at the start, which makes it a prefix test.
        EXPECT_EQ(game->walkClip->name().rfind("walk", 0), 0u);
    }
    EXPECT_GE(steps, 10);  // 6 s of steps 0.4 to 0.5 s long
    int stepVoices = 0;
    for (const auto& n : Playing()) stepVoices += n.rfind("walk", 0) == 0;
    EXPECT_LE(stepVoices, 2);  // steps end as the next begins; they do not pile up

    GameAudioController::StopWalk();
    EXPECT_FALSE(game->playingWalk);
    for (const auto& n : Playing()) EXPECT_NE(n, game->walkClip->name());
    ew::AudioClipPtr stopped = game->walkClip;
    // Two seconds is several times the longest step, enough for a timer that was still running to
    // start another one.
    Walk(2.0f);
    EXPECT_FALSE(game->playingWalk);
    EXPECT_EQ(game->walkClip, stopped);
}

TEST_F(GameSounds, BirdSongStartsOnceAtTheFirstUpdate) {
    Walk(0.05f);
    EXPECT_TRUE(game->playingBirds);
    // Nothing has played before, so the song gets the first voice.
    ew::AudioSource* birds = manager->m_AudioSourcePool[0];
    EXPECT_EQ(birds->clip(), game->BirdSong);
    EXPECT_TRUE(birds->loop());
    EXPECT_FLOAT_EQ(birds->volume(), 0.3f);
    Walk(10.0f);
    EXPECT_TRUE(birds->isPlaying());
    // The song starts after the first frame, then runs 10 s: 10 - 8 = 2 s into its second pass.
    // The tolerance allows for one 50 ms frame.
    EXPECT_NEAR(birds->time(), 2.0f, 0.06f);  // not restarted by later updates
}

TEST_F(GameSounds, RewardScreensMuteOnlyTheCameraMusic) {
    // With a second source on the camera, the test shows that muting covers both and not just the
    // first one found.
    ew::AudioSource* second = camera->AddComponent<ew::AudioSource>();
    GameAudioController::PlayPlace();
    GameAudioController::PauseMusic();
    EXPECT_TRUE(music->mute());
    EXPECT_TRUE(second->mute());
    EXPECT_FALSE(manager->m_AudioSourcePool[0]->mute());
    GameAudioController::ResumeMusic();
    EXPECT_FALSE(music->mute());
    EXPECT_FALSE(second->mute());

    game->mainCam = nullptr;
    ew::LogCapture log;
    GameAudioController::PauseMusic();
    EXPECT_TRUE(log.Contains("GameAudioController: mainCam is null"));
}

TEST_F(GameSounds, CallsWithoutTheSceneObjectsDoNothing) {
    // The object is gone before the next statement, with no frame in between, so the static calls
    // below meet a null Instance.
    engine.scene().DestroyImmediate(game->gameObject());
    EXPECT_EQ(GameAudioController::Instance(), nullptr);
    GameAudioController::PlayPlace();
    GameAudioController::PlayWalk();
    GameAudioController::StopWalk();
    GameAudioController::PauseMusic();
    EXPECT_TRUE(Playing().empty());
    // The pool check above has to come before this line, since manager, main and pitch point to
    // destroyed components from here on.
    engine.scene().DestroyImmediate(manager->gameObject());
    EXPECT_EQ(AudioManager::Manager(), nullptr);
}

}  // namespace
}  // namespace shell
