// The player's buttons, run first in every frame of the player: removing, placing and setting
// fire where the view ray meets the world, leaving the ridden creature, flying on and off, and
// the developer's reset of the preference store.
#pragma once

#include <functional>

#include "engine/physics/PhysicsTypes.h"
#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"
#include "world/Block.h"

namespace ew {

class Camera;
class GameObject;
class PlayerController;

class MoxInputController : public Component {
public:
    Vector2 rot{0, 0};  // kept for the scene's wiring; not used
    LayerMask raycastMask;
    PlayerController* playerController = nullptr;  // set by the player controller at start
    Camera* mainCam = nullptr;                     // likewise
    Handle<GameObject> dismountButton;
    Handle<GameObject> fireButton;
    float fireTime = 0;
    static constexpr float timeBeforeFireCheck = 0.5f;
    static constexpr float fireDistance = 17;

    void OnUpdate(float deltaTime);
    bool RaycastForwardWithoutSelf(float maxDist, RaycastHit& hit, bool place) const;

    // The three editing actions, each as one press reaches it.
    void DigPressed();
    void PlacePressed();
    void FireStep(float deltaTime);
};

}  // namespace ew
