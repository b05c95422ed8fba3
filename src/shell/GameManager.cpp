/*
 * Runs the frame's subsystem steps in a fixed order and sends both autosaves and the final save
 * through SaveAll. The target pony is settled by competition within a frame: OnUpdate resets
 * currentDistance, offers arrive through SetTargetPony, and the distance left afterwards decides
 * whether the target is kept. Subsystem pointers left null are skipped, so a partly wired scene
 * still runs.
 */
#include "shell/GameManager.h"
#include "engine/scene/Services.h"

#include "blocks/FireBlocks.h"
#include "creatures/CreatureManager.h"
#include "creatures/MoxAIController.h"

#include "engine/core/Log.h"
#include "engine/fs/DataFolder.h"
#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "persistence/prefs/Serialization.h"
#include "player/MoxFirstPersonController.h"
#include "player/PlayerController.h"
#include "rewards/ADManager.h"
#include "shell/audio/GameAudioController.h"
#include "shell/daynight/DayNightCycle.h"
#include "world/LoadChunks.h"
#include "world/World.h"

namespace ew {

void GameManager::Awake() {
    Services::Of(*this).Provide(this);
    // Leaving the scene goes through FinalSave, so a quit that follows finds the save already done
    // and does not write again.
    engine().scenes().AddSceneLeavingListener(*this, [this](const std::string&) { FinalSave(); });
}

void GameManager::OnDestroy() {
    Services::Of(*this).Withdraw(this);
}

GameManager* GameManager::Instance() { return Services::Current().Find<GameManager>(); }

void GameManager::Start() {
    Log::Info("persistent data folder: " + DataFolder::Path().string());
    engine().sleepTimeout = -1;  // never sleep while the game runs
    if (dayNightCycle)
        dayNightCycle->OnStart();
    if (checkForUpdate) {
        Serialization::UpdateSaveData();
        checkForUpdate = false;
    }
    // Chunk loading is stepped from OnUpdate here, so its own update is turned off to keep it from
    // running twice a frame.
    if (loadChunks)
        loadChunks->runOwnUpdate = false;
}

void GameManager::Update() {
    OnUpdate(Time::deltaTime());
}

void GameManager::OnUpdate(float dt) {
    // Back to the limit of 15 before the creatures are stepped: SetTargetPony accepts only offers
    // below this value, and the check further down reads an untouched 15 as no offer.
    currentDistance = maxDistanceToPony;
    if (loadChunks)
        loadChunks->OnUpdate(dt);
    if (playerController)
        playerController->OnUpdate(dt);
    if (creatureManager)
        creatureManager->OnUpdate(dt);

    timeSinceLastSave += dt;
    if (timeSinceLastSave >= timeTillSave) {
        timeSinceLastSave = 0;
        SaveAll();
    }

    // Called with null too, so the receiver also learns that there is no target.
    if (hooks.targetForHappiness)
        hooks.targetForHappiness(targetAIController);
    if (!targetAIController) {
        if (GameObject* panel = ponyPanel.Get())
            panel->SetActive(false);
    }
    if (hooks.happinessUpdate)
        hooks.happinessUpdate(dt);
    // nothing was offered closer than the range this frame: the target goes (the panel one frame later)
    if (currentDistance == maxDistanceToPony)
        targetAIController = nullptr;

    if (hooks.eggUpdate)
        hooks.eggUpdate(dt);
    if (audioController)
        audioController->OnUpdate(dt);
    if (dayNightCycle)
        dayNightCycle->OnUpdate(dt);
}

void GameManager::LateUpdate() {
    BlockFire::OnUpdate(Time::deltaTime());
}

void GameManager::FixedUpdate() {
    const float dt = Time::fixedDeltaTime();
    if (playerController)
        playerController->OnFixedUpdate(dt);
    if (creatureManager)
        creatureManager->OnFixedUpdate(dt);
}

// Keeps the nearest pony offered in the frame. With offers at 9, 12 and 6, the 9 is taken, the 12
// refused and the 6 replaces the 9; an offer at exactly 15 is refused. While the player is mounted
// all offers are ignored, and without a player body the distance is measured from the origin.
void GameManager::SetTargetPony(MoxAIController* ponyController) {
    MoxFirstPersonController* body = MoxFirstPersonController::Instance();
    if (!ponyController || (body && body->mounted))
        return;
    Vector3 from = body ? body->transform().position() : Vector3(0);
    float d = glm::distance(ponyController->position(), from);
    if (!(d < currentDistance))
        return;
    if (GameObject* panel = ponyPanel.Get())
        panel->SetActive(true);
    targetAIController = ponyController;
    if (GameObject* mount = ponyMount.Get())
        mount->SetActive(ponyController->CanMount());
    currentDistance = d;
}

void GameManager::SaveAll() {
    if (playerController)
        playerController->Save();
    if (world)
        world->SaveAll();
    if (creatureManager)
        creatureManager->SaveCreatures();
    // Written last, so prefs changed by the saves above go out in the same pass.
    Serialization::SavePrefs();
}

void GameManager::ShowPause() {
    rewards::ADManager::ShowAD(rewards::ADName::PauseAD, nullptr);
}

// setNotif latches on the first pause or quit even when the hook is empty, so later calls do
// nothing.
void GameManager::PauseHook() {
    if (!setNotif && hooks.firstPause)
        hooks.firstPause();
    setNotif = true;
}

void GameManager::OnApplicationPause(bool paused) {
    if (paused)
        PauseHook();
}

void GameManager::FinalSave() {
    if (finalSaveDone_)
        return;
    finalSaveDone_ = true;
    SaveAll();
}

void GameManager::OnApplicationQuit() {
    FinalSave();
    PauseHook();
}

}  // namespace ew
