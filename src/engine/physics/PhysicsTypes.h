// Value types shared by the physics world, its queries and the character controller: layer
// masks, the trigger rule of queries, collision flags of a controller move, force modes of rigid
// bodies and the ray-hit record. Nothing here depends on the physics library underneath.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <limits>
#include <optional>
#include <string_view>

#include "engine/math/MathUtil.h"

namespace ew {

class Collider;
class GameObject;
class RigidBody;
class Transform;

inline constexpr int kLayerCount = 32;
inline constexpr float kInfinity = std::numeric_limits<float>::infinity();

// A set of layers (bit i is layer i), as the scene data's layer masks are written.
struct LayerMask {
    std::uint32_t value = 0xFFFFFFFFu;

    static constexpr LayerMask All() { return LayerMask{0xFFFFFFFFu}; }
    static constexpr LayerMask None() { return LayerMask{0u}; }
    static LayerMask Of(std::initializer_list<int> layers);
    bool Contains(int layer) const { return layer >= 0 && layer < kLayerCount && (value >> layer) & 1u; }
    friend bool operator==(LayerMask a, LayerMask b) { return a.value == b.value; }
};

// Whether a query reports trigger colliders. UseGlobal takes PhysicsWorld::queriesHitTriggers,
// which is false by default: queries ignore triggers unless asked.
enum class QueryTriggerInteraction { UseGlobal = 0, Ignore = 1, Collide = 2 };
const char* QueryTriggerInteractionName(QueryTriggerInteraction value);
std::optional<QueryTriggerInteraction> ParseQueryTriggerInteraction(std::string_view name);

// Where a character controller's move touched something. Bits; combine with | and test with &.
enum class CollisionFlags : std::uint32_t { None = 0, Sides = 1, Above = 2, Below = 4 };
const char* CollisionFlagName(CollisionFlags singleFlag);
inline constexpr CollisionFlags operator|(CollisionFlags a, CollisionFlags b) {
    return static_cast<CollisionFlags>(static_cast<std::uint32_t>(a) | static_cast<std::uint32_t>(b));
}
inline constexpr CollisionFlags operator&(CollisionFlags a, CollisionFlags b) {
    return static_cast<CollisionFlags>(static_cast<std::uint32_t>(a) & static_cast<std::uint32_t>(b));
}
inline CollisionFlags& operator|=(CollisionFlags& a, CollisionFlags b) { return a = a | b; }
inline constexpr bool HasFlag(CollisionFlags set, CollisionFlags flag) { return (set & flag) != CollisionFlags::None; }

// How RigidBody::AddForce interprets its vector: a force or an acceleration spread over the
// fixed step, or an impulse or a velocity change applied at once.
enum class ForceMode { Force = 0, Acceleration = 5, Impulse = 1, VelocityChange = 2 };
const char* ForceModeName(ForceMode mode);
std::optional<ForceMode> ParseForceMode(std::string_view name);

// One hit of a ray or sphere cast. Pointers are valid until the hit object is destroyed; do not
// keep a hit across frames.
struct RaycastHit {
    Vector3 point{0, 0, 0};
    Vector3 normal{0, 0, 0};  // unit, facing back along the cast
    float distance = 0;       // along the cast direction from its origin
    Collider* collider = nullptr;
    GameObject* gameObject = nullptr;  // the collider's scene object
    RigidBody* rigidbody = nullptr;    // the rigid body that carries the collider, if any
    int triangleIndex = -1;            // for mesh colliders, the triangle hit (index / 3 into triangles)

    Transform* transform() const;
};

}  // namespace ew
