// What the creatures ask of the game manager, which sits above them and steps them: a creature
// the player can see offers itself, every frame, as the companion the player targets, and the
// creature panel reads that target and the player who would ride it. The game manager implements
// this; the creature manager hands it to every creature it spawns.
#pragma once

namespace ew {

class MoxAIController;
class PlayerController;

class CompanionTargeting {
public:
    virtual ~CompanionTargeting() = default;
    // Offers `ponyController` for this frame; the nearest offer within range wins.
    virtual void SetTargetPony(MoxAIController* ponyController) = 0;
    // The companion targeted now, or none.
    virtual MoxAIController* GetTargetPony() const = 0;
    virtual PlayerController* GetPlayerController() const = 0;
};

}  // namespace ew
