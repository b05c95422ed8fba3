// The one component that owns the order of the game's work in a frame: chunk streaming, the
// player, the creatures, the 60-second autosave, the companion the player targets and its
// happiness meters, the eggs, game audio and day and night; after the frame the fire pass; each
// physics step the player's body and then the creatures. It saves everything on quit, and
// equally when the game scene is left for another (the pause panel's main menu): a scene change
// tears the game down without a quit, and the edits since the last autosave would be lost. Only
// one of the two saves runs, as the game ends only once.
//
// The creatures are stepped and saved through the creature manager, and offer themselves as the
// player's target through CompanionTargeting, which the game manager implements. The subsystems
// that build on the game manager and are not here yet (happiness meters, chat, eggs) reach it
// through the hooks below, which they fill in when the scene wires them; an empty hook is a
// subsystem that is not in the scene, and its step is skipped.
#pragma once

#include <functional>

#include "creatures/CompanionTargeting.h"
#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"

class DayNightCycle;

namespace ew {

class CreatureManager;
class GameObject;
class LoadChunks;
class MoxAIController;
class PlayerController;
class World;

}  // namespace ew

namespace shell {
class GameAudioController;
}

namespace ew {

class GameManager : public Component, public CompanionTargeting {
public:
    // The subsystems that come after the creatures: the happiness meters (given the target of the
    // frame, then stepped), the egg screen and what the pause hook does the first time.
    struct Hooks {
        std::function<void(MoxAIController*)> targetForHappiness;
        std::function<void(float)> happinessUpdate;
        std::function<void(float)> eggUpdate;
        std::function<void()> firstPause;
    };

    PlayerController* playerController = nullptr;
    CreatureManager* creatureManager = nullptr;
    shell::GameAudioController* audioController = nullptr;
    ::DayNightCycle* dayNightCycle = nullptr;
    World* world = nullptr;
    LoadChunks* loadChunks = nullptr;
    Handle<GameObject> ponyPanel;
    Handle<GameObject> ponyMount;
    Hooks hooks;

    float timeSinceLastSave = 0;
    MoxAIController* targetAIController = nullptr;
    float currentDistance = 15;
    bool setNotif = false;
    bool checkForUpdate = true;

    static constexpr float timeTillSave = 60;
    static constexpr float maxDistanceToPony = 15;

    // The game manager of the running game (its engine's services).
    static GameManager* Instance();

    void SetTargetPony(MoxAIController* ponyController) override;
    MoxAIController* GetTargetPony() const override { return targetAIController; }
    PlayerController* GetPlayerController() const override { return playerController; }
    void SaveAll();
    void ShowPause();
    void StartDragonTutorial() {}

    void Awake() override;
    void Start() override;
    void Update() override;
    void LateUpdate() override;
    void FixedUpdate() override;
    void OnApplicationPause(bool paused) override;
    void OnApplicationQuit() override;
    void OnDestroy() override;

    // One frame's ordered work (Update calls it with the frame time).
    void OnUpdate(float deltaTime);

private:
    void PauseHook();
    // Save-all, unless the game has already been saved for good (at quit or on leaving).
    void FinalSave();

    bool finalSaveDone_ = false;
};

}  // namespace ew
