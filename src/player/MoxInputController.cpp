/*
 * Turns the player's named buttons into edits of the terrain and calls on the player controller.
 * Digging, placing and burning share one path: cast the view ray, turn the hit into a cell, then
 * hand the new block to Terrain::SetBlockFromUser. The reach for digging and placing comes from
 * the player's body, while fire has its own. Apart from the fire timer, nothing is carried from
 * one frame to the next.
 */
#include "player/MoxInputController.h"

#include "blocks/FireBlocks.h"

#include <cmath>

#include "blocks/WaterBlocks.h"
#include "engine/input/Input.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"
#include "player/BlockTargeting.h"
#include "player/MoxFirstPersonController.h"
#include "player/PlayerController.h"
#include "player/RideableCreature.h"
#include "rewards/ADManager.h"
#include "shell/audio/GameAudioController.h"
#include "world/BasicBlocks.h"
#include "world/BlockAlloc.h"
#include "world/WaterLevel.h"

namespace ew {

using rewards::ADManager;
using rewards::ADName;

bool MoxInputController::RaycastForwardWithoutSelf(float maxDist, RaycastHit& hit, bool place) const {
    // The ew:: prefix picks the free function; the bare name would find this member instead.
    return ew::RaycastForwardWithoutSelf(
        PlayerTargetRequest(playerController, mainCam, PhysicsWorld::Of(&engine()), raycastMask, maxDist, place), hit);
}

void MoxInputController::OnUpdate(float deltaTime) {
    if (Input::GetButtonDown("Dig"))
        DigPressed();
    if (Input::GetButtonDown("Place"))
        PlacePressed();
    FireStep(deltaTime);

    if (Input::GetButtonDown("Dismount")) {
        ADManager::ShowAD(ADName::ControlAD, nullptr);
        if (playerController)
            playerController->Dismount();
        if (GameObject* b = dismountButton.Get())
            b->SetActive(false);
        if (GameObject* b = fireButton.Get())
            b->SetActive(false);
    }
    // A press asks for flight and a release ends it. PlayerController::ToggleFlying ignores both
    // while a creature is ridden.
    if (Input::GetButtonDown("Fly")) {
        ADManager::ShowAD(ADName::ControlAD, nullptr);
        if (playerController)
            playerController->ToggleFlying(true);
    }
    if (Input::GetButtonUp("Fly") && playerController)
        playerController->ToggleFlying(false);
    if (Input::GetButtonDown("Reset"))
        CurrentPreferenceStore().DeleteAll();
}

void MoxInputController::DigPressed() {
    ADManager::ShowAD(ADName::ControlAD, nullptr);
    // The arm swings before the ray is cast, so a dig that hits nothing is still animated.
    if (playerController)
        playerController->Dig();
    MoxFirstPersonController* body = playerController ? playerController->firstPersonController : nullptr;
    RaycastHit hit;
    if (!RaycastForwardWithoutSelf(body ? static_cast<float>(body->BlockDigDistance()) : 8.0f, hit, false))
        return;
    shell::GameAudioController::PlayRemove();
    RayHit cell = ToBlockHit(hit);
    WorldPos pos = Terrain::GetBlockPos(cell, false);
    // In the layer at the water level a removed block leaves water instead of air: with a level of
    // 30, digging at y 30 gives water and at y 29 air. The comparison is exact, so only a
    // whole-number level can match.
    BlockRef replacement =
        static_cast<float>(pos.y) == WaterHeight() ? BlockRef(NewBlock<BlockWater>()) : BlockRef(NewBlock<BlockAir>());
    Terrain::SetBlockFromUser(cell, std::move(replacement), false);
}

void MoxInputController::PlacePressed() {
    MoxFirstPersonController* body = playerController ? playerController->firstPersonController : nullptr;
    RaycastHit hit;
    if (!RaycastForwardWithoutSelf(body ? static_cast<float>(body->BlockPlaceDistance()) : 8.0f, hit, true))
        return;
    ADManager::ShowAD(ADName::ControlAD, nullptr);
    shell::GameAudioController::PlayPlace();
    if (hit.gameObject) {
        for (RideableCreature* c : hit.gameObject->GetComponents<RideableCreature>()) {
            // A press that lands on a pony leaves the terrain unchanged.
            if (c->IsPony())
                return;
        }
    }
    RayHit cell = ToBlockHit(hit);
    WorldPos p = Terrain::GetBlockPos(cell, true);
    // Keeps a block from being placed into the player. For a body at (4, 10.5, 4), cell (4, 10, 4)
    // is 0.5 away and refused, while (5, 10, 4) is about 1.12 away and allowed.
    if (body && glm::distance(body->transform().position(), Vector3(p.x, p.y, p.z)) <= 0.8f)
        return;
    BlockRef block = playerController ? playerController->GetEquippedBlock() : BlockRef(NewBlock<BlockAir>());
    Terrain::SetBlockFromUser(cell, std::move(block), true);
}

void MoxInputController::FireStep(float deltaTime) {
    GameObject* button = fireButton.Get();
    // Letting go of the button, or hiding it, loses the time gathered so far.
    if (!(button && button->activeSelf() && Input::GetButton("Fire"))) {
        fireTime = 0;
        return;
    }
    fireTime += deltaTime;
    if (fireTime < timeBeforeFireCheck)
        return;
    // Reset before the ray, so a miss waits the full half second again. With frames of 0.2 seconds
    // the third one reaches 0.6 and tries, and the extra 0.1 is dropped.
    fireTime = 0;
    RaycastHit hit;
    if (!RaycastForwardWithoutSelf(fireDistance, hit, true))
        return;
    RayHit cell = ToBlockHit(hit);
    // The block is read and replaced with the same cell and flag, so the fire takes the place of
    // the block that was tested.
    BlockRef burning = Terrain::GetBlock(cell, false);
    if (!burning || !burning->IsFlammable())
        return;
    Terrain::SetBlockFromUser(cell, BlockFire::Make(burning), false);
}

}  // namespace ew
