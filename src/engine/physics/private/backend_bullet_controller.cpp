// The character controller's move on Bullet's convex sweeps: recover from overlaps, then for
// each piece of the motion climb a step (up, across, down) or collide and slide along what it
// meets. Pieces are at most the capsule's radius long, so even a large single move cannot skip a
// thin wall between two sweeps.
#include <algorithm>
#include <cmath>

#include "engine/physics/private/backend_bullet.h"
#include "engine/scene/Engine.h"

namespace ew {
namespace {

// Moves a capsule through the Bullet world and reports what it touched. MoveController looks up
// the controller's record, places a Mover at the capsule centre, frees it from overlaps once and
// feeds it the motion in pieces, each passing its grounded state to the next. Sweeps run through
// CapsuleSweep, which fills a SweepResult that Slide and StepMove use to decide how far to go.
// These two change only the Mover's position; the object's transform and the final Bullet
// transform are written after the last piece.
struct SweepResult {
    bool hit = false;
    float fraction = 1;
    Vector3 point{0, 0, 0};
    Vector3 normal{0, 0, 0};
    BodyRecord* record = nullptr;
    int triangle = -1;
};

// Keeps the nearest hit that opposes the motion. The direction must be a unit vector because the
// facing test compares its dot product with a fixed threshold: moving along x over a floor with
// normal (0, 1, 0) gives 0, so the floor does not block the move.
class CapsuleSweep : public btCollisionWorld::ConvexResultCallback {
public:
    CapsuleSweep(const BodyRecord* self, LayerMask mask, Vector3 dir) : self_(self), mask_(mask), dir_(dir) {}

    // Replaces Bullet's own group test with the record filter, which leaves out triggers and the
    // capsule itself.
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        auto* r = PhysicsWorld::Backend::RecordOf(static_cast<btCollisionObject*>(proxy->m_clientObject));
        return PhysicsWorld::Backend::Accepts(r, mask_, false, self_);
    }

    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& cr, bool normalInWorldSpace) override {
        Vector3 n = normalInWorldSpace ? FromBt(cr.m_hitNormalLocal)
                                       : FromBt(cr.m_hitCollisionObject->getWorldTransform().getBasis() *
                                                cr.m_hitNormalLocal);
        float len = glm::length(n);
        // Written as a negation so that a NaN length is rejected along with zero.
        if (!(len > 0)) return m_closestHitFraction;
        n /= len;
        // surfaces the capsule is moving away from do not stop it
        if (glm::dot(n, dir_) > -1e-4f) return m_closestHitFraction;
        if (cr.m_hitFraction >= m_closestHitFraction) return m_closestHitFraction;
        result.hit = true;
        result.fraction = cr.m_hitFraction;
        result.point = FromBt(cr.m_hitPointLocal);  // world point for sweeps
        result.normal = n;
        result.record = PhysicsWorld::Backend::RecordOf(cr.m_hitCollisionObject);
        // Shape info is absent when the hit shape has no parts, and -1 then stands for "no
        // triangle".
        result.triangle = cr.m_localShapeInfo ? cr.m_localShapeInfo->m_triangleIndex : -1;
        m_closestHitFraction = cr.m_hitFraction;
        return cr.m_hitFraction;
    }

    SweepResult result;

private:
    const BodyRecord* self_;
    LayerMask mask_;
    Vector3 dir_;
};

// Finds the single deepest overlap of the capsule and the normal that pushes the capsule out of
// it.
class PenetrationProbe : public btCollisionWorld::ContactResultCallback {
public:
    PenetrationProbe(const BodyRecord* self, LayerMask mask) : self_(self), mask_(mask) {}

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        auto* r = PhysicsWorld::Backend::RecordOf(static_cast<btCollisionObject*>(proxy->m_clientObject));
        return PhysicsWorld::Backend::Accepts(r, mask_, false, self_);
    }

    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* a, int, int,
                             const btCollisionObjectWrapper* /*b*/, int, int) override {
        // Bullet reports overlap as a negative distance, so the sign is turned to get a positive
        // depth.
        float depth = -cp.getDistance();
        if (depth <= deepest) return 0;
        // the normal on B points from B towards A
        Vector3 n = FromBt(cp.m_normalWorldOnB);
        // The capsule can be either object of the pair. When it is B, the normal points from the
        // capsule to the obstacle and has to be turned round, or the push would go deeper.
        if (a->getCollisionObject() != self_->object.get()) n = -n;
        deepest = depth;
        normal = n;
        return 0;
    }

    float deepest = 1e-4f;  // overlaps shallower than this are contacts, not penetrations
    Vector3 normal{0, 0, 0};

private:
    const BodyRecord* self_;
    LayerMask mask_;
};

// Carries the state of one move. Position is the capsule's centre, not the object's origin, and
// must be set before any method is called. The record's shape has to be a capsule, since the
// constructor casts it unchecked; MoveController tests the kind first.
class Mover {
public:
    Mover(PhysicsWorld::Backend& backend, BodyRecord& self, CharacterController& cc, LayerMask mask)
        : backend_(backend), self_(self), cc_(cc), mask_(mask),
          shape_(static_cast<btCapsuleShape*>(self.shape.get())) {
        radius_ = shape_->getRadius();
        halfSegment_ = shape_->getHalfHeight();
        // The gap kept from surfaces follows the skin width only within these limits: a skin width
        // of 0.08 gives a gap of 0.01.
        offset_ = std::clamp(cc.skinWidth, 0.001f, 0.01f);
        cosSlope_ = std::cos(std::clamp(cc.slopeLimit, 0.0f, 90.0f) * kDeg2Rad);
    }

    Vector3 position;

    // Pushes out of the deepest overlap and looks again, at most four times, because leaving one
    // obstacle can press the capsule into another.
    void Depenetrate() {
        for (int i = 0; i < 4; ++i) {
            // The contact test reads the object's own transform, so it must follow position before
            // every probe.
            self_.object->setWorldTransform(btTransform(btQuaternion::getIdentity(), ToBt(position)));
            PenetrationProbe probe(&self_, mask_);
            backend_.world().contactTest(self_.object.get(), probe);
            // The probe starts at this same value, so an unchanged depth means nothing deeper was
            // found. The two constants must stay equal.
            if (probe.deepest <= 1e-4f) break;
            position += probe.normal * (probe.deepest + offset_);
        }
    }

    // Stepping is for walking only: in the air or moving up, the lift and drop of a step would
    // disturb a jump or pull the capsule onto a ledge.
    CollisionFlags MovePiece(const Vector3& m, bool grounded) {
        Vector3 horizontal(m.x, 0, m.z);
        if (cc_.stepOffset > 0 && grounded && m.y <= 0 && glm::length(horizontal) > 1e-6f) return StepMove(m, horizontal);
        return Slide(m, true);
    }

private:
    // Reports the first obstacle along delta without moving the capsule. Tiny moves return "no
    // hit" before the division by their length.
    SweepResult Sweep(const Vector3& delta) {
        float len = glm::length(delta);
        if (len < 1e-7f) return {};
        CapsuleSweep cb(&self_, mask_, delta / len);
        btTransform from(btQuaternion::getIdentity(), ToBt(position));
        btTransform to(btQuaternion::getIdentity(), ToBt(position + delta));
        backend_.world().convexSweepTest(shape_, from, to, cb);
        return cb.result;
    }

    // Where on the capsule (at centre c) a contact point lies.
    CollisionFlags Classify(const Vector3& c, const Vector3& point) const {
        // With a radius and half segment of 0.5, contacts more than 0.55 below the centre are
        // Below, more than 0.55 above are Above, the rest Sides. Below therefore includes slopes
        // too steep to stand on.
        if (point.y < c.y - halfSegment_ - radius_ * 0.1f) return CollisionFlags::Below;
        if (point.y > c.y + halfSegment_ + radius_ * 0.1f) return CollisionFlags::Above;
        return CollisionFlags::Sides;
    }

    // The normal's y is the cosine of the slope angle; the slack admits a slope exactly at the
    // limit.
    bool Walkable(const Vector3& surfaceNormal) const { return surfaceNormal.y >= cosSlope_ - 1e-4f; }

    void Notify(const SweepResult& s, const Vector3& dir, float length) {
        if (!cc_.onColliderHit || !s.record || !s.record->alive()) return;
        ControllerColliderHit hit;
        hit.controller = &cc_;
        hit.collider = s.record->collider;
        hit.gameObject = s.record->gameObject;
        // The body pointer is passed on only while its handle still resolves, as the rigid body
        // may be gone before the collider.
        hit.rigidbody = s.record->body && s.record->bodyHandle.Get() ? s.record->body : nullptr;
        hit.point = s.point;
        hit.normal = s.normal;
        hit.moveDirection = dir;
        hit.moveLength = length;
        cc_.onColliderHit(hit);
    }

    // Moves along `motion` and the planes it meets, keeping a gap of offset_ from them.
    CollisionFlags Slide(const Vector3& motion, bool notify) {
        CollisionFlags flags = CollisionFlags::None;
        Vector3 remaining = motion;
        Vector3 previousNormal(0);
        bool havePrevious = false;
        // Each round handles one contact; the cap ends the loop in corners where the planes keep
        // handing the motion to each other.
        for (int i = 0; i < 6; ++i) {
            float len = glm::length(remaining);
            if (len < 1e-6f) break;
            Vector3 dir = remaining / len;
            SweepResult s = Sweep(remaining);
            if (!s.hit) {
                position += remaining;
                break;
            }
            float distance = s.fraction * len;
            // The gap is measured along the surface normal, so a slanted approach must stop
            // earlier along its path: 0.01 head on, 0.02 where the dot product is 0.5. The floor
            // of 0.2 limits this to five times the gap at grazing angles.
            float approach = std::max(-glm::dot(dir, s.normal), 0.2f);
            float advance = std::max(0.0f, distance - offset_ / approach);
            // The contact point belongs to the capsule at the moment of touching, so it is
            // classified against that centre, not the one held back by the gap.
            Vector3 contactCentre = position + dir * distance;
            position += dir * advance;
            CollisionFlags where = Classify(contactCentre, s.point);
            flags |= where;
            if (notify) Notify(s, dir, len);

            Vector3 rest = dir * (len - advance);
            Vector3 n = s.normal;
            // Removes the part of the remaining motion that points into the surface.
            Vector3 slid = rest - n * glm::dot(rest, n);
            if (n.y > 0 && !Walkable(n) && slid.y > std::max(rest.y, 0.0f)) {
                // too steep to walk up (a slope, or an edge higher than a small bump): a wall
                Vector3 flat(n.x, 0, n.z);
                // On a 60 degree slope with normal (-0.866, 0.5, 0), a rest of (1, 0, 0) would
                // slide to (0.25, 0.433, 0) and climb. With the normal flattened to (-1, 0, 0)
                // nothing is left.
                float fl = glm::length(flat);
                if (fl > 1e-4f) {
                    n = flat / fl;
                    slid = rest - n * glm::dot(rest, n);
                }
            }
            if (havePrevious && glm::dot(slid, previousNormal) < 0) {
                // pinned between two planes: follow their crease
                Vector3 crease = glm::cross(previousNormal, n);
                // Nearly parallel normals have no usable crease, so the motion ends there.
                float cl = glm::length(crease);
                slid = cl > 1e-4f ? crease / cl * glm::dot(rest, crease / cl) : Vector3(0);
            }
            // Stops once the slide no longer makes headway in the requested direction, which
            // prevents jitter back and forth in corners.
            if (glm::dot(slid, motion) <= 0) break;
            previousNormal = n;
            havePrevious = true;
            remaining = slid;
        }
        return flags;
    }

    // Up by the step offset, across, then down onto whatever is there.
    CollisionFlags StepMove(const Vector3& m, const Vector3& horizontal) {
        // Kept for undoing the step and for measuring how high the landing lies above the old
        // foot.
        const Vector3 start = position;
        float lift = cc_.stepOffset;
        SweepResult up = Sweep(Vector3(0, lift, 0));
        // Under a low ceiling the capsule rises only as far as it fits, less the gap.
        if (up.hit) lift = std::max(0.0f, up.fraction * lift - offset_);
        position.y += lift;
        CollisionFlags flags = Slide(horizontal, true);
        // Takes back the lift and adds the requested fall: a lift of 0.3 with m.y of -0.02 gives
        // 0.32. If nothing is below, the net change in height is exactly m.y.
        float down = lift - m.y;
        SweepResult land = Sweep(Vector3(0, -down, 0));
        if (!land.hit) {
            position.y -= down;
            return flags;
        }
        position.y -= std::max(0.0f, land.fraction * down - offset_);
        // A sweep that meets an edge reports a tilted contact normal, so the slope test uses the
        // face's own normal.
        Vector3 surface = backend_.SurfaceNormal(*land.record, land.triangle, land.normal);
        float footY = start.y - halfSegment_ - radius_;
        bool tooHigh = land.point.y - footY > cc_.stepOffset + offset_;
        // a steep face refuses the step; an edge (contact normal unlike the face's) is a step's rim
        bool onSteepFace = !Walkable(surface) && glm::dot(surface, land.normal) > 0.999f;
        // Only a step that ended higher than it began can be refused; level and downward moves
        // keep their landing.
        if (position.y > start.y + 1e-4f && (tooHigh || onSteepFace)) {
            // the step would rest on an edge higher than the step offset, or on a slope too steep
            // to stand on: move without stepping
            position = start;
            return Slide(m, true);
        }
        Notify(land, Vector3(0, -1, 0), down);
        // A landing counts as Below whatever Classify would say, so the next piece may step again.
        return flags | CollisionFlags::Below;
    }

    PhysicsWorld::Backend& backend_;
    BodyRecord& self_;
    CharacterController& cc_;
    LayerMask mask_;
    btCapsuleShape* shape_;
    float radius_ = 0.5f;
    float halfSegment_ = 0.5f;
    float offset_ = 0.01f;
    float cosSlope_ = 0.7071f;
};

}  // namespace

// Every path stores its outcome with SetMoveResult, so an early return leaves zero velocity and no
// flags instead of the previous move's values.
CollisionFlags PhysicsWorld::MoveController(CharacterController& cc, const Vector3& motion) {
    SyncIfStale();
    BodyRecord* self = backend_->Find(&cc);
    if (!self || !self->inWorld) {
        // made or enabled since this frame's sync
        SyncTransforms();
        self = backend_->Find(&cc);
    }
    // Checked again because the second lookup can still find nothing, for example for a disabled
    // controller.
    if (!self || !self->object || !self->inWorld || self->kind != ShapeKind::Controller) {
        cc.SetMoveResult(CollisionFlags::None, Vector3(0));
        return CollisionFlags::None;
    }
    float length = glm::length(motion);
    // NaN fails every comparison, so it needs the separate finite test. Moves that are too short
    // return before overlap recovery.
    if (!std::isfinite(length) || length < cc.minMoveDistance) {
        cc.SetMoveResult(CollisionFlags::None, Vector3(0));
        return CollisionFlags::None;
    }
    Transform& t = cc.transform();
    const Vector3 startObject = t.position();
    Mover mover(*backend_, *self, cc, CollisionMaskOf(self->layer));
    mover.position = startObject + self->offset;
    // Taken before Depenetrate, so the push out of overlaps counts towards the final displacement
    // and velocity.
    const Vector3 startCentre = mover.position;
    mover.Depenetrate();

    // A radius of 0.5 and a motion of 1.2 give ceil(2.4) = 3 pieces of 0.4. The lower bound keeps
    // a zero radius from causing a division by zero.
    float pieceLength = std::max(self->params.radius, 0.05f);
    int pieces = std::clamp(static_cast<int>(std::ceil(length / pieceLength)), 1, 256);
    Vector3 piece = motion / static_cast<float>(pieces);
    CollisionFlags flags = CollisionFlags::None;
    bool grounded = cc.isGrounded();
    for (int i = 0; i < pieces; ++i) {
        CollisionFlags f = mover.MovePiece(piece, grounded);
        flags |= f;
        // Only the latest piece counts: walking off a ledge midway turns stepping off for the next
        // piece.
        grounded = HasFlag(f, CollisionFlags::Below);
    }

    Vector3 moved = mover.position - startCentre;
    t.SetPosition(startObject + moved);
    // Moves the collision object along with the transform and refreshes its broadphase box, so
    // queries before the next sync find the capsule at its new place.
    self->object->setWorldTransform(btTransform(btQuaternion::getIdentity(), ToBt(mover.position)));
    backend_->world().updateSingleAabb(self->object.get());
    float dt = engine_->deltaTime();
    // With no time elapsed there is no meaningful velocity, so zero is stored instead of dividing
    // by it.
    cc.SetMoveResult(flags, dt > 0 ? moved / dt : Vector3(0));
    return flags;
}

}  // namespace ew
