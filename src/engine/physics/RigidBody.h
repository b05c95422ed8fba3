// A body moved by the physics world: mass, velocity, gravity, drag, kinematic flag and forces.
// It uses the first box, sphere or capsule collider on its own scene object as its shape (a body
// without one still falls but touches nothing); mesh colliders are static only. The centre of
// mass is the collider's centre.
//
// Like the rest of the physics state, changes take effect at the next fixed step: forces and
// impulses are gathered here and handed to the world when it steps, and `velocity()` reports the
// velocity after the last step (or the one set since).
#pragma once

#include <vector>

#include "engine/math/MathUtil.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/scene/Component.h"

namespace ew {

class RigidBody : public Component {
public:
    float mass = 1.0f;
    float drag = 0.0f;          // linear damping, per second
    float angularDrag = 0.05f;  // angular damping, per second
    bool useGravity = true;
    // Moved by its transform only; pushes dynamic bodies but is not pushed.
    bool isKinematic = false;
    bool freezeRotation = false;

    Vector3 velocity() const { return velocity_; }
    void SetVelocity(const Vector3& v);
    Vector3 angularVelocity() const { return angularVelocity_; }  // radians per second, world axes
    void SetAngularVelocity(const Vector3& w);

    void AddForce(const Vector3& force, ForceMode mode = ForceMode::Force);
    // A force at a world point: also turns the body about its centre of mass.
    void AddForceAtPosition(const Vector3& force, const Vector3& position, ForceMode mode = ForceMode::Force);
    void AddTorque(const Vector3& torque, ForceMode mode = ForceMode::Force);

    // What the world consumes at each step (the world's side of the component).
    struct Pending {
        Vector3 force{0, 0, 0};            // applied over the step, scaled by mass where asked
        Vector3 torque{0, 0, 0};
        Vector3 impulse{0, 0, 0};          // applied at once
        Vector3 angularImpulse{0, 0, 0};
        bool velocitySet = false;
        bool angularVelocitySet = false;
    };
    Pending& pending() { return pending_; }
    // Forces at points need the centre of mass, which only the world knows.
    struct PointForce {
        Vector3 force;
        Vector3 position;
        ForceMode mode;
    };
    std::vector<PointForce>& pointForces() { return pointForces_; }
    void SetStateFromWorld(const Vector3& v, const Vector3& w) {
        velocity_ = v;
        angularVelocity_ = w;
    }

private:
    Vector3 velocity_{0, 0, 0};
    Vector3 angularVelocity_{0, 0, 0};
    Pending pending_;
    std::vector<PointForce> pointForces_;
};

}  // namespace ew
