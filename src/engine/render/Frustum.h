// Axis-aligned bounds and the view frustum test that keeps chunks outside the view from being
// drawn. Planes come from a combined projection × view matrix in OpenGL clip space.
#pragma once

#include <array>
#include <vector>

#include "engine/math/MathUtil.h"

namespace ew {

struct Bounds {
    Vector3 min{0, 0, 0};
    Vector3 max{0, 0, 0};
    bool valid = false;

    Vector3 center() const { return (min + max) * 0.5f; }
    void Encapsulate(const Vector3& p);
    // The box around this box after the transform.
    Bounds Transformed(const Matrix4& m) const;
};

Bounds ComputeBounds(const std::vector<Vector3>& points);

class Frustum {
public:
    static Frustum FromMatrix(const Matrix4& projectionTimesView);
    // False only when the box lies wholly outside one plane.
    bool Intersects(const Bounds& b) const;

private:
    std::array<Vector4, 6> planes_{};  // inside when dot(plane.xyz, p) + plane.w >= 0
};

}  // namespace ew
