// Keeping Bullet's world in step with the scene's collider components, and stepping rigid bodies.
#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/physics/private/backend_bullet.h"
#include "engine/physics/private/backend_bullet_gridshape.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Scene.h"

namespace ew {
namespace {

bool SameOwner(const std::weak_ptr<Mesh>& a, const std::shared_ptr<Mesh>& b) {
    return !a.owner_before(b) && !b.owner_before(a);
}

float MaxAbs(const Vector3& v) { return std::max(std::fabs(v.x), std::max(std::fabs(v.y), std::fabs(v.z))); }

}  // namespace

// Needs a built record, as object and shape are read unchecked. The pose comes from the Bullet
// object and not from the scene transform. Mesh and Empty records get a pose but no dimensions.
physics_detail::WorldPrimitive BodyRecord::Primitive() const {
    physics_detail::WorldPrimitive p;
    const btTransform& t = object->getWorldTransform();
    p.center = FromBt(t.getOrigin());
    p.rotation = FromBt(t.getRotation());
    switch (kind) {
        case ShapeKind::Box:
            p.kind = physics_detail::WorldPrimitive::Kind::Box;
            // Bullet stores box extents with the margin taken off; this getter adds it again and
            // so gives the size BuildShape asked for.
            p.halfExtents = FromBt(static_cast<btBoxShape*>(shape.get())->getHalfExtentsWithMargin());
            break;
        case ShapeKind::Sphere:
            p.kind = physics_detail::WorldPrimitive::Kind::Sphere;
            p.radius = static_cast<btSphereShape*>(shape.get())->getRadius();
            break;
        case ShapeKind::Capsule:
        case ShapeKind::Controller: {
            auto* c = static_cast<btCapsuleShape*>(shape.get());
            p.kind = physics_detail::WorldPrimitive::Kind::Capsule;
            p.radius = c->getRadius();
            // This is half the segment between the cap centres, not half the full height: a
            // capsule of height 2 and radius 0.5 gives 0.5.
            p.halfSegment = c->getHalfHeight();
            p.axis = glm::normalize(p.rotation * Vector3(0, 1, 0));
            break;
        }
        default: break;
    }
    return p;
}

// The world gets raw pointers to the four parts made before it, so the members have to stay
// declared in an order that creates them first and destroys them last.
PhysicsWorld::Backend::Backend()
    : config_(std::make_unique<btDefaultCollisionConfiguration>()),
      dispatcher_(std::make_unique<btCollisionDispatcher>(config_.get())),
      broadphase_(std::make_unique<btDbvtBroadphase>()),
      solver_(std::make_unique<btSequentialImpulseConstraintSolver>()),
      world_(std::make_unique<btDiscreteDynamicsWorld>(dispatcher_.get(), broadphase_.get(), solver_.get(),
                                                       config_.get())) {
    // All bits set: at the start each layer collides with all layers.
    matrix.fill(0xFFFFFFFFu);
    // static chunk colliders do not move; their boxes are refreshed only when they do
    world_->setForceUpdateAllAabbs(false);
}

// The objects leave Bullet's world while both still exist; otherwise the world would be left with
// pointers to freed records.
PhysicsWorld::Backend::~Backend() {
    for (auto& r : records_) RemoveFromWorld(*r);
}

// Does the bookkeeping only. The Bullet object follows in Sync, where ShapeChanged sees that the
// record has not been built.
void PhysicsWorld::Backend::CreateRecord(Component* c, ShapeKind kind, Collider* collider, RigidBody* body) {
    auto rec = std::make_unique<BodyRecord>();
    // Kept to erase the lookup entry once the component is gone, when the handle no longer yields
    // a pointer. It must not be dereferenced at that point.
    rec->key = c;
    rec->handle = c->handle();
    rec->collider = collider;
    rec->gameObject = c->gameObject();
    rec->kind = kind;
    if (body) {
        rec->body = body;
        rec->bodyHandle = body->handle();
    }
    // This pointer, like the user pointer set in BuildObject, stays valid when records_ grows or
    // swaps elements, because the vector moves the unique_ptr and not the record.
    byComponent_[c] = rec.get();
    records_.push_back(std::move(rec));
}

// Walks back from the end until it meets a creation index it has seen, so the cost follows the
// number of new components. With 10 seen last and a list ending 9, 10, 11, 12, it gathers 12 and
// 11, stops at 10, and then creates records for 11 and 12 in that order.
void PhysicsWorld::Backend::Discover(Scene& scene) {
    // New components sit at the end of the creation-ordered list.
    const auto& order = scene.componentsInCreationOrder();
    std::uint64_t newest = lastSeenCreation_;
    std::vector<Component*> fresh;
    for (auto it = order.rbegin(); it != order.rend(); ++it) {
        Component* c = *it;
        if (!c) continue;
        if (c->creationIndex() <= lastSeenCreation_) break;
        newest = std::max(newest, c->creationIndex());
        fresh.push_back(c);
    }
    lastSeenCreation_ = newest;
    for (auto it = fresh.rbegin(); it != fresh.rend(); ++it) {
        Component* c = *it;
        if (c->IsDestroyed()) continue;
        // The first cast that succeeds decides the kind, so a type that derives from another one
        // in this chain has to be tested before it.
        if (auto* cc = dynamic_cast<CharacterController*>(c)) {
            CreateRecord(c, ShapeKind::Controller, cc, nullptr);
        } else if (auto* mc = dynamic_cast<MeshCollider*>(c)) {
            CreateRecord(c, ShapeKind::Mesh, mc, nullptr);
        } else if (auto* bc = dynamic_cast<BoxCollider*>(c)) {
            CreateRecord(c, ShapeKind::Box, bc, nullptr);
        } else if (auto* sc = dynamic_cast<SphereCollider*>(c)) {
            CreateRecord(c, ShapeKind::Sphere, sc, nullptr);
        } else if (auto* pc = dynamic_cast<CapsuleCollider*>(c)) {
            CreateRecord(c, ShapeKind::Capsule, pc, nullptr);
        } else if (auto* rb = dynamic_cast<RigidBody*>(c)) {
            // Bodies are only queued, because their collider may come later in the same batch.
            newBodies_.push_back(rb);
        }
    }
}

// Gives every rigid body a record: the first convex collider on its object, or one of its own.
void PhysicsWorld::Backend::LinkBodies() {
    std::vector<RigidBody*> bodies = std::move(newBodies_);
    newBodies_.clear();
    // colliders added to an object that already has a body join it
    for (auto& r : records_) {
        // only records not built yet, i.e. new ones
        if (r->params.built || r->body || !(r->kind == ShapeKind::Box || r->kind == ShapeKind::Sphere ||
                                            r->kind == ShapeKind::Capsule))
            continue;
        if (!r->alive()) continue;
        if (auto* rb = r->gameObject->GetComponent<RigidBody>()) {
            if (std::find(bodies.begin(), bodies.end(), rb) == bodies.end()) bodies.push_back(rb);
        }
    }
    for (RigidBody* rb : bodies) {
        if (rb->IsDestroyed()) continue;
        BodyRecord* own = Find(rb);  // its stand-in record, when it has no collider yet
        bool linked = std::any_of(records_.begin(), records_.end(),
                                  [&](const auto& r) { return r->body == rb && r->kind != ShapeKind::Empty; });
        if (linked) continue;
        BodyRecord* chosen = nullptr;
        for (Collider* c : rb->gameObject()->GetComponents<Collider>()) {
            BodyRecord* r = Find(c);
            if (r && !r->body && (r->kind == ShapeKind::Box || r->kind == ShapeKind::Sphere ||
                                  r->kind == ShapeKind::Capsule)) {
                chosen = r;
                break;
            }
        }
        if (chosen) {
            if (own) own->handle.Reset();  // the body's stand-in record goes at this sync
            RemoveFromWorld(*chosen);
            chosen->body = rb;
            chosen->bodyHandle = rb->handle();
            // Forces a rebuild, which replaces the static collision object by a rigid body.
            chosen->params.built = false;
        } else if (!own) {
            CreateRecord(rb, ShapeKind::Empty, nullptr, rb);
        }
    }
}

void PhysicsWorld::Backend::RemoveFromWorld(BodyRecord& r) {
    if (!r.inWorld) return;
    if (r.rigid) {
        world_->removeRigidBody(r.rigid);
    } else {
        world_->removeCollisionObject(r.object.get());
    }
    r.inWorld = false;
    if (r.kind != ShapeKind::Empty) --colliderCount;
}

// r.layer must already lie within the layer range, as it is used both as a shift and as an index;
// Sync clamps it. Layer 3 gives group 8. A record without an object, such as a mesh collider with
// no mesh, is skipped.
void PhysicsWorld::Backend::AddToWorld(BodyRecord& r, const Vector3& gravity) {
    if (r.inWorld || !r.object) return;
    int group = static_cast<int>(1u << r.layer);
    int mask = static_cast<int>(matrix[r.layer]);
    if (r.kind == ShapeKind::Empty) mask = 0;
    if (r.rigid) {
        world_->addRigidBody(r.rigid, group, mask);
        bool gravityOn = r.body && r.body->useGravity && !r.bodyKinematic;
        r.rigid->setGravity(gravityOn ? ToBt(gravity) : btVector3(0, 0, 0));
    } else {
        world_->addCollisionObject(r.object.get(), group, mask);
    }
    r.inWorld = true;
    if (r.kind != ShapeKind::Empty) ++colliderCount;
}

// Compares the component with the values BuildShape stored in params. The two belong together: a
// setting that shapes the object must be stored there and compared here, or changes to it go
// unnoticed. Controllers ignore the scale in both places.
bool PhysicsWorld::Backend::ShapeChanged(BodyRecord& r) const {
    const ShapeParams& p = r.params;
    if (!p.built) return true;
    Vector3 scale = r.kind == ShapeKind::Controller ? Vector3(1) : r.gameObject->transform().lossyScale();
    if (scale != p.scale) return true;
    switch (r.kind) {
        case ShapeKind::Mesh: {
            auto* mc = static_cast<MeshCollider*>(r.collider);
            // Compares ownership and not addresses, because a new mesh may be allocated where a
            // freed one was. Two empty pointers count as the same.
            if (!SameOwner(p.mesh, mc->sharedMesh)) return true;
            // The version catches a mesh edited in place, where the pointer stays the same.
            return mc->sharedMesh && mc->sharedMesh->version != p.meshVersion;
        }
        case ShapeKind::Box: {
            auto* b = static_cast<BoxCollider*>(r.collider);
            return b->center != p.center || b->size != p.size;
        }
        case ShapeKind::Sphere: {
            auto* s = static_cast<SphereCollider*>(r.collider);
            return s->center != p.center || s->radius != p.radius;
        }
        case ShapeKind::Capsule: {
            auto* c = static_cast<CapsuleCollider*>(r.collider);
            return c->center != p.center || c->radius != p.radius || c->height != p.height;
        }
        case ShapeKind::Controller: {
            auto* c = static_cast<CharacterController*>(r.collider);
            return c->center != p.center || c->radius != p.radius || c->height != p.height;
        }
        case ShapeKind::Empty: return false;
    }
    return false;
}

// Fills the record's own vertex and index arrays with the scale baked in, builds the grid over
// them and makes the shape that reads all three. The previous shape must be gone before this runs,
// since it refers to the same arrays.
void PhysicsWorld::Backend::BuildMeshShape(BodyRecord& r, const Mesh& mesh, const Vector3& scale) {
    r.vertices.resize(mesh.vertices.size() * 3);
    for (std::size_t i = 0; i < mesh.vertices.size(); ++i) {
        Vector3 v = mesh.vertices[i] * scale;
        r.vertices[i * 3] = v.x;
        r.vertices[i * 3 + 1] = v.y;
        r.vertices[i * 3 + 2] = v.z;
    }
    // keep only whole triangles whose indices exist; a broken mesh must not crash the step
    const int n = static_cast<int>(mesh.vertices.size());
    // Integer division leaves out a trailing partial triangle: 8 indices give 2 triangles.
    const std::size_t triangles = mesh.triangles.size() / 3;
    auto bad = [&](std::size_t t) {
        const int* tri = &mesh.triangles[t * 3];
        return tri[0] < 0 || tri[1] < 0 || tri[2] < 0 || tri[0] >= n || tri[1] >= n || tri[2] >= n;
    };
    // A partial triangle at the end also counts as bad, so the warning is logged and the map
    // filled even if the whole triangles are all valid.
    bool anyBad = mesh.triangles.size() % 3 != 0;
    for (std::size_t t = 0; t < triangles && !anyBad; ++t) anyBad = bad(t);
    r.indices.clear();
    r.indices.reserve(triangles * 3);
    r.triangleMap.clear();
    for (std::size_t t = 0; t < triangles; ++t) {
        if (anyBad && bad(t)) continue;
        // Remembers the mesh's own number for each kept triangle: with 1 bad among 0 to 3, the map
        // becomes {0, 2, 3}. MeshTriangleIndex reads it to report hits.
        if (anyBad) r.triangleMap.push_back(static_cast<int>(t));
        r.indices.insert(r.indices.end(), &mesh.triangles[t * 3], &mesh.triangles[t * 3] + 3);
    }
    if (anyBad) {
        Log::Warning("PhysicsWorld: mesh collider on " + r.gameObject->name + " has invalid triangles; they are ignored");
    }
    if (r.indices.empty()) return;  // nothing to collide with; the record stays out of the world
    r.grid.Build(r.vertices, r.indices);
    r.shape = std::make_unique<GridMeshShape>(r.grid, r.vertices, r.indices);
    ++meshBuilds;
}

void PhysicsWorld::Backend::BuildShape(BodyRecord& r) {
    // The order matters: the object leaves the world first, then is freed, and the shape it points
    // to goes last. r.rigid is a second pointer to the same object and must be cleared with it.
    RemoveFromWorld(r);
    r.object.reset();
    r.rigid = nullptr;
    r.shape.reset();
    ShapeParams& p = r.params;
    p = ShapeParams{};
    // Set even if no shape results, so a mesh collider without a mesh is not rebuilt on each sync.
    p.built = true;
    Vector3 scale = r.kind == ShapeKind::Controller ? Vector3(1) : r.gameObject->transform().lossyScale();
    p.scale = scale;
    r.offset = Vector3(0);
    switch (r.kind) {
        case ShapeKind::Mesh: {
            auto* mc = static_cast<MeshCollider*>(r.collider);
            p.mesh = mc->sharedMesh;
            if (mc->sharedMesh) {
                p.meshVersion = mc->sharedMesh->version;
                BuildMeshShape(r, *mc->sharedMesh, scale);
            }
            break;
        }
        case ShapeKind::Box: {
            auto* b = static_cast<BoxCollider*>(r.collider);
            p.center = b->center;
            p.size = b->size;
            // abs allows for mirrored scales, so size 2 at scale -3 gives a half extent of 3. The
            // lower limit keeps a flat box from having zero thickness.
            Vector3 half = glm::max(glm::abs(b->size * scale) * 0.5f, Vector3(1e-4f));
            r.shape = std::make_unique<btBoxShape>(ToBt(half));
            // The offset is scaled but not yet rotated; DesiredTransform applies the rotation.
            r.offset = b->center * scale;
            break;
        }
        case ShapeKind::Sphere: {
            auto* s = static_cast<SphereCollider*>(r.collider);
            p.center = s->center;
            p.radius = s->radius;
            // A sphere cannot be stretched, so the largest axis counts: radius 0.5 at scale (1,
            // -4, 2) becomes 2.
            r.shape = std::make_unique<btSphereShape>(std::max(s->radius * MaxAbs(scale), 1e-4f));
            r.offset = s->center * scale;
            break;
        }
        case ShapeKind::Capsule: {
            auto* c = static_cast<CapsuleCollider*>(r.collider);
            p.center = c->center;
            p.radius = c->radius;
            p.height = c->height;
            // The wider horizontal axis scales the radius, and the height cannot fall below the
            // two caps. Height 2 and radius 0.5 at scale (2, 1, 1) give radius 1 and height 2, so
            // the segment passed to Bullet is 0 and the capsule is a sphere.
            float radius = std::max(c->radius * std::max(std::fabs(scale.x), std::fabs(scale.z)), 1e-4f);
            float height = std::max(c->height * std::fabs(scale.y), 2 * radius);
            r.shape = std::make_unique<btCapsuleShape>(radius, height - 2 * radius);
            r.offset = c->center * scale;
            break;
        }
        case ShapeKind::Controller: {
            auto* c = static_cast<CharacterController*>(r.collider);
            p.center = c->center;
            p.radius = c->radius;
            p.height = c->height;
            float radius = std::max(c->radius, 1e-3f);
            float height = std::max(c->height, 2 * radius);
            r.shape = std::make_unique<btCapsuleShape>(radius, height - 2 * radius);
            r.offset = c->center;
            break;
        }
        case ShapeKind::Empty: r.shape = std::make_unique<btEmptyShape>(); break;
    }
    // Without a shape the object stays null, and SyncTransform and AddToWorld then leave the
    // record alone.
    if (r.shape) BuildObject(r);
}

// Makes a rigid body if a body is linked and a plain collision object otherwise. r.object owns it
// in both cases; r.rigid is a non-owning view that stays null for the plain one.
void PhysicsWorld::Backend::BuildObject(BodyRecord& r) {
    RigidBody* rb = r.body;
    if (rb) {
        r.bodyKinematic = rb->isKinematic;
        r.bodyMass = rb->mass;
        // Bullet treats mass 0 as immovable, which is right for kinematic bodies. A dynamic body
        // with zero or negative mass is raised to 1e-4 so that it still moves.
        float mass = rb->isKinematic ? 0.0f : std::max(rb->mass, 1e-4f);
        btVector3 inertia(0, 0, 0);
        if (mass > 0 && r.kind != ShapeKind::Empty) r.shape->calculateLocalInertia(mass, inertia);
        if (mass > 0 && r.kind == ShapeKind::Empty) inertia = btVector3(1, 1, 1) * mass;
        btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, r.shape.get(), inertia);
        auto body = std::make_unique<btRigidBody>(info);
        // Keeps Bullet from applying the world's gravity when the body is added; AddToWorld and
        // Sync set it per body instead.
        body->setFlags(body->getFlags() | BT_DISABLE_WORLD_GRAVITY);
        if (rb->isKinematic) {
            body->setCollisionFlags(body->getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
            body->setActivationState(DISABLE_DEACTIVATION);
        }
        body->setDamping(std::clamp(rb->drag, 0.0f, 1.0f), std::clamp(rb->angularDrag, 0.0f, 1.0f));
        if (rb->freezeRotation) body->setAngularFactor(0);
        // Carries the motion over, so a body rebuilt in flight, for example after a change of
        // mass, does not stop.
        body->setLinearVelocity(ToBt(rb->velocity()));
        body->setAngularVelocity(ToBt(rb->angularVelocity()));
        r.rigid = body.get();
        r.object = std::move(body);
    } else {
        r.object = std::make_unique<btCollisionObject>();
        r.object->setCollisionShape(r.shape.get());
        int flags = r.kind == ShapeKind::Controller ? btCollisionObject::CF_KINEMATIC_OBJECT
                                                    : btCollisionObject::CF_STATIC_OBJECT;
        r.object->setCollisionFlags(r.object->getCollisionFlags() | flags);
    }
    if (r.trigger) {
        r.object->setCollisionFlags(r.object->getCollisionFlags() | btCollisionObject::CF_NO_CONTACT_RESPONSE);
    }
    r.object->setUserPointer(&r);
    btTransform t = DesiredTransform(r);
    r.object->setWorldTransform(t);
    r.object->setInterpolationWorldTransform(t);
    // Records the starting pose, so the next SyncTransform does not take it for a move by the
    // game.
    r.writtenPosition = r.gameObject->transform().position();
    r.writtenRotation = r.gameObject->transform().rotation();
}

// The offset turns with the object: (1, 0, 0) under a quarter turn about Y lands at (0, 0, -1).
// Controllers stay upright and add it unrotated. Simulate inverts this formula for dynamic bodies.
btTransform PhysicsWorld::Backend::DesiredTransform(const BodyRecord& r) const {
    const Transform& t = r.gameObject->transform();
    Vector3 pos = t.position();
    if (r.kind == ShapeKind::Controller) return btTransform(btQuaternion::getIdentity(), ToBt(pos + r.offset));
    Quaternion rot = t.rotation();
    return btTransform(ToBt(rot), ToBt(pos + rot * r.offset));
}

// Bullet owns the pose of a dynamic body, so the transform wins only where it differs from the
// pose last written. Static, kinematic and controller objects follow the transform. A teleport
// keeps the body's velocities and wakes it.
void PhysicsWorld::Backend::SyncTransform(BodyRecord& r) {
    if (!r.object) return;
    bool dynamic = r.rigid && !r.bodyKinematic;
    const Transform& t = r.gameObject->transform();
    if (dynamic) {
        // the game moved the body itself: teleport
        Vector3 pos = t.position();
        Quaternion rot = t.rotation();
        if (pos == r.writtenPosition && rot == r.writtenRotation) return;
        btTransform bt(ToBt(rot), ToBt(pos + rot * r.offset));
        r.rigid->setWorldTransform(bt);
        r.rigid->setInterpolationWorldTransform(bt);
        r.rigid->activate(true);
        r.writtenPosition = pos;
        r.writtenRotation = rot;
        // Boxes of resting objects are not refreshed by the step, so without this call the
        // broadphase would go on finding the object at its old place.
        if (r.inWorld) world_->updateSingleAabb(r.object.get());
        return;
    }
    btTransform want = DesiredTransform(r);
    const btTransform& have = r.object->getWorldTransform();
    // The exact comparison lets unmoved objects drop out here, which also avoids waking their
    // neighbours on each sync.
    if (want.getOrigin() == have.getOrigin() && want.getBasis() == have.getBasis()) return;
    r.object->setWorldTransform(want);
    if (r.inWorld) world_->updateSingleAabb(r.object.get());
    if (r.kind != ShapeKind::Controller) WakeBodiesNear(r);
}

void PhysicsWorld::Backend::WakeBodiesNear(const BodyRecord& r) {
    if (!r.object || !r.shape) return;
    btVector3 lo, hi;
    r.shape->getAabb(r.object->getWorldTransform(), lo, hi);
    for (auto& other : records_) {
        if (!other->rigid || other->bodyKinematic || !other->inWorld || other->rigid->isActive()) continue;
        btVector3 olo, ohi;
        other->rigid->getAabb(olo, ohi);
        if (TestAabbAgainstAabb2(lo, hi, olo - btVector3(0.1f, 0.1f, 0.1f), ohi + btVector3(0.1f, 0.1f, 0.1f))) {
            other->rigid->activate(true);
        }
    }
}

void PhysicsWorld::Backend::Sync(Scene& scene, const Vector3& gravity) {
    // Both calls come before the walk, so a new collider that belongs to a body is built as a
    // rigid body at once.
    Discover(scene);
    LinkBodies();
    bool refilter = filtersDirty_;
    filtersDirty_ = false;
    for (std::size_t i = 0; i < records_.size();) {
        BodyRecord& r = *records_[i];
        Component* c = r.handle.Get();
        if (!c) {
            // gone: a body that outlives its collider keeps falling on a stand-in record
            RemoveFromWorld(r);
            // Has to be read before the swap below, which frees the record that r refers to.
            RigidBody* orphan = r.kind != ShapeKind::Empty ? static_cast<RigidBody*>(r.bodyHandle.Get()) : nullptr;
            byComponent_.erase(r.key);
            // The last record fills the gap and i is not advanced, so it is visited next: with A,
            // B, C and B gone, the list is A, C and i still points at C.
            records_[i] = std::move(records_.back());
            records_.pop_back();
            if (orphan) newBodies_.push_back(orphan);
            continue;
        }
        ++i;
        if (r.body && !r.bodyHandle.Get()) {
            // the rigid body went; the collider stays as a static one
            r.body = nullptr;
            r.bodyHandle.Reset();
            r.params.built = false;
        }
        bool active = c->isActiveAndEnabled();
        // A disabled rigid body takes its collider out of the world with it.
        if (r.body && r.kind != ShapeKind::Empty && !r.body->isActiveAndEnabled()) active = false;
        if (!active) {
            RemoveFromWorld(r);
            // Shape and object are kept while inactive. Changes made meanwhile are noticed when
            // the component is active again.
            continue;
        }
        bool trigger = r.collider && r.collider->isTrigger;
        int layer = std::clamp(r.gameObject->layer, 0, kLayerCount - 1);
        // Mass and the kinematic state go into the body when it is constructed, so a change means
        // a rebuild.
        if (r.body && (r.body->isKinematic != r.bodyKinematic || r.body->mass != r.bodyMass)) r.params.built = false;
        if (trigger != r.trigger) {
            r.trigger = trigger;
            r.params.built = false;
        }
        if (ShapeChanged(r)) {
            BuildShape(r);
            if (r.kind == ShapeKind::Mesh && r.object) WakeBodiesNear(r);
        } else if (layer != r.layer || refilter) {
            // Group and mask are fixed when an object is added. Taking it out here lets AddToWorld
            // below add it with the new layer, which is why r.layer is set in between.
            RemoveFromWorld(r);
        }
        r.layer = layer;
        if (!r.object) continue;
        SyncTransform(r);
        if (r.rigid && r.body) {
            r.rigid->setDamping(std::clamp(r.body->drag, 0.0f, 1.0f), std::clamp(r.body->angularDrag, 0.0f, 1.0f));
            r.rigid->setAngularFactor(r.body->freezeRotation ? 0.0f : 1.0f);
            bool gravityOn = r.body->useGravity && !r.bodyKinematic;
            r.rigid->setGravity(gravityOn ? ToBt(gravity) : btVector3(0, 0, 0));
        }
        AddToWorld(r, gravity);
    }
    // This waits until the walk is over because LinkBodies can append to records_ and clear
    // handles.
    if (!newBodies_.empty()) LinkBodies();  // bodies whose collider just went
}

// Skipped records keep their pending input, since it is cleared at the end of the loop body.
void PhysicsWorld::Backend::Simulate(float dt) {
    // hand the gathered forces to Bullet
    for (auto& rp : records_) {
        BodyRecord& r = *rp;
        if (!r.rigid || !r.body || !r.inWorld || r.bodyKinematic || !r.alive()) continue;
        RigidBody& rb = *r.body;
        auto& pending = rb.pending();
        bool touched = false;
        // Velocities are set before the impulses are applied; the other way round they would
        // overwrite what the impulses had added.
        if (pending.velocitySet) {
            r.rigid->setLinearVelocity(ToBt(rb.velocity()));
            touched = true;
        }
        if (pending.angularVelocitySet) {
            r.rigid->setAngularVelocity(ToBt(rb.angularVelocity()));
            touched = true;
        }
        if (pending.impulse != Vector3(0)) r.rigid->applyCentralImpulse(ToBt(pending.impulse)), touched = true;
        if (pending.force != Vector3(0)) r.rigid->applyCentralForce(ToBt(pending.force)), touched = true;
        if (pending.torque != Vector3(0)) r.rigid->applyTorque(ToBt(pending.torque)), touched = true;
        if (pending.angularImpulse != Vector3(0)) {
            r.rigid->applyTorqueImpulse(ToBt(pending.angularImpulse));
            touched = true;
        }
        btVector3 com = r.rigid->getCenterOfMassPosition();
        for (const auto& pf : rb.pointForces()) {
            // Point forces come with a world position, while Bullet expects the arm from the
            // centre of mass: position (1, 5, 0) with the centre at (0, 5, 0) gives (1, 0, 0).
            btVector3 rel = ToBt(pf.position) - com;
            float m = r.bodyMass;
            switch (pf.mode) {
                case ForceMode::Force: r.rigid->applyForce(ToBt(pf.force), rel); break;
                // Multiplying by the mass cancels Bullet's division by it: an acceleration of 2 on
                // mass 4 is applied as a force of 8. VelocityChange does the same with an impulse.
                case ForceMode::Acceleration: r.rigid->applyForce(ToBt(pf.force * m), rel); break;
                case ForceMode::Impulse: r.rigid->applyImpulse(ToBt(pf.force), rel); break;
                case ForceMode::VelocityChange: r.rigid->applyImpulse(ToBt(pf.force * m), rel); break;
            }
            touched = true;
        }
        // A sleeping body would not respond to the input. Bodies without input are not woken, so
        // they can stay asleep.
        if (touched) r.rigid->activate(true);
        pending = RigidBody::Pending{};
        rb.pointForces().clear();
    }
    // Zero substeps makes Bullet take a single step of exactly dt, with no time carried over and
    // no interpolation.
    world_->stepSimulation(dt, 0, dt);
    // write the bodies back into the scene
    for (auto& rp : records_) {
        BodyRecord& r = *rp;
        if (!r.rigid || !r.body || !r.inWorld || !r.alive()) continue;
        if (r.bodyKinematic) {
            // The scene drives kinematic bodies, so their transforms are not written back and
            // their reported velocity is zero.
            r.body->SetStateFromWorld(Vector3(0), Vector3(0));
            continue;
        }
        r.body->SetStateFromWorld(FromBt(r.rigid->getLinearVelocity()), FromBt(r.rigid->getAngularVelocity()));
        // Clears the flags so that the values written back are not taken for velocities set by the
        // game in the next step.
        r.body->pending().velocitySet = false;
        r.body->pending().angularVelocitySet = false;
        const btTransform& bt = r.rigid->getWorldTransform();
        Quaternion rot = FromBt(bt.getRotation());
        // Undoes DesiredTransform: with the body at (0, 3, 0), no rotation and offset (0, 1, 0),
        // the object goes to (0, 2, 0).
        Vector3 pos = FromBt(bt.getOrigin()) - rot * r.offset;
        Transform& t = r.gameObject->transform();
        t.SetPosition(pos);
        t.SetRotation(rot);
        // Read back from the transform instead of copying pos and rot, because storing them may
        // round; SyncTransform compares exactly and would see any difference as a teleport.
        r.writtenPosition = t.position();
        r.writtenRotation = t.rotation();
    }
}

}  // namespace ew
