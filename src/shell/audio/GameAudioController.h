// The game's sounds by event: one static call per thing that happens (a block placed, the player
// landing, an egg hatching, ...), each playing the matching clip through the AudioManager pool.
// It also keeps footsteps following one another while the player walks, starts the bird song on
// the first frame, and mutes the music sources on the main camera while a reward scene shows.
//
// The static calls do nothing while there is no controller or no audio manager in the scene, so
// subsystems can call them freely in tests and headless runs that build no audio.
#pragma once

#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"

namespace ew {
class GameObject;
}

namespace shell {

class GameAudioController : public ew::Component {
public:
    // Clips (the scene fills them).
    std::vector<ew::AudioClipPtr> Walks;
    ew::AudioClipPtr Place;
    ew::AudioClipPtr Remove;
    ew::AudioClipPtr Hatch;
    ew::AudioClipPtr EnterWater;
    ew::AudioClipPtr LeaveWater;
    ew::AudioClipPtr BirdSong;
    ew::AudioClipPtr Land;
    ew::AudioClipPtr CurrentGrind;  // kept for the scene's wiring; nothing plays it
    ew::Handle<ew::GameObject> mainCam;

    // State.
    bool playingWalk = false;
    float timeTillNextWalk = 0;
    bool playingBirds = false;
    ew::AudioClipPtr walkClip;

    // The controller of the running game (its engine's services).
    static GameAudioController* Instance();

    static void PlayPlace();
    static void PlayRemove();
    static void PlayWaterEnter();
    static void PlayWaterExit();
    static void PlayLand();
    static void PlayHatchEgg();
    static void PlayWalk();
    static void StopWalk();
    static void PlayBirds();
    static void PauseMusic();
    static void ResumeMusic();
    // Called by AudioManager::StopAll; there is nothing of ours to reset.
    static void ResetSounds() {}

    // Called by the game manager every frame.
    void OnUpdate(float deltaTime);

    void Awake() override;
    void OnDestroy() override;

private:
    static void Play(ew::AudioClipPtr GameAudioController::*clip);
    static void SetMusicMuted(bool muted);

};

}  // namespace shell
