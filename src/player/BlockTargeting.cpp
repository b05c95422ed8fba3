/*
 * Finds what the player aims at. PlayerTargetRequest gathers the camera, world and body data,
 * RaycastForwardWithoutSelf picks the nearest hit outside the body and rules on placement, and
 * ToBlockHit cleans the hit point before Terrain turns it into a cell.
 */
#include "player/BlockTargeting.h"

#include <algorithm>
#include <cmath>

#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/CharacterController.h"
#include "player/PlayerController.h"
#include "player/MoxFirstPersonController.h"
#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"

namespace ew {

Ray ScreenCentreRay(const Camera& camera, int screenWidth, int screenHeight) {
    const int w = std::max(screenWidth, 1), h = std::max(screenHeight, 1);
    Vector2 viewport(static_cast<float>(w / 2) / static_cast<float>(w),
                     static_cast<float>(h / 2) / static_cast<float>(h));
    return camera.ViewportPointToRay(viewport, camera.Aspect(w, h));
}

TargetRequest PlayerTargetRequest(const PlayerController* player, const Camera* camera, PhysicsWorld* physics,
                                  LayerMask mask, float maxDistance, bool place) {
    MoxFirstPersonController* body = player ? player->firstPersonController : nullptr;
    TargetRequest r;
    r.camera = camera;
    r.physics = physics;
    r.mask = mask;
    r.maxDistance = maxDistance;
    r.self = body ? body->gameObject() : nullptr;
    r.selfGrounded = body && body->controller && body->controller->isGrounded();
    r.place = place;
    if (body && body->controller) {
        const CharacterController& c = *body->controller;
        // A capsule is at least as tall as its two round ends, so a radius of 0.5 with a height of
        // 0.6 still gives a half height of 0.5.
        const Vector3 half(c.radius, std::max(c.height, 2 * c.radius) / 2, c.radius);
        r.selfBounds = BodyBox{c.worldCenter() - half, c.worldCenter() + half};
    }
    return r;
}

bool CellOverlaps(const WorldPos& cell, const BodyBox& box) {
    // a body standing on a block touches its top face: that is no overlap
    constexpr float kTouch = 1e-3f;
    const Vector3 c(static_cast<float>(cell.x), static_cast<float>(cell.y), static_cast<float>(cell.z));
    for (int axis = 0; axis < 3; ++axis) {
        // Cells are centred on whole coordinates and reach 0.5 each way; one separated axis rules
        // out overlap. For a cell at y = 0 and feet at 0.4995, 0.5 <= 0.5005 holds, so standing on
        // it does not count.
        if (c[axis] + 0.5f <= box.min[axis] + kTouch || c[axis] - 0.5f >= box.max[axis] - kTouch) return false;
    }
    return true;
}

bool RaycastForwardWithoutSelf(const TargetRequest& r, RaycastHit& hit) {
    hit = RaycastHit{};
    if (!r.camera || !r.physics)
        return false;
    const ui::CanvasScreen& screen = ui::GetCanvasScreen();
    Ray ray = ScreenCentreRay(*r.camera, screen.width, screen.height);
    std::vector<RaycastHit> hits = r.physics->RaycastAll(ray.origin, ray.direction, r.maxDistance, r.mask);
    bool droppedSelf = false;
    std::erase_if(hits, [&](const RaycastHit& h) {
        bool own = r.self && h.gameObject == r.self;
        droppedSelf = droppedSelf || own;
        return own;
    });
    if (hits.empty())
        return false;
    hit = *std::min_element(hits.begin(), hits.end(),
                            [](const RaycastHit& a, const RaycastHit& b) { return a.distance < b.distance; });
    // hit is filled by now, so a refusal further down returns false with the refused hit still in
    // it. Callers must go by the return value.
    if (!(droppedSelf && r.place && r.selfGrounded))
        return true;
    if (!r.selfBounds)
        return false;
    return !CellOverlaps(Terrain::GetBlockPos(ToBlockHit(hit), true), *r.selfBounds);
}

namespace {

// Handles one coordinate; a normal component under 0.5 means the face does not look along this
// axis. trunc rounds toward zero, so negative points have negative fractions and need their own
// test: 3.4996 becomes 3.5 and -2.5004 becomes -2.5.
float OntoFace(float p, float normal) {
    if (std::fabs(normal) < 0.5f)
        return p;
    float whole = std::trunc(p);
    float f = p - whole;
    if (std::fabs(f - 0.5f) < kFaceTolerance)
        return whole + 0.5f;
    if (std::fabs(f + 0.5f) < kFaceTolerance)
        return whole - 0.5f;
    return p;
}

}  // namespace

RayHit ToBlockHit(const RaycastHit& hit) {
    RayHit out;
    out.point = Vector3(OntoFace(hit.point.x, hit.normal.x), OntoFace(hit.point.y, hit.normal.y),
                        OntoFace(hit.point.z, hit.normal.z));
    out.normal = hit.normal;
    out.collider = hit.collider;
    return out;
}

}  // namespace ew
