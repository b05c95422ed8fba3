// The one targeting rule that removing, placing, setting fire and the highlight share: a ray from
// the centre of the screen through the camera, every hit along it, the player's own body left
// out, the nearest hit taken. A ray that passed through the body can be used for placing only
// while the body is in the air (building a pillar under oneself while jumping).
//
// Hit points on block faces come from the collision triangles and are off by a rounding error,
// while the hit-to-cell rule tests for a point exactly on a face (x.5). ToBlockHit puts the
// coordinate along the face's normal back onto the face when it is within kFaceTolerance of it;
// the other coordinates are left alone, so a hit near an edge is not pulled onto it.
#pragma once

#include "engine/physics/PhysicsTypes.h"
#include "engine/render/Camera.h"
#include "world/Terrain.h"

namespace ew {

class Camera;
class GameObject;
class PhysicsWorld;

inline constexpr float kFaceTolerance = 1e-3f;

struct TargetRequest {
    const Camera* camera = nullptr;
    PhysicsWorld* physics = nullptr;
    LayerMask mask;
    float maxDistance = 8;
    const GameObject* self = nullptr;  // the player body
    bool selfGrounded = false;
    bool place = false;
};

// The screen-centre ray of `camera` for a screen of this size (halves by integer division).
Ray ScreenCentreRay(const Camera& camera, int screenWidth, int screenHeight);

bool RaycastForwardWithoutSelf(const TargetRequest& request, RaycastHit& hit);

class PlayerController;
// The request of the player's own targeting: its body is `self`, grounded as its controller says.
TargetRequest PlayerTargetRequest(const PlayerController* player, const Camera* camera, PhysicsWorld* physics,
                                  LayerMask mask, float maxDistance, bool place);

// The hit as the world's block access reads it.
RayHit ToBlockHit(const RaycastHit& hit);

}  // namespace ew
