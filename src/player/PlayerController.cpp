/*
 * Ties the player's parts together and runs them in order each frame: buttons first, then the
 * body, then the fly timer, so a button's effect on flight or riding reaches the body in the same
 * frame. Riding and flying both act through the body's mounted and fly flags, and mounted shuts
 * out the fly toggle. Flight without time left goes through a message box, a video, VideoWatched
 * and finally ForceFly. Start links the input controller back to this object and restores the
 * saved position.
 */
#include "player/PlayerController.h"

#include "player/PlayerEnvironment.h"

#include <cmath>

#include "engine/audio/AudioSource.h"
#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Text.h"
#include "persistence/prefs/Serialization.h"
#include "player/MoxFirstPersonController.h"
#include "player/MoxInputController.h"
#include "player/RideableCreature.h"
#include "rewards/ADManager.h"
#include "shell/messagebox/MoxMessageBox.h"
#include "world/BasicBlocks.h"
#include "world/BlockAlloc.h"
#include "world/GameConstants.h"
#include "world/World.h"

namespace ew {

PlayerController* PlayerController::PlayerCont() { return PlayerEnvironment::Current().playerCont; }

std::int32_t AnimatorStringToHash(std::string_view name) {
    // FNV-1a: any stable hash does, the game only compares hashes it made itself
    std::uint32_t h = 2166136261u;
    // Reading the bytes as unsigned keeps values above 127 the same on platforms where char is
    // signed. The multiplication wraps modulo 2^32, which is well defined for unsigned numbers.
    for (unsigned char c : name)
        h = (h ^ c) * 16777619u;
    return static_cast<std::int32_t>(h);
}

PlayerController::PlayerController() : digHash(AnimatorStringToHash("Dig")) {}

void PlayerController::Start() {
    // Until this has run, the input controller has no player or camera set by this class.
    if (inputController) {
        inputController->mainCam = mainCamera;
        inputController->playerController = this;
    }
    moxPony = nullptr;
    PlayerEnvironment::Of(*this).playerCont = this;
    LoadPosition();
}

void PlayerController::OnDestroy() {
    PlayerEnvironment& env = PlayerEnvironment::Of(*this);
    if (env.playerCont == this)
        env.playerCont = nullptr;
}

void PlayerController::LoadPosition() {
    // The position is kept per world, so both the world and the body must be set before Start;
    // otherwise the body stays where it is.
    if (!firstPersonController || !world)
        return;
    firstPersonController->transform().SetPosition(Serialization::GetPlayerPos(*world));
}

void PlayerController::Save() {
    if (!firstPersonController || !world)
        return;
    Serialization::SavePlayerPos(firstPersonController->transform().position(), *world);
}

void PlayerController::OnUpdate(float deltaTime) {
    if (inputController)
        inputController->OnUpdate(deltaTime);
    if (firstPersonController)
        firstPersonController->OnUpdate(deltaTime);
    FlyTimeStep(deltaTime);
}

void PlayerController::OnFixedUpdate(float fixedDeltaTime) {
    if (firstPersonController)
        firstPersonController->OnFixedUpdate(fixedDeltaTime);
}

std::string PlayerController::FlyTimeText(float secondsRemaining) {
    // Written as a negated test so that NaN also gives an empty label and never reaches the
    // conversion to int.
    if (!(secondsRemaining > 0))
        return "";
    const int t = static_cast<int>(secondsRemaining);  // toward zero
    char text[32];
    // 125.9 seconds become 125 and show as "2:05". The last fraction of a second shows "0:00", not
    // an empty label.
    std::snprintf(text, sizeof text, "%d:%02d", t / 60, t % 60);
    return text;
}

void PlayerController::FlyTimeStep(float deltaTime) {
    // The label is written before the early return, so the frame after the time runs out still
    // clears it.
    if (flyTimeRemainingText)
        flyTimeRemainingText->text = FlyTimeText(flyTimeRemaining);
    if (!(flyTimeRemaining > 0))
        return;
    // The time runs down whether or not the player is flying.
    flyTimeRemaining -= deltaTime;
    if (flyTimeRemaining <= 0 && firstPersonController && firstPersonController->fly)
        flyButton.SetState(false);
}

void PlayerController::SetEquippedBlock(BlockObj* block) {
    // The pointer is kept without ownership, so the catalogue entry must outlive its time as the
    // held block.
    currentBlockObj = block;
    if (!block) {
        EquippedBlockType = BlockObj::BlockType::None;
        return;
    }
    EquippedBlockType = block->type;
    // The old model goes before the new one is made, and a block without a model leaves the hand
    // empty.
    if (GameObject* old = blockObj.Get())
        scene().Destroy(old);
    blockObj = nullptr;
    if (block->model && blockHolder) {
        GameObject* copy = scene().Instantiate(block->model, Vector3(0), math::Identity());
        if (copy) {
            copy->transform().SetParent(blockHolder, false);
            // The pose is set after the parenting so that it is relative to the hand.
            copy->transform().localPosition = Vector3(0);
            copy->transform().localRotation = math::Euler(90, 0, 0);
            blockObj = copy->handle();
        }
    }
}

BlockRef PlayerController::GetEquippedBlock() const {
    if (currentBlockObj)
        return currentBlockObj->GetEquippedBlock();
    // With nothing held the result is a fresh air block, so PlacePressed has a block to pass on.
    return NewBlock<BlockAir>();
}

void PlayerController::MountUp(RideableCreature* pony) {
    // One creature at a time: a second mount is ignored until Dismount clears moxPony.
    if (moxPony || !pony || !firstPersonController)
        return;
    // The button is switched off before mounted is set, because ToggleFlying does nothing once the
    // body counts as mounted.
    flyButton.SetState(false);
    flyButton.SetActive(false);
    firstPersonController->mounted = true;
    if (mainCamera)
        pony->MountUp(mainCamera->transform());
    if (pony->Flying()) {
        if (audio)
            audio->Play();
        // A flying creature sets the flag directly, so riding it does not depend on the fly time.
        firstPersonController->fly = true;
    }
    moxPony = pony;
}

void PlayerController::Dismount() {
    if (!moxPony || !firstPersonController)
        return;
    fireButton.SetState(false);
    flyButton.SetActive(true);
    if (audio)
        audio->Pause();
    moxPony->Dismount();
    moxPony = nullptr;
    firstPersonController->mounted = false;
    // Flight ends with the ride, even if fly time is left.
    firstPersonController->fly = false;
}

void PlayerController::ToggleFlying(bool flying) {
    if (!firstPersonController || firstPersonController->mounted)
        return;
    // Only switching on needs time; switching off goes straight to the flag below. The box offers
    // ten minutes of flight for watching a video.
    if (flying && flyTimeRemaining <= 0) {
        ToggleButtonRef toggle = flyButton;
        // The answer and the end of the video arrive later, when the player may be gone. The
        // callbacks therefore hold a handle and look the player up again instead of capturing
        // this.
        Handle<PlayerController> self = handle<PlayerController>();
        MoxMessageBox::Show("飞翔", "你想观看视频获得10分钟飞翔时间嘛?", MoxMsgBoxType::ADVERT,
                            [toggle, self](MoxMsgBoxResponse response) {
                                if (response == MoxMsgBoxResponse::NO) {
                                    toggle.SetState(false);
                                } else if (response == MoxMsgBoxResponse::ADVERT) {
                                    rewards::ADManager::ShowAD(rewards::ADName::DragonVideo, [self] {
                                        if (PlayerController* p = self.Get())
                                            p->VideoWatched(GameConstants::FlyVideoId);
                                    });
                                }
                            });
        return;
    }
    firstPersonController->fly = flying;
}

void PlayerController::VideoWatched(const std::string& videoId) {
    if (videoId != GameConstants::FlyVideoId)
        return;
    // The time is set, not added: whatever was left is replaced by FlyTime.
    flyTimeRemaining = GameConstants::FlyTime;
    StartRoutine(ForceFly());
}

Routine PlayerController::ForceFly() {
    // Waiting for the end of the frame puts both changes after its updates, so a release of Fly
    // read in the same frame does not undo them.
    co_await EndOfFrame{};
    flyButton.SetState(true);
    if (firstPersonController)
        firstPersonController->fly = true;
}

void PlayerController::Dig() {
    // Calling an empty std::function would throw.
    if (anim)
        anim();
}

}  // namespace ew
