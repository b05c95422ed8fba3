// The game's sounds, synthesised in code at start from fixed seeds (the same every run):
// footsteps on grass and earth, block place and remove, splashes into and out of water, landing,
// an egg cracking, a bird-song loop, the wing-beat loop heard while riding a flying dragon and the
// calm background music loop for the main camera.
#pragma once

#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"

namespace ew {

struct GameSounds {
    std::vector<AudioClipPtr> walks;
    AudioClipPtr place;
    AudioClipPtr remove;
    AudioClipPtr enterWater;
    AudioClipPtr leaveWater;
    AudioClipPtr land;
    AudioClipPtr hatch;
    AudioClipPtr birdSong;  // loops
    AudioClipPtr riding;    // loops: wing beats and wind while riding a flier
    AudioClipPtr music;     // loops

    std::vector<AudioClipPtr> All() const;
};

AudioClipPtr MakeFootstep(int variant);
AudioClipPtr MakePlace();
AudioClipPtr MakeRemove();
AudioClipPtr MakeEnterWater();
AudioClipPtr MakeLeaveWater();
AudioClipPtr MakeLand();
AudioClipPtr MakeHatch();
AudioClipPtr MakeBirdSong();
AudioClipPtr MakeRidingLoop();
AudioClipPtr MakeMusic();

constexpr int kFootstepVariants = 5;

// Every clip except the loops (bird song, riding and music).
GameSounds MakeEffectSounds();
// Every clip; the music (the longest to make) only when asked.
GameSounds MakeGameSounds(bool withMusic = true);

// Writes every clip as <dir>/<clip name>.wav, for listening to and checking them outside the game.
// Returns the number of files written.
int DumpGameSounds(const GameSounds& sounds, const std::string& dir);

}  // namespace ew
