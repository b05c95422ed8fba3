// Integer positions on the block grid: the key of the chunk dictionary, chunk origins, block
// positions and the keys of stored blocks and creatures. The hash is part of the game's data
// contract (dictionary order follows from it), so it is spelled out rather than left to std::hash.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>

namespace ew {

struct WorldPos {
    static constexpr std::int32_t X_PRIME = 1619;
    static constexpr std::int32_t Y_PRIME = 31337;
    static constexpr std::int32_t Z_PRIME = 6971;

    std::int32_t x = 0;
    std::int32_t y = 0;
    std::int32_t z = 0;

    constexpr WorldPos() = default;
    constexpr WorldPos(std::int32_t px, std::int32_t py, std::int32_t pz) : x(px), y(py), z(pz) {}

    // (x * 1619) ^ (y * 31337) ^ (z * 6971) in wrapping 32-bit arithmetic.
    constexpr std::int32_t GetHashCode() const {
        auto wrap = [](std::int32_t v, std::int32_t prime) {
            return static_cast<std::uint32_t>(v) * static_cast<std::uint32_t>(prime);
        };
        return static_cast<std::int32_t>(wrap(x, X_PRIME) ^ wrap(y, Y_PRIME) ^ wrap(z, Z_PRIME));
    }

    // Only another WorldPos compares: there is deliberately no comparison with Vector3Int.
    friend constexpr bool operator==(const WorldPos& a, const WorldPos& b) = default;
};

struct WorldPosHash {
    std::size_t operator()(const WorldPos& p) const noexcept {
        return static_cast<std::size_t>(static_cast<std::uint32_t>(p.GetHashCode()));
    }
};

}  // namespace ew

template <>
struct std::hash<ew::WorldPos> : ew::WorldPosHash {};
