// The player as the rest of the game sees it: the per-frame order of the player's own work, the
// held block (catalogue entry, kind and the model in the hand), the fly time bought with a video,
// mounting and dismounting a creature, and saving and restoring the player's position.
#pragma once

#include <string>

#include "blocks/BlockObj.h"
#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"
#include "player/ToggleButton.h"
#include "world/Block.h"

namespace ew {

class Camera;
class GameObject;
class MoxFirstPersonController;
class MoxInputController;
class RideableCreature;
class Transform;
class World;
class AudioSource;
namespace ui {
class Text;
}

class PlayerController : public Component {
public:
    MoxFirstPersonController* firstPersonController = nullptr;
    MoxInputController* inputController = nullptr;
    Camera* mainCamera = nullptr;
    RideableCreature* moxPony = nullptr;
    AudioSource* audio = nullptr;  // the riding sound
    BlockObj::BlockType EquippedBlockType = BlockObj::BlockType::None;
    // The arm's "Dig" trigger; the animation system sets it.
    std::function<void()> anim;
    std::int32_t digHash = 0;
    Handle<GameObject> blockObj;       // the held block's model in the hand
    Transform* blockHolder = nullptr;  // the hand attachment point
    World* world = nullptr;
    BlockObj* currentBlockObj = nullptr;
    float flyTimeRemaining = 0;
    ui::Text* flyTimeRemainingText = nullptr;
    ToggleButtonRef flyButton{"Fly", {}};
    ToggleButtonRef fireButton{"Fire", {}};

    // The player of the running game (see PlayerEnvironment), once it has started.
    static PlayerController* PlayerCont();

    PlayerController();

    void Start() override;
    void OnDestroy() override;

    void LoadPosition();
    void Save();
    void OnUpdate(float deltaTime);
    void OnFixedUpdate(float fixedDeltaTime);

    void SetEquippedBlock(BlockObj* block);
    BlockRef GetEquippedBlock() const;
    void MountUp(RideableCreature* pony);
    void Dismount();
    void ToggleFlying(bool flying);
    void VideoWatched(const std::string& videoId);
    void Dig();
    MoxInputController* GetInputController() const { return inputController; }

    // The fly time as the label shows it: minutes and two-digit seconds, empty when none is left.
    static std::string FlyTimeText(float secondsRemaining);

    Routine ForceFly();

private:
    void FlyTimeStep(float deltaTime);
};

// The engine's hash of an animation parameter name (stable across runs).
std::int32_t AnimatorStringToHash(std::string_view name);

}  // namespace ew
