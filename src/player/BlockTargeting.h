// The one targeting rule that removing, placing, setting fire and the highlight share: a ray from
// the centre of the screen through the camera, every hit along it, the player's own body left
// out, the nearest hit taken. A ray that passed through the body can be used for placing only
// while the body is in the air (building a pillar under oneself while jumping).
//
// "Passed through the body" means what the rule is for: looking down at one's own feet, so that
// the new block would go where the player stands. The camera sits just above the top of the
// body's capsule, so looking down at the ground in front (from about 30 degrees on) the ray
// already grazes the capsule; counting every such graze would refuse every placement in front.
// A grounded body's placement through its own capsule is therefore refused only when the new
// cell overlaps the body's box (`selfBounds`); without a box every such placement is refused.
//
// Hit points on block faces come from the collision triangles and are off by a rounding error,
// while the hit-to-cell rule tests for a point exactly on a face (x.5). ToBlockHit puts the
// coordinate along the face's normal back onto the face when it is within kFaceTolerance of it;
// the other coordinates are left alone, so a hit near an edge is not pulled onto it.
#pragma once

#include <optional>

#include "engine/physics/PhysicsTypes.h"
#include "engine/render/Camera.h"
#include "world/Terrain.h"

namespace ew {

class Camera;
class GameObject;
class PhysicsWorld;

inline constexpr float kFaceTolerance = 1e-3f;

struct BodyBox {
    Vector3 min{0, 0, 0};
    Vector3 max{0, 0, 0};
};

struct TargetRequest {
    const Camera* camera = nullptr;
    PhysicsWorld* physics = nullptr;
    LayerMask mask;
    float maxDistance = 8;
    const GameObject* self = nullptr;  // the player body
    bool selfGrounded = false;
    bool place = false;
    std::optional<BodyBox> selfBounds;  // the box the body fills (its capsule's)
};

// Whether the unit cell at `cell` and `box` share more than a boundary (touching is not overlapping).
bool CellOverlaps(const WorldPos& cell, const BodyBox& box);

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
