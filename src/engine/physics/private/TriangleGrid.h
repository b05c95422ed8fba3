// A uniform grid over a mesh collider's triangles. Chunk meshes are rebuilt often (every upload),
// so the structure must be cheap to build: one counting pass and one filling pass, linear in the
// number of triangles, where a tree costs ten times more. It answers box queries for the physics
// library's sweeps and contacts, and walks rays cell by cell in double precision so that points
// on block faces come out on the face.
#pragma once

#include <cstdint>
#include <algorithm>
#include <vector>

#include "engine/math/MathUtil.h"

namespace ew::physics_detail {

class TriangleGrid {
public:
    // `vertices` holds x, y, z per vertex; `indices` three per triangle, all valid.
    void Build(const std::vector<float>& vertices, const std::vector<int>& indices);

    Vector3 boundsMin() const { return min_; }
    Vector3 boundsMax() const { return max_; }
    int triangleCount() const { return static_cast<int>(indices_ ? indices_->size() / 3 : 0); }

    // Calls fn(triangle) once for every triangle whose box meets [lo, hi].
    template <class F>
    void ForEachInBox(const Vector3& lo, const Vector3& hi, F&& fn) const;

    // Nearest triangle along the ray (unit direction) within maxT, both sides of every triangle.
    bool Raycast(const glm::dvec3& origin, const glm::dvec3& dir, double maxT, double& t, int& triangle,
                 glm::dvec3& normal) const;

private:
    bool CellRange(const Vector3& lo, const Vector3& hi, int out[6]) const;
    bool TriangleBoxOverlap(int tri, const Vector3& lo, const Vector3& hi) const;

    const std::vector<float>* vertices_ = nullptr;
    const std::vector<int>* indices_ = nullptr;
    Vector3 min_{0, 0, 0}, max_{0, 0, 0};
    Vector3 cellSize_{1, 1, 1};
    Vector3 inverseCell_{1, 1, 1};
    int dims_[3] = {0, 0, 0};
    std::vector<std::uint32_t> cellStart_;  // CSR: triangles of cell c are items_[cellStart_[c] .. cellStart_[c + 1])
    std::vector<std::uint32_t> items_;
    mutable std::vector<std::uint32_t> stamp_;  // per triangle: the query that last visited it
    mutable std::uint32_t query_ = 0;
};

template <class F>
void TriangleGrid::ForEachInBox(const Vector3& lo, const Vector3& hi, F&& fn) const {
    int r[6];
    if (!CellRange(lo, hi, r)) return;
    if (++query_ == 0) {
        std::fill(stamp_.begin(), stamp_.end(), 0u);
        query_ = 1;
    }
    for (int z = r[2]; z <= r[5]; ++z)
        for (int y = r[1]; y <= r[4]; ++y)
            for (int x = r[0]; x <= r[3]; ++x) {
                int c = (z * dims_[1] + y) * dims_[0] + x;
                for (std::uint32_t i = cellStart_[c]; i < cellStart_[c + 1]; ++i) {
                    std::uint32_t tri = items_[i];
                    if (stamp_[tri] == query_) continue;
                    stamp_[tri] = query_;
                    if (TriangleBoxOverlap(static_cast<int>(tri), lo, hi)) fn(static_cast<int>(tri));
                }
            }
}

}  // namespace ew::physics_detail
