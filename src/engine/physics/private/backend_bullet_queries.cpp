// The physics world's public face on Bullet: attaching to the engine, the layer matrix, and the
// ray, sphere-cast and overlap queries.
#include <algorithm>
#include <cmath>

#include "engine/physics/private/backend_bullet.h"
#include "engine/scene/Engine.h"

namespace ew {
namespace {

// Answers rays, sphere casts and sphere overlaps against the collider records, and holds the layer
// matrix and the engine hook of a physics world. A query first rejects degenerate input, then
// calls SyncIfStale and hands a collector to Bullet's world. For rays and overlaps the collector
// solves convex records inside needsCollision and declines Bullet's narrow phase; mesh rays go to
// the record's own grid in the same place. What is left to Bullet comes back through
// addSingleResult. MeshTriangleIndex and FillHit then turn collected records into hits. Worlds are
// looked up by engine through a process-wide list that the constructor joins and the destructor
// leaves.
std::vector<PhysicsWorld*>& Registry() {
    static std::vector<PhysicsWorld*> worlds;
    return worlds;
}

// "Unlimited" casts are cut here so that Bullet's float fractions keep their precision.
constexpr float kMaxCastLength = 10000.0f;

// The negated test also catches NaN, so zero, negative and NaN lengths all become 0, which the
// callers take as no cast at all. Infinity becomes 10000.
float CastLength(float maxDistance) {
    if (!(maxDistance > 0)) return 0;
    return std::min(maxDistance, kMaxCastLength);
}

// UseGlobal defers to the world's own setting; of the remaining values, Collide alone lets
// triggers through.
bool HitsTriggers(const PhysicsWorld& w, QueryTriggerInteraction q) {
    if (q == QueryTriggerInteraction::UseGlobal) return w.queriesHitTriggers;
    return q == QueryTriggerInteraction::Collide;
}

// Collects the nearest hit per collider along a ray (or only the nearest overall).
class RayCollector : public btCollisionWorld::RayResultCallback {
public:
    // t is a distance along the unit direction, not Bullet's 0 to 1 fraction. triangle counts in
    // the record's filtered index list and is -1 without one, so it must pass through
    // MeshTriangleIndex before it reaches a caller.
    struct Candidate {
        BodyRecord* record;
        double t;
        Vector3 normal;
        int triangle;
    };

    // dir must have unit length, otherwise t would not be a distance, and length must be above
    // zero because hit distances are divided by it.
    RayCollector(const PhysicsWorld::Backend& backend, Vector3 origin, Vector3 dir, float length, LayerMask mask,
                 bool triggers, bool nearestOnly)
        : backend_(backend), origin_(origin), dir_(dir), length_(length), mask_(mask), triggers_(triggers),
          nearestOnly_(nearestOnly) {}

    // Bullet asks this for the objects whose boxes the ray may cross. The hit is computed and
    // stored here, and false is returned so that Bullet does not test the same body again. The
    // method is const in Bullet's interface, hence the const_cast for storing.
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        auto* r = PhysicsWorld::Backend::RecordOf(static_cast<btCollisionObject*>(proxy->m_clientObject));
        if (!PhysicsWorld::Backend::Accepts(r, mask_, triggers_, nullptr)) return false;
        auto* self = const_cast<RayCollector*>(this);
        // In nearest-only mode each accepted hit shortens the ray for the bodies after it: with
        // length 100, a hit at 25 sets the fraction to 0.25 and the next body is searched up to
        // 25. Otherwise the fraction stays at 1 and the full length is searched.
        double limit = static_cast<double>(m_closestHitFraction) * length_;
        if (r->kind == ShapeKind::Mesh) {
            double t;
            Vector3 n;
            int triangle;
            if (backend_.RaycastMesh(*r, origin_, dir_, limit, t, n, triangle)) {
                self->Add(r, t, n, triangle);
                if (nearestOnly_) self->m_closestHitFraction = static_cast<btScalar>(t / length_);
            }
            return false;
        }
        // Records that are neither mesh nor convex take Bullet's own ray test and arrive in
        // addSingleResult.
        if (!r->convex()) return true;
        // primitives are met in closed form, which is exact where the library's convex cast is not;
        // a ray from inside a body meets it where it starts
        physics_detail::WorldPrimitive shape = r->Primitive();
        // These values describe a ray that starts inside the body: distance 0 and a normal facing
        // back along the ray. They stand when ContainsPoint succeeds, because RayPrimitive is then
        // not called.
        double t = 0;
        Vector3 n = -dir_;
        if (physics_detail::ContainsPoint(shape, origin_) || physics_detail::RayPrimitive(shape, origin_, dir_, limit, t, n)) {
            self->Add(r, t, n, -1);
            if (nearestOnly_) self->m_closestHitFraction = static_cast<btScalar>(t / length_);
        }
        return false;
    }

    // The returned fraction is where Bullet cuts the rest of the ray. Nearest-only mode returns
    // the hit itself; collecting all hits returns the untouched fraction, or bodies behind this
    // one would be lost.
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& rr, bool normalInWorldSpace) override {
        auto* r = PhysicsWorld::Backend::RecordOf(rr.m_collisionObject);
        double t = static_cast<double>(rr.m_hitFraction) * length_;
        Vector3 n = normalInWorldSpace ? FromBt(rr.m_hitNormalLocal)
                                       : FromBt(rr.m_collisionObject->getWorldTransform().getBasis() *
                                                rr.m_hitNormalLocal);
        int triangle = rr.m_localShapeInfo ? rr.m_localShapeInfo->m_triangleIndex : -1;
        // A zero-length normal cannot be normalised and is replaced by the reversed ray direction.
        // The flip below makes back-face hits face the ray's origin too.
        float len = glm::length(n);
        n = len > 0 ? n / len : -dir_;
        if (glm::dot(n, dir_) > 0) n = -n;
        Add(r, t, n, triangle);
        m_collisionObject = rr.m_collisionObject;
        if (nearestOnly_) {
            m_closestHitFraction = rr.m_hitFraction;
            return rr.m_hitFraction;
        }
        return m_closestHitFraction;
    }

    // Keeps one candidate per record, the nearest: hits on one collider at 7 and then 4 leave 4,
    // and an equal distance keeps the earlier one.
    void Add(BodyRecord* r, double t, const Vector3& n, int triangle) {
        for (auto& c : hits) {
            if (c.record == r) {
                if (t < c.t) c = {r, t, n, triangle};
                return;
            }
        }
        hits.push_back({r, t, n, triangle});
    }

    // Unsorted. Even in nearest-only mode it can hold several entries, since a far body may be
    // visited before a nearer one, so the caller still has to pick the smallest t.
    std::vector<Candidate> hits;

private:
    const PhysicsWorld::Backend& backend_;
    Vector3 origin_, dir_;
    float length_;
    LayerMask mask_;
    bool triggers_;
    bool nearestOnly_;
};

class SphereSweepCollector : public btCollisionWorld::ConvexResultCallback {
public:
    SphereSweepCollector(Vector3 origin, float radius, Vector3 dir, float length, LayerMask mask, bool triggers)
        : origin_(origin), radius_(radius), dir_(dir), length_(length), mask_(mask), triggers_(triggers) {}

    // Meshes pass this test even when they touch the sphere at its start, because the overlap
    // check covers convex records; addSingleResult deals with them.
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        auto* r = PhysicsWorld::Backend::RecordOf(static_cast<btCollisionObject*>(proxy->m_clientObject));
        if (!PhysicsWorld::Backend::Accepts(r, mask_, triggers_, nullptr)) return false;
        // bodies the sphere already overlaps at its start are not hits
        return !(r->convex() && physics_detail::OverlapsSphere(r->Primitive(), origin_, radius_));
    }

    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& cr, bool normalInWorldSpace) override {
        auto* r = PhysicsWorld::Backend::RecordOf(cr.m_hitCollisionObject);
        // A mesh met within 1e-5 units of the start counts as already touching. The fraction is
        // turned into a distance first: with length 100, a fraction of 5e-8 is 5e-6 units and is
        // dropped. Returning the old fraction lets the sweep go on to later hits.
        if (r->kind == ShapeKind::Mesh && cr.m_hitFraction * length_ <= 1e-5f) return m_closestHitFraction;
        // Bodies may be reported in any order, so a hit that is not nearer than the kept one is
        // ignored; a tie keeps the first.
        if (cr.m_hitFraction >= m_closestHitFraction) return m_closestHitFraction;
        Vector3 n = normalInWorldSpace ? FromBt(cr.m_hitNormalLocal)
                                       : FromBt(cr.m_hitCollisionObject->getWorldTransform().getBasis() *
                                                cr.m_hitNormalLocal);
        float len = glm::length(n);
        n = len > 0 ? n / len : -dir_;
        if (glm::dot(n, dir_) > 0) n = -n;
        record = r;
        fraction = cr.m_hitFraction;
        point = FromBt(cr.m_hitPointLocal);  // Bullet reports the world point here for sweeps
        normal = n;
        triangle = cr.m_localShapeInfo ? cr.m_localShapeInfo->m_triangleIndex : -1;
        m_closestHitFraction = cr.m_hitFraction;
        return cr.m_hitFraction;
    }

    // Stays null when nothing was hit, and the other result fields mean something only when it is
    // set.
    BodyRecord* record = nullptr;
    float fraction = 1;
    Vector3 point{0, 0, 0}, normal{0, 0, 0};
    int triangle = -1;

private:
    Vector3 origin_;
    float radius_;
    Vector3 dir_;
    float length_;
    LayerMask mask_;
    bool triggers_;
};

class OverlapCollector : public btCollisionWorld::ContactResultCallback {
public:
    // center and radius must agree with the probe's transform and shape: convex records are
    // measured with these numbers, the others with the probe itself.
    OverlapCollector(const btCollisionObject* probe, Vector3 center, float radius, LayerMask mask, bool triggers)
        : probe_(probe), center_(center), radius_(radius), mask_(mask), triggers_(triggers) {}

    // Convex records are decided here by comparing the gap from the centre with the radius, so a
    // sphere that just touches counts. The rest go on to Bullet's contact generation.
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        auto* obj = static_cast<btCollisionObject*>(proxy->m_clientObject);
        if (obj == probe_) return false;
        auto* r = PhysicsWorld::Backend::RecordOf(obj);
        if (!PhysicsWorld::Backend::Accepts(r, mask_, triggers_, nullptr)) return false;
        if (r->convex()) {
            // exact for the primitives
            if (physics_detail::SignedGap(r->Primitive(), center_) <= radius_) const_cast<OverlapCollector*>(this)->Add(r);
            return false;
        }
        return true;
    }

    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* a, int, int,
                             const btCollisionObjectWrapper* b, int, int) override {
        // Bullet also reports points where the shapes are close but still apart; those have a
        // positive distance and are no overlap.
        if (cp.getDistance() > 0) return 0;
        // The probe may be on either side of the pair, so the other object has to be picked by
        // comparison.
        const btCollisionObject* other = a->getCollisionObject() == probe_ ? b->getCollisionObject()
                                                                           : a->getCollisionObject();
        Add(PhysicsWorld::Backend::RecordOf(other));
        return 0;
    }

    // A mesh can report a contact for several of its triangles, so repeated records are dropped.
    void Add(BodyRecord* r) {
        if (std::find(found.begin(), found.end(), r) == found.end()) found.push_back(r);
    }

    std::vector<BodyRecord*> found;

private:
    const btCollisionObject* probe_;
    Vector3 center_;
    float radius_;
    LayerMask mask_;
    bool triggers_;
};

}  // namespace

// --- backend helpers shared by the queries and the controller ---

int PhysicsWorld::Backend::MeshTriangleIndex(const BodyRecord& r, int bulletTriangle) const {
    // The map is filled only when the build found the triangle list faulty; when it is empty both
    // numberings agree. If triangle 1 of 0, 1, 2 was dropped, the map is {0, 2} and Bullet's 1
    // becomes 2. An index past the map gives -1.
    if (bulletTriangle < 0) return -1;
    if (r.triangleMap.empty()) return bulletTriangle;
    return bulletTriangle < static_cast<int>(r.triangleMap.size()) ? r.triangleMap[bulletTriangle] : -1;
}

// Casts in the record's local space and in double precision, then rotates the normal back. The
// scale is baked into the vertices, so t is a world distance as it stands. Outputs count only when
// true is returned, since t and triangle may already be written when a degenerate normal rejects
// the hit.
bool PhysicsWorld::Backend::RaycastMesh(const BodyRecord& r, const Vector3& origin, const Vector3& dir, double maxT,
                                        double& t, Vector3& normal, int& triangle) const {
    if (!r.object) return false;
    const btTransform& xf = r.object->getWorldTransform();
    const btMatrix3x3& b = xf.getBasis();
    const btVector3& o = xf.getOrigin();
    glm::dmat3 basis;  // column-major: basis[column][row]
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 3; ++col) basis[col][row] = b[row][col];
    glm::dvec3 translation(o.x(), o.y(), o.z());
    // The transpose serves as the inverse because the basis is a pure rotation; a scale put into
    // the object's transform would break this.
    glm::dvec3 lo = glm::transpose(basis) * (glm::dvec3(origin) - translation);
    glm::dvec3 ld = glm::transpose(basis) * glm::dvec3(dir);
    glm::dvec3 n;
    if (!r.grid.Raycast(lo, ld, maxT, t, triangle, n)) return false;
    glm::dvec3 wn = basis * n;
    double len = glm::length(wn);
    if (!(len > 0)) return false;
    wn /= len;
    if (glm::dot(wn, glm::dvec3(dir)) > 0) wn = -wn;
    normal = Vector3(wn);
    return true;
}

// triangle is an index into the record's filtered list, not the one MeshTriangleIndex returns.
// Other shapes, a negative or too large index and a triangle without area give the fallback. The
// sign follows the fallback instead of the winding: a face wound towards (0, -1, 0) with fallback
// (0, 1, 0) yields (0, 1, 0).
Vector3 PhysicsWorld::Backend::SurfaceNormal(const BodyRecord& r, int triangle, const Vector3& fallback) const {
    if (r.kind != ShapeKind::Mesh || triangle < 0 || static_cast<std::size_t>(triangle) * 3 + 2 >= r.indices.size())
        return fallback;
    auto vert = [&](int i) {
        const float* v = &r.vertices[static_cast<std::size_t>(r.indices[triangle * 3 + i]) * 3];
        return btVector3(v[0], v[1], v[2]);
    };
    btVector3 n = (vert(1) - vert(0)).cross(vert(2) - vert(0));
    if (n.length2() <= 0) return fallback;
    Vector3 wn = glm::normalize(FromBt(r.object->getWorldTransform().getBasis() * n));
    return glm::dot(wn, fallback) < 0 ? -wn : wn;
}

// The raw body pointer can outlast its component until the next Sync clears it, so the handle is
// asked before it is handed out.
void PhysicsWorld::Backend::FillHit(RaycastHit& hit, BodyRecord& r) const {
    hit.collider = r.collider;
    hit.gameObject = r.gameObject;
    hit.rigidbody = r.body && r.bodyHandle.Get() ? r.body : nullptr;
}

// --- PhysicsWorld ---

PhysicsWorld::PhysicsWorld(Engine& engine)
    : engine_(&engine), backend_(std::make_unique<Backend>()), meshEdits_(&engine.services().Get<CollisionMeshEdits>()) {
    // The list and the hook both keep this object's address, so the destructor has to undo both,
    // and the engine must still exist at that time.
    Registry().push_back(this);
    hookId_ = engine.AddFixedStepHook([this](float dt) { Step(dt); });
}

PhysicsWorld::~PhysicsWorld() {
    engine_->RemoveFixedStepHook(hookId_);
    std::erase(Registry(), this);
}

// Searches from the newest world back, so of two worlds on one engine the later one is returned;
// null when there is none.
PhysicsWorld* PhysicsWorld::Of(const Engine* engine) {
    auto& worlds = Registry();
    for (auto it = worlds.rbegin(); it != worlds.rend(); ++it) {
        if ((*it)->engine_ == engine) return *it;
    }
    return nullptr;
}

PhysicsWorld* PhysicsWorld::Current() { return Of(Engine::Current()); }

// Stored here and passed to the bodies by the next sync.
void PhysicsWorld::SetGravity(const Vector3& g) { gravity_ = g; }

// A set bit means the two layers collide. Both cells are written to keep the matrix symmetric:
// ignoring 3 and 5 clears bit 5 of row 3 and bit 3 of row 5. Layers out of range change nothing.
void PhysicsWorld::IgnoreLayerCollision(int a, int b, bool ignore) {
    if (a < 0 || b < 0 || a >= kLayerCount || b >= kLayerCount) return;
    auto set = [&](int row, int col) {
        if (ignore) {
            backend_->matrix[row] &= ~(1u << col);
        } else {
            backend_->matrix[row] |= 1u << col;
        }
    };
    set(a, b);
    set(b, a);
    // Bullet keeps the mask given when an object was added, so bodies already in the world have to
    // be added again to notice the new rows.
    backend_->RefreshFilters();
}

bool PhysicsWorld::GetIgnoreLayerCollision(int a, int b) const {
    if (a < 0 || b < 0 || a >= kLayerCount || b >= kLayerCount) return false;
    return ((backend_->matrix[a] >> b) & 1u) == 0;
}

LayerMask PhysicsWorld::CollisionMaskOf(int layer) const {
    if (layer < 0 || layer >= kLayerCount) return LayerMask::None();
    return LayerMask{backend_->matrix[layer]};
}

void PhysicsWorld::SyncTransforms() {
    backend_->Sync(engine_->scene(), gravity_);
    lastSyncFrame_ = engine_->frameCount();
    lastSyncMeshEdits_ = meshEdits_->count;
}

// Staleness is judged by the frame number and the mesh edit count alone. An object moved after the
// sync in the same frame is still queried at its old place unless SyncTransforms is called.
void PhysicsWorld::SyncIfStale() {
    if (engine_->frameCount() != lastSyncFrame_ || meshEdits_->count != lastSyncMeshEdits_)
        SyncTransforms();
}

void PhysicsWorld::Step(float dt) {
    SyncTransforms();
    backend_->Simulate(dt);
}

std::size_t PhysicsWorld::colliderCount() const { return backend_->colliderCount; }
std::size_t PhysicsWorld::meshBuildCount() const { return backend_->meshBuilds; }

// Returns at most one hit per collider, its nearest, ordered by distance; colliders at equal
// distance come in no fixed order.
std::vector<RaycastHit> PhysicsWorld::RaycastAll(const Vector3& origin, const Vector3& direction, float maxDistance,
                                                 LayerMask mask, QueryTriggerInteraction triggers) {
    std::vector<RaycastHit> out;
    float dlen = glm::length(direction);
    float length = CastLength(maxDistance);
    if (!(dlen > 0) || length <= 0) return out;
    SyncIfStale();
    Vector3 dir = direction / dlen;
    RayCollector cb(*backend_, origin, dir, length, mask, HitsTriggers(*this, triggers), false);
    backend_->world().rayTest(ToBt(origin), ToBt(origin + dir * length), cb);
    out.reserve(cb.hits.size());
    for (const auto& c : cb.hits) {
        RaycastHit hit;
        glm::dvec3 p = glm::dvec3(origin) + glm::dvec3(dir) * c.t;
        hit.point = Vector3(p);
        hit.normal = c.normal;
        hit.distance = static_cast<float>(c.t);
        hit.triangleIndex = backend_->MeshTriangleIndex(*c.record, c.triangle);
        backend_->FillHit(hit, *c.record);
        out.push_back(hit);
    }
    std::sort(out.begin(), out.end(), [](const RaycastHit& a, const RaycastHit& b) { return a.distance < b.distance; });
    return out;
}

// The hit is reset before any check, so a failed cast leaves a default one and not the caller's
// old data.
bool PhysicsWorld::Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit, float maxDistance,
                           LayerMask mask, QueryTriggerInteraction triggers) {
    hit = RaycastHit{};
    float dlen = glm::length(direction);
    float length = CastLength(maxDistance);
    if (!(dlen > 0) || length <= 0) return false;
    SyncIfStale();
    Vector3 dir = direction / dlen;
    RayCollector cb(*backend_, origin, dir, length, mask, HitsTriggers(*this, triggers), true);
    backend_->world().rayTest(ToBt(origin), ToBt(origin + dir * length), cb);
    const RayCollector::Candidate* best = nullptr;
    for (const auto& c : cb.hits) {
        if (!best || c.t < best->t) best = &c;
    }
    if (!best) return false;
    glm::dvec3 p = glm::dvec3(origin) + glm::dvec3(dir) * best->t;
    hit.point = Vector3(p);
    hit.normal = best->normal;
    hit.distance = static_cast<float>(best->t);
    hit.triangleIndex = backend_->MeshTriangleIndex(*best->record, best->triangle);
    backend_->FillHit(hit, *best->record);
    return true;
}

bool PhysicsWorld::Raycast(const Vector3& origin, const Vector3& direction, float maxDistance, LayerMask mask,
                           QueryTriggerInteraction triggers) {
    RaycastHit hit;
    return Raycast(origin, direction, hit, maxDistance, mask, triggers);
}

// The distance is how far the sphere's centre travels, not how far the contact point lies from the
// origin: a fraction of 0.25 over length 40 gives 10.
bool PhysicsWorld::SphereCast(const Vector3& origin, float radius, const Vector3& direction, RaycastHit& hit,
                              float maxDistance, LayerMask mask, QueryTriggerInteraction triggers) {
    hit = RaycastHit{};
    float dlen = glm::length(direction);
    float length = CastLength(maxDistance);
    if (!(dlen > 0) || length <= 0 || !(radius > 0)) return false;
    SyncIfStale();
    Vector3 dir = direction / dlen;
    btSphereShape sphere(radius);
    SphereSweepCollector cb(origin, radius, dir, length, mask, HitsTriggers(*this, triggers));
    btTransform from(btQuaternion::getIdentity(), ToBt(origin));
    btTransform to(btQuaternion::getIdentity(), ToBt(origin + dir * length));
    backend_->world().convexSweepTest(&sphere, from, to, cb);
    if (!cb.record) return false;
    hit.point = cb.point;
    hit.normal = cb.normal;
    hit.distance = cb.fraction * length;
    hit.triangleIndex = cb.record->kind == ShapeKind::Mesh ? backend_->MeshTriangleIndex(*cb.record, cb.triangle) : -1;
    backend_->FillHit(hit, *cb.record);
    return true;
}

std::vector<Collider*> PhysicsWorld::OverlapSphere(const Vector3& center, float radius, LayerMask mask,
                                                   QueryTriggerInteraction triggers) {
    std::vector<Collider*> out;
    if (!(radius > 0)) return out;
    SyncIfStale();
    btSphereShape sphere(radius);
    // The probe is not added to the world; it lives on the stack for this one contact test, as
    // does its shape.
    btCollisionObject probe;
    probe.setCollisionShape(&sphere);
    probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), ToBt(center)));
    OverlapCollector cb(&probe, center, radius, mask, HitsTriggers(*this, triggers));
    backend_->world().contactTest(&probe, cb);
    for (BodyRecord* r : cb.found) out.push_back(r->collider);
    return out;
}

}  // namespace ew
