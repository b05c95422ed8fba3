// The game's second integer 3-vector: arithmetic, equality and a text form. Nothing else in the
// world depends on it; it never compares equal to a WorldPos.
#pragma once

#include <cstdint>
#include <string>

namespace ew {

struct Vector3Int {
    static constexpr std::int32_t X_PRIME = 1619;
    static constexpr std::int32_t Y_PRIME = 31337;
    static constexpr std::int32_t Z_PRIME = 6971;

    std::int32_t x = 0;
    std::int32_t y = 0;
    std::int32_t z = 0;

    constexpr Vector3Int() = default;
    constexpr Vector3Int(std::int32_t px, std::int32_t py, std::int32_t pz) : x(px), y(py), z(pz) {}

    constexpr std::int32_t GetHashCode() const {
        auto wrap = [](std::int32_t v, std::int32_t prime) {
            return static_cast<std::uint32_t>(v) * static_cast<std::uint32_t>(prime);
        };
        return static_cast<std::int32_t>(wrap(x, X_PRIME) ^ wrap(y, Y_PRIME) ^ wrap(z, Z_PRIME));
    }

    // "(1, -2, 3)"
    std::string ToString() const;

    friend constexpr bool operator==(const Vector3Int& a, const Vector3Int& b) = default;
    friend constexpr Vector3Int operator+(const Vector3Int& a, const Vector3Int& b) {
        auto add = [](std::int32_t p, std::int32_t q) {
            return static_cast<std::int32_t>(static_cast<std::uint32_t>(p) + static_cast<std::uint32_t>(q));
        };
        return {add(a.x, b.x), add(a.y, b.y), add(a.z, b.z)};
    }
};

}  // namespace ew
