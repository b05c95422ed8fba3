/*
 * Maps game events to clips and hands them to the AudioManager pool. The static calls look up the
 * controller and the manager afresh each time and return quietly when one they need is absent.
 * Footsteps form a chain: PlayWalk starts a clip and sets a timer to its length, OnUpdate counts
 * the timer down and starts the next, and StopWalk breaks the chain.
 */
#include "shell/audio/GameAudioController.h"
#include "engine/scene/Services.h"


#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/scene/GameObject.h"
#include "shell/audio/AudioManager.h"

namespace shell {

void GameAudioController::Awake() { ew::Services::Of(*this).Provide(this); }

void GameAudioController::OnDestroy() { ew::Services::Of(*this).Withdraw(this); }

GameAudioController* GameAudioController::Instance() { return ew::Services::Current().Find<GameAudioController>(); }

// Takes a pointer to member so that the clip is read from the current controller only after the
// null check.
void GameAudioController::Play(ew::AudioClipPtr GameAudioController::*clip) {
    GameAudioController* const instance = Instance();
    AudioManager* manager = AudioManager::Manager();
    if (!instance || !manager) return;
    manager->PlaySound(instance->*clip);
}

void GameAudioController::PlayPlace() { Play(&GameAudioController::Place); }
void GameAudioController::PlayRemove() { Play(&GameAudioController::Remove); }
void GameAudioController::PlayWaterEnter() { Play(&GameAudioController::EnterWater); }
void GameAudioController::PlayWaterExit() { Play(&GameAudioController::LeaveWater); }
void GameAudioController::PlayLand() { Play(&GameAudioController::Land); }
void GameAudioController::PlayHatchEgg() { Play(&GameAudioController::Hatch); }

// Calls made while a step is still sounding are ignored through playingWalk, so this can be called
// repeatedly without stacking steps. The chosen clip is kept in walkClip because StopWalk needs it
// to find the voice.
void GameAudioController::PlayWalk() {
    GameAudioController* const instance = Instance();
    AudioManager* manager = AudioManager::Manager();
    if (!instance || !manager || instance->playingWalk || instance->Walks.empty()) return;
    GameAudioController& self = *instance;
    self.walkClip = self.Walks[ew::Random::Range(0, static_cast<int>(self.Walks.size()))];
    manager->PlaySound(self.walkClip);
    // a missing clip must not make the chain spin every frame, so it waits a moment instead
    self.timeTillNextWalk = self.walkClip ? self.walkClip->length() : 0.5f;
    self.playingWalk = true;
}

void GameAudioController::StopWalk() {
    GameAudioController* const instance = Instance();
    if (!instance) return;
    // Cleared even when there is no manager, so OnUpdate does not start another step.
    instance->playingWalk = false;
    if (AudioManager* manager = AudioManager::Manager()) manager->StopSound(instance->walkClip);
}

void GameAudioController::PlayBirds() {
    GameAudioController* const instance = Instance();
    AudioManager* manager = AudioManager::Manager();
    if (!instance || !manager) return;
    manager->PlaySoundLooping(instance->BirdSong, 0.3f);
}

void GameAudioController::SetMusicMuted(bool muted) {
    GameAudioController* const instance = Instance();
    if (!instance) return;
    ew::GameObject* cam = instance->mainCam.Get();
    if (!cam) {
        ew::Log::Warning("GameAudioController: mainCam is null");
        return;
    }
    for (ew::AudioSource* source : cam->GetComponents<ew::AudioSource>()) source->SetMute(muted);
}

void GameAudioController::PauseMusic() { SetMusicMuted(true); }
void GameAudioController::ResumeMusic() { SetMusicMuted(false); }

void GameAudioController::OnUpdate(float deltaTime) {
    timeTillNextWalk -= deltaTime;
    if (timeTillNextWalk <= 0 && playingWalk) {
        // Must be cleared before the call, as PlayWalk returns at once while it is set. With a
        // clip of 0.35 seconds and frames of 0.1, the next step starts on the fourth frame.
        playingWalk = false;
        PlayWalk();
    }
    if (!playingBirds) {
        // Set whether or not the song could start, so a missing clip is warned about once and not
        // every frame.
        playingBirds = true;
        PlayBirds();
    }
}

}  // namespace shell
