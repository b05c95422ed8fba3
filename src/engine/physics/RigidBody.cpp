// Gathering of forces and velocity changes between fixed steps.
#include "engine/physics/RigidBody.h"

namespace ew {

void RigidBody::SetVelocity(const Vector3& v) {
    velocity_ = v;
    pending_.velocitySet = true;
}

void RigidBody::SetAngularVelocity(const Vector3& w) {
    angularVelocity_ = w;
    pending_.angularVelocitySet = true;
}

void RigidBody::AddForce(const Vector3& force, ForceMode mode) {
    // Forces are stored as mass-weighted quantities so the world need not know the mode.
    switch (mode) {
        case ForceMode::Force: pending_.force += force; break;
        case ForceMode::Acceleration: pending_.force += force * mass; break;
        case ForceMode::Impulse: pending_.impulse += force; break;
        case ForceMode::VelocityChange: pending_.impulse += force * mass; break;
    }
}

void RigidBody::AddForceAtPosition(const Vector3& force, const Vector3& position, ForceMode mode) {
    pointForces_.push_back({force, position, mode});
}

void RigidBody::AddTorque(const Vector3& torque, ForceMode mode) {
    // Acceleration and velocity-change torques are applied as given (inertia is the world's).
    if (mode == ForceMode::Force || mode == ForceMode::Acceleration) {
        pending_.torque += torque;
    } else {
        pending_.angularImpulse += torque;
    }
}

}  // namespace ew
