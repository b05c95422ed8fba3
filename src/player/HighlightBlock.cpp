/*
 * Marks the block under the screen centre by moving a single cube, made in Start from a template.
 * Update casts through the shared targeting rule, turns the hit into a block and compares it with
 * lastBlock, so an unchanged target ends the work early. lastBlock is the last block marked, not
 * the last one seen.
 */
#include "player/HighlightBlock.h"

#include "engine/physics/CharacterController.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Camera.h"
#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"
#include "player/BlockTargeting.h"
#include "player/MoxFirstPersonController.h"
#include "player/PlayerController.h"
#include "world/BasicBlocks.h"
#include "world/Terrain.h"

namespace ew {

void HighlightBlock::Start() {
    mainCamera = GetComponent<Camera>();
    playerController = PlayerController::PlayerCont();
    if (highlightTemplate) {
        if (GameObject* cube = scene().Instantiate(highlightTemplate, Vector3(0), math::Identity())) {
            highlight = cube->handle();
        }
    }
}

bool HighlightBlock::RaycastForwardWithoutSelf(float maxDist, RaycastHit& hit, bool place) const {
    return ew::RaycastForwardWithoutSelf(
        PlayerTargetRequest(playerController, mainCamera, PhysicsWorld::Of(&engine()), raycastMask, maxDist, place), hit);
}

void HighlightBlock::Update() {
    if (Time::frameCount() % 10 != 0)
        return;
    // the player may start after this component
    if (!playerController)
        playerController = PlayerController::PlayerCont();
    MoxFirstPersonController* body = playerController ? playerController->firstPersonController : nullptr;
    const float reach = body ? static_cast<float>(body->BlockPlaceDistance()) : 8.0f;
    RaycastHit hit;
    if (!RaycastForwardWithoutSelf(reach, hit, false))
        return;
    RayHit cell = ToBlockHit(hit);
    BlockRef block = Terrain::GetBlock(cell, false);
    if (block == lastBlock)
        return;
    GameObject* cube = highlight.Get();
    if (!lastBlock && cube)
        cube->SetActive(false);
    // Leaving here keeps lastBlock as it was, so looking from a marked stone to water and back
    // finds the stone equal to lastBlock and the cube still on it.
    if (!block || dynamic_cast<BlockAir*>(block.get()) || block->IsWater() || block->isFire)
        return;
    WorldPos p = Terrain::GetBlockPos(cell, false);
    if (cube) {
        cube->transform().SetPosition(Vector3(p.x, p.y, p.z));
        cube->SetActive(true);
    }
    // Comes last because the move empties block, which the tests above still need.
    lastBlock = std::move(block);
}

}  // namespace ew
