// The collision world of one engine: it finds the collider, rigid-body and character-controller
// components of the scene, keeps its own shapes in step with them, answers ray, sphere-cast and
// overlap queries, and steps the rigid bodies once per fixed step.
//
// Keeping in step ("sync") happens at every fixed step, after the components' FixedUpdate, and
// lazily before the first query or controller move of each frame and again before a query that
// follows a MeshCollider::SetMesh, so a chunk that uploaded a new collision mesh during a frame
// answers queries from then on (a player's edit is solid, or gone, in the frame it is made). Sync notices new components,
// destroyed ones, activation, transform moves, layer and trigger changes, shape parameters, and a
// mesh collider whose mesh was replaced or whose `version` rose (its triangle shape is rebuilt).
// Tests and tools that change the scene between queries without running frames call
// SyncTransforms() themselves.
//
// Layers 0-31: every collider is on its scene object's layer. The layer collision matrix decides
// which layers rigid bodies and controllers collide with; queries take their own layer mask and
// ignore trigger colliders unless asked. A ray that starts inside a box, sphere, capsule or
// controller reports that collider at distance 0 (normal against the ray); a sphere cast ignores
// the colliders it overlaps where it starts.
//
// The world is the same with or without a window; there is nothing to draw.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/math/MathUtil.h"
#include "engine/physics/PhysicsTypes.h"

namespace ew {

class CharacterController;
struct CollisionMeshEdits;
class Collider;
class Engine;

class PhysicsWorld {
public:
    // Attaches to the engine's fixed step; detaches when destroyed.
    explicit PhysicsWorld(Engine& engine);
    ~PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    // The world attached to an engine (or to the current engine), if any.
    static PhysicsWorld* Of(const Engine* engine);
    static PhysicsWorld* Current();

    Engine& engine() const { return *engine_; }

    Vector3 gravity() const { return gravity_; }
    void SetGravity(const Vector3& g);
    // What QueryTriggerInteraction::UseGlobal means.
    bool queriesHitTriggers = false;

    // The layer collision matrix (symmetric; all layers collide at first).
    void IgnoreLayerCollision(int layerA, int layerB, bool ignore = true);
    bool GetIgnoreLayerCollision(int layerA, int layerB) const;
    LayerMask CollisionMaskOf(int layer) const;

    // One fixed step: sync, then advance the rigid bodies by dt. The engine calls it.
    void Step(float dt);
    void SyncTransforms();

    // Nearest hit along the ray within maxDistance. `direction` need not be unit length.
    bool Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit, float maxDistance = kInfinity,
                 LayerMask mask = LayerMask::All(),
                 QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    bool Raycast(const Vector3& origin, const Vector3& direction, float maxDistance = kInfinity,
                 LayerMask mask = LayerMask::All(),
                 QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    // Every collider the ray meets (the nearest point on each), sorted nearest first.
    std::vector<RaycastHit> RaycastAll(const Vector3& origin, const Vector3& direction,
                                       float maxDistance = kInfinity, LayerMask mask = LayerMask::All(),
                                       QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    // Nearest collider a sphere moving from origin along direction meets. hit.point is the
    // contact point, hit.distance how far the sphere's centre travelled.
    bool SphereCast(const Vector3& origin, float radius, const Vector3& direction, RaycastHit& hit,
                    float maxDistance = kInfinity, LayerMask mask = LayerMask::All(),
                    QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    // Colliders touching or inside the sphere.
    std::vector<Collider*> OverlapSphere(const Vector3& center, float radius, LayerMask mask = LayerMask::All(),
                                         QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);

    // CharacterController::Move lands here.
    CollisionFlags MoveController(CharacterController& controller, const Vector3& motion);

    // Counters for tests and benchmarks.
    std::size_t colliderCount() const;  // colliders currently in the world
    std::size_t meshBuildCount() const; // triangle shapes built so far

    class Backend;  // the physics library's side, private

private:
    void SyncIfStale();

    Engine* engine_;
    std::unique_ptr<Backend> backend_;
    Vector3 gravity_{0, -9.81f, 0};
    int hookId_ = 0;
    long long lastSyncFrame_ = -1;
    std::uint64_t lastSyncMeshEdits_ = 0;
    const CollisionMeshEdits* meshEdits_;  // the engine's count (its services outlive this world)
};

}  // namespace ew
