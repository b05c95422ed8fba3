/*
 * Builds axis-aligned boxes from points, moves them through a matrix and tests them against six
 * planes taken from a projection × view matrix. The valid flag runs through all of it: a box
 * without points stays invalid when transformed and never intersects.
 */
#include "engine/render/Frustum.h"

#include <algorithm>

namespace ew {

void Bounds::Encapsulate(const Vector3& p) {
    if (!valid) {
        min = max = p;
        valid = true;
        return;
    }
    min = glm::min(min, p);
    max = glm::max(max, p);
}

Bounds Bounds::Transformed(const Matrix4& m) const {
    if (!valid) return *this;
    // centre and extent form: the new extent is |M| × extent
    Vector3 c = center();
    // Half sizes through absolute matrix entries avoid transforming eight corners. A box of half
    // size 1 turned 45 degrees about z gets 0.707 + 0.707 = 1.414 in x and y.
    Vector3 e = (max - min) * 0.5f;
    Vector3 nc = Vector3(m * Vector4(c, 1));
    Vector3 ne(0);
    for (int row = 0; row < 3; ++row) {
        ne[row] = std::abs(m[0][row]) * e.x + std::abs(m[1][row]) * e.y + std::abs(m[2][row]) * e.z;
    }
    Bounds out;
    out.min = nc - ne;
    out.max = nc + ne;
    out.valid = true;
    return out;
}

Bounds ComputeBounds(const std::vector<Vector3>& points) {
    Bounds b;
    for (const Vector3& p : points) b.Encapsulate(p);
    return b;
}

Frustum Frustum::FromMatrix(const Matrix4& m) {
    Frustum f;
    // rows of the matrix (glm is column major: m[col][row])
    auto row = [&](int r) { return Vector4(m[0][r], m[1][r], m[2][r], m[3][r]); };
    Vector4 r0 = row(0), r1 = row(1), r2 = row(2), r3 = row(3);
    // A point is inside clip space when -w <= x <= w, so r3 + r0 is the left plane and r3 - r0 the
    // right; y and z follow likewise.
    f.planes_ = {r3 + r0, r3 - r0, r3 + r1, r3 - r1, r3 + r2, r3 - r2};
    for (auto& p : f.planes_) {
        float len = glm::length(Vector3(p));
        if (len > 0) p /= len;
    }
    return f;
}

bool Frustum::Intersects(const Bounds& b) const {
    if (!b.valid) return false;
    for (const Vector4& p : planes_) {
        // the box corner furthest along the plane normal
        Vector3 v(p.x >= 0 ? b.max.x : b.min.x, p.y >= 0 ? b.max.y : b.min.y, p.z >= 0 ? b.max.z : b.min.z);
        // If even this corner is behind the plane, the whole box is. A box outside near a frustum
        // edge can still pass every plane, so true means "maybe visible".
        if (glm::dot(Vector3(p), v) + p.w < 0) return false;
    }
    return true;
}

}  // namespace ew
