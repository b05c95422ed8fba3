// The player's body: turns the named input into a velocity every physics step and moves the
// character controller with it, with gravity, jumping (and the automatic jump onto a one-block
// step), ladder climbing, swimming and flight; each frame it applies the look, detects water and
// drives the camera's underwater effects.
//
// Movement modes follow from the flags each step, in this precedence: flying (`fly`), swimming
// (`swim`: below the water level), climbing (a ladder in front), walking (grounded), falling.
// Over ground that is not built yet the body neither falls nor climbs.
#pragma once

#include <vector>

#include "engine/core/Routine.h"
#include "engine/math/MathUtil.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"
#include "player/MouseLook.h"

namespace ew {

class Camera;
class CameraEffects;
class CharacterController;
class Component;
class GameObject;
class PhysicsWorld;
class Transform;
struct ControllerColliderHit;

class MoxFirstPersonController : public Component {
public:
    // Tuning (scene data may override).
    float walkSpeed = 5;
    float runSpeed = 15;
    float jumpSpeed = 7;
    float gravityMultiplier = 2;
    float stickToGroundForce = 10;
    float cameraOffset = 0.8f;
    int blockPlaceDistance = 8;
    int blockDigDistance = 8;
    bool controlsEnabled = true;

    // Scene references.
    Transform* arm = nullptr;
    MouseLook mouseLook;
    LayerMask voxelLayers;
    LayerMask jumpLayers;
    LayerMask ladderLayers = LayerMask::None();
    std::vector<Handle<Component>> hideForLocalPlayer;  // renderers of the player's own body
    GameObject* camHolder = nullptr;
    CameraEffects* effects = nullptr;  // colour adjust, underwater light and water drops

    // State.
    bool mounted = false;
    bool fly = false;
    bool swim = false;
    CollisionFlags collisionFlags = CollisionFlags::None;
    bool jumping = false;
    bool previouslyGrounded = false;
    Vector3 moveDir{0, 0, 0};
    bool jumpRequest = false;
    Vector3 moveRequest{0, 0, 0};
    float moveRequestSpeed = 0;
    CharacterController* controller = nullptr;
    Camera* cam = nullptr;
    bool wasInWater = false;

    // The body of the running game's player (see PlayerEnvironment).
    static MoxFirstPersonController* instance();  // once created
    static MoxFirstPersonController* Instance();  // once started

    int BlockPlaceDistance() const { return blockPlaceDistance; }
    int BlockDigDistance() const { return blockDigDistance; }

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    void OnApplicationFocus(bool focused) override;

    void OnUpdate(float deltaTime);
    void OnFixedUpdate(float fixedDelta);

    // The water-drop effect drying after the body leaves the water.
    Routine StopWaterDrops();

private:
    void AutoJumpCheck();
    void WaterCheck();
    bool LadderAhead();
    void OnControllerHit(const ControllerColliderHit& hit);
    PhysicsWorld* physics() const;

    RoutineId waterDropsRoutine_ = 0;
    bool ladderStep_ = false;
};

}  // namespace ew
