// The Bullet side of the physics world: one record per collider (or per rigid body without a
// collider) holding its Bullet shape and object, and the Bullet world they live in. Only the
// backend_*.cpp files include this header.
#pragma once

#include <btBulletDynamicsCommon.h>

#include <array>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/physics/CharacterController.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/private/ShapeMath.h"
#include "engine/physics/private/TriangleGrid.h"
#include "engine/scene/Collider.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Handle.h"
#include "engine/scene/Mesh.h"

namespace ew {

class Scene;

enum class ShapeKind { Mesh, Box, Sphere, Capsule, Controller, Empty };

// Shape parameters as last built, to notice changes.
struct ShapeParams {
    Vector3 center{0, 0, 0};
    Vector3 size{0, 0, 0};
    Vector3 scale{1, 1, 1};
    float radius = 0;
    float height = 0;
    std::weak_ptr<Mesh> mesh;
    std::uint64_t meshVersion = 0;
    bool built = false;
};

struct BodyRecord {
    const Component* key = nullptr;  // map key; never dereferenced once the handle is empty
    Handle<Component> handle;        // the collider, or the rigid body for ShapeKind::Empty
    Collider* collider = nullptr;
    GameObject* gameObject = nullptr;
    ShapeKind kind = ShapeKind::Empty;

    Handle<Component> bodyHandle;  // the rigid body moving this record, if any
    RigidBody* body = nullptr;
    bool bodyKinematic = false;
    float bodyMass = 0;

    ShapeParams params;
    std::unique_ptr<btCollisionShape> shape;
    std::unique_ptr<btCollisionObject> object;  // a btRigidBody when `body` is set
    btRigidBody* rigid = nullptr;               // object as a rigid body, or null

    // triangle data of a mesh collider, owned here because Bullet reads it in place
    std::vector<float> vertices;
    std::vector<int> indices;
    std::vector<int> triangleMap;  // Bullet triangle -> mesh triangle, when bad triangles were dropped
    physics_detail::TriangleGrid grid;

    int layer = 0;
    bool trigger = false;
    bool inWorld = false;
    Vector3 writtenPosition{0, 0, 0};  // what the last step wrote into a dynamic body's transform
    Quaternion writtenRotation{1, 0, 0, 0};
    Vector3 offset{0, 0, 0};           // the shape centre in object space (scaled)

    bool alive() const { return handle.Get() != nullptr; }
    bool convex() const { return kind == ShapeKind::Box || kind == ShapeKind::Sphere || kind == ShapeKind::Capsule ||
                                 kind == ShapeKind::Controller; }
    physics_detail::WorldPrimitive Primitive() const;
};

class PhysicsWorld::Backend {
public:
    Backend();
    ~Backend();

    void Sync(Scene& scene, const Vector3& gravity);
    void Simulate(float dt);
    void RefreshFilters() { filtersDirty_ = true; }

    BodyRecord* Find(const Component* c) {
        auto it = byComponent_.find(c);
        return it == byComponent_.end() ? nullptr : it->second;
    }
    static BodyRecord* RecordOf(const btCollisionObject* o) { return static_cast<BodyRecord*>(o->getUserPointer()); }

    // Query filter: alive, in the mask, triggers as asked, not `exclude`.
    static bool Accepts(const BodyRecord* r, LayerMask mask, bool hitTriggers, const BodyRecord* exclude) {
        return r && r != exclude && r->inWorld && r->kind != ShapeKind::Empty && mask.Contains(r->layer) &&
               (hitTriggers || !r->trigger) && r->alive();
    }

    // Nearest hit of a ray on a mesh collider, in double precision so points on block faces lie on the face.
    bool RaycastMesh(const BodyRecord& r, const Vector3& origin, const Vector3& dir, double maxT, double& t,
                     Vector3& normal, int& triangle) const;
    int MeshTriangleIndex(const BodyRecord& r, int bulletTriangle) const;
    // The face normal of a hit mesh triangle in world space, or the given normal for other shapes.
    Vector3 SurfaceNormal(const BodyRecord& r, int bulletTriangle, const Vector3& fallback) const;
    void FillHit(RaycastHit& hit, BodyRecord& r) const;

    btDiscreteDynamicsWorld& world() { return *world_; }
    std::array<std::uint32_t, kLayerCount> matrix;  // bit b of row a: layer a collides with layer b
    std::size_t colliderCount = 0;
    std::size_t meshBuilds = 0;

private:
    void Discover(Scene& scene);
    void CreateRecord(Component* c, ShapeKind kind, Collider* collider, RigidBody* body);
    void RemoveFromWorld(BodyRecord& r);
    void AddToWorld(BodyRecord& r, const Vector3& gravity);
    bool ShapeChanged(BodyRecord& r) const;
    void BuildShape(BodyRecord& r);
    void BuildMeshShape(BodyRecord& r, const Mesh& mesh, const Vector3& scale);
    void BuildObject(BodyRecord& r);
    void SyncTransform(BodyRecord& r);
    void LinkBodies();
    void WakeBodiesNear(const BodyRecord& r);
    btTransform DesiredTransform(const BodyRecord& r) const;

    std::unique_ptr<btDefaultCollisionConfiguration> config_;
    std::unique_ptr<btCollisionDispatcher> dispatcher_;
    std::unique_ptr<btDbvtBroadphase> broadphase_;
    std::unique_ptr<btSequentialImpulseConstraintSolver> solver_;
    std::unique_ptr<btDiscreteDynamicsWorld> world_;
    std::vector<std::unique_ptr<BodyRecord>> records_;
    std::unordered_map<const Component*, BodyRecord*> byComponent_;
    std::vector<RigidBody*> newBodies_;
    std::uint64_t lastSeenCreation_ = 0;
    bool filtersDirty_ = false;
};

inline btVector3 ToBt(const Vector3& v) { return btVector3(v.x, v.y, v.z); }
inline Vector3 FromBt(const btVector3& v) { return Vector3(v.x(), v.y(), v.z()); }
inline btQuaternion ToBt(const Quaternion& q) { return btQuaternion(q.x, q.y, q.z, q.w); }
inline Quaternion FromBt(const btQuaternion& q) { return Quaternion(q.w(), q.x(), q.y(), q.z()); }

}  // namespace ew
