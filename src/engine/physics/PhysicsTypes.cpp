// Name tables of the physics enumerations and the small helpers of PhysicsTypes.h.
#include "engine/physics/PhysicsTypes.h"

#include <array>
#include <utility>

#include "engine/scene/GameObject.h"

namespace ew {
namespace {

// Printing and parsing both read this table, so changing a spelling here changes which names are
// accepted as well.
constexpr std::array<std::pair<QueryTriggerInteraction, const char*>, 3> kQueryTriggerNames{{
    {QueryTriggerInteraction::UseGlobal, "UseGlobal"},
    {QueryTriggerInteraction::Ignore, "Ignore"},
    {QueryTriggerInteraction::Collide, "Collide"},
}};

// Holds single flags only: a combination such as Sides | Below (1 | 4 = 5) equals no row, so its
// name comes out as "".
constexpr std::array<std::pair<CollisionFlags, const char*>, 4> kCollisionFlagNames{{
    {CollisionFlags::None, "None"},
    {CollisionFlags::Sides, "Sides"},
    {CollisionFlags::Above, "Above"},
    {CollisionFlags::Below, "Below"},
}};

// Rows are found by comparing values, not by index: Acceleration is 5 but sits in the second row.
constexpr std::array<std::pair<ForceMode, const char*>, 4> kForceModeNames{{
    {ForceMode::Force, "Force"},
    {ForceMode::Acceleration, "Acceleration"},
    {ForceMode::Impulse, "Impulse"},
    {ForceMode::VelocityChange, "VelocityChange"},
}};

template <class E, std::size_t N>
const char* NameOf(const std::array<std::pair<E, const char*>, N>& table, E value) {
    for (const auto& [v, name] : table) {
        if (v == value) return name;
    }
    // A value without a row gives an empty string rather than null, so the result can be used as a
    // C string.
    return "";
}

template <class E, std::size_t N>
std::optional<E> Parse(const std::array<std::pair<E, const char*>, N>& table, std::string_view name) {
    for (const auto& [v, n] : table) {
        // Compares the whole text, case included: "force" does not parse as Force and yields
        // nullopt.
        if (name == n) return v;
    }
    return std::nullopt;
}

}  // namespace

LayerMask LayerMask::Of(std::initializer_list<int> layers) {
    // Starts empty because a default LayerMask holds all layers.
    LayerMask mask{0};
    for (int layer : layers) {
        // The range test must precede the shift, which is undefined for negative counts or 32 and
        // up. Of({0, 3, 40}) drops 40 and gives 1 | 8 = 9; repeated layers change nothing.
        if (layer >= 0 && layer < kLayerCount) mask.value |= 1u << layer;
    }
    return mask;
}

const char* QueryTriggerInteractionName(QueryTriggerInteraction value) { return NameOf(kQueryTriggerNames, value); }
std::optional<QueryTriggerInteraction> ParseQueryTriggerInteraction(std::string_view name) {
    return Parse(kQueryTriggerNames, name);
}
const char* CollisionFlagName(CollisionFlags singleFlag) { return NameOf(kCollisionFlagNames, singleFlag); }
const char* ForceModeName(ForceMode mode) { return NameOf(kForceModeNames, mode); }
std::optional<ForceMode> ParseForceMode(std::string_view name) { return Parse(kForceModeNames, name); }

// Null for a hit that has no object, as in a default-constructed RaycastHit.
Transform* RaycastHit::transform() const { return gameObject ? &gameObject->transform() : nullptr; }

}  // namespace ew
