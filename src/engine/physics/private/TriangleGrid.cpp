// Building and walking the triangle grid of a mesh collider.
#include "engine/physics/private/TriangleGrid.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace ew::physics_detail {
namespace {

// Sorts a mesh's triangles into box-shaped cells and answers box and ray queries from them. Build
// finds the bounds, picks a cell size per axis and packs the triangle numbers into one array, with
// cellStart_ marking each cell's slice. CellRange and TriangleBoxOverlap filter a box query, first
// by cell and then by triangle, while Raycast steps through the same cells along the ray. Queries
// read the mesh through the pointers Build stored, so both vectors must stay alive and unchanged
// until the next Build.
constexpr float kEdge = 1e-4f;  // queries reach this far into neighbouring cells
constexpr int kMaxCellsPerAxis = 64;

}  // namespace

void TriangleGrid::Build(const std::vector<float>& vertices, const std::vector<int>& indices) {
    vertices_ = &vertices;
    indices_ = &indices;
    const std::size_t triangles = indices.size() / 3;
    // Stamp 0 means "not visited yet": a box query raises query_ before comparing, so the first
    // one runs as 1.
    stamp_.assign(triangles, 0u);
    query_ = 0;
    if (vertices.empty() || triangles == 0) {
        // Zero dimensions are the mark of an empty grid; CellRange and Raycast test dims_[0] and
        // return false before touching a cell.
        dims_[0] = dims_[1] = dims_[2] = 0;
        cellStart_.assign(1, 0);
        items_.clear();
        return;
    }
    min_ = Vector3(std::numeric_limits<float>::max());
    max_ = Vector3(std::numeric_limits<float>::lowest());
    for (std::size_t i = 0; i + 2 < vertices.size(); i += 3) {
        Vector3 v(vertices[i], vertices[i + 1], vertices[i + 2]);
        min_ = glm::min(min_, v);
        max_ = glm::max(max_, v);
    }
    // two units a cell fits block meshes; big meshes get bigger cells. Block faces lie on
    // half-integers, so starting the cells half a unit early keeps faces off cell borders.
    min_ -= Vector3(0.5f);
    // For x from -0.5 to 15.5, min_ is -1 after the shift, the extent 16.5, the cell size 2 and
    // the count floor(8.25) + 1 = 9. The + 1 keeps a cell for a vertex lying exactly on the upper
    // border.
    for (int a = 0; a < 3; ++a) {
        float extent = max_[a] - min_[a];
        cellSize_[a] = std::max(2.0f, extent / kMaxCellsPerAxis);
        dims_[a] = std::max(1, static_cast<int>(std::floor(extent / cellSize_[a])) + 1);
        inverseCell_[a] = 1.0f / cellSize_[a];
    }
    const std::size_t cells = static_cast<std::size_t>(dims_[0]) * dims_[1] * dims_[2];
    // Counts go one slot late so that the running sum below turns them into start offsets in
    // place: counts 2, 0, 3 are stored as 0, 2, 0, 3 and become 0, 2, 2, 5. The last entry is then
    // the total.
    cellStart_.assign(cells + 1, 0);
    // Six ints per triangle, the lowest cell on x, y, z and then the highest, kept so both passes
    // visit exactly the same cells.
    std::vector<int> ranges(triangles * 6);
    auto triBox = [&](std::size_t t, Vector3& lo, Vector3& hi) {
        const float* a = &vertices[static_cast<std::size_t>(indices[t * 3]) * 3];
        const float* b = &vertices[static_cast<std::size_t>(indices[t * 3 + 1]) * 3];
        const float* c = &vertices[static_cast<std::size_t>(indices[t * 3 + 2]) * 3];
        lo = glm::min(glm::min(Vector3(a[0], a[1], a[2]), Vector3(b[0], b[1], b[2])), Vector3(c[0], c[1], c[2]));
        hi = glm::max(glm::max(Vector3(a[0], a[1], a[2]), Vector3(b[0], b[1], b[2])), Vector3(c[0], c[1], c[2]));
    };
    // count, then fill
    for (std::size_t t = 0; t < triangles; ++t) {
        Vector3 lo, hi;
        triBox(t, lo, hi);
        int* r = &ranges[t * 6];
        for (int a = 0; a < 3; ++a) {
            r[a] = std::clamp(static_cast<int>((lo[a] - min_[a]) * inverseCell_[a]), 0, dims_[a] - 1);
            r[a + 3] = std::clamp(static_cast<int>((hi[a] - min_[a]) * inverseCell_[a]), 0, dims_[a] - 1);
        }
        for (int z = r[2]; z <= r[5]; ++z)
            for (int y = r[1]; y <= r[4]; ++y)
                for (int x = r[0]; x <= r[3]; ++x) ++cellStart_[(z * dims_[1] + y) * dims_[0] + x + 1];
    }
    for (std::size_t c = 0; c < cells; ++c) cellStart_[c + 1] += cellStart_[c];
    items_.resize(cellStart_[cells]);
    // A copy of the starts serves as one write cursor per cell, leaving cellStart_ intact.
    // Triangles are placed in ascending order within each cell.
    std::vector<std::uint32_t> fill(cellStart_.begin(), cellStart_.end() - 1);
    for (std::size_t t = 0; t < triangles; ++t) {
        const int* r = &ranges[t * 6];
        for (int z = r[2]; z <= r[5]; ++z)
            for (int y = r[1]; y <= r[4]; ++y)
                for (int x = r[0]; x <= r[3]; ++x) items_[fill[(z * dims_[1] + y) * dims_[0] + x]++] = static_cast<std::uint32_t>(t);
    }
}

// Writes inclusive cell ranges, lowest x, y, z and then highest. When it returns false, out may be
// partly written and must not be used.
bool TriangleGrid::CellRange(const Vector3& lo, const Vector3& hi, int out[6]) const {
    if (dims_[0] == 0) return false;
    for (int a = 0; a < 3; ++a) {
        if (hi[a] < min_[a] - kEdge || lo[a] > max_[a] + kEdge) return false;
        // truncation is flooring here: anything below the grid's start clamps to cell 0 anyway
        int first = static_cast<int>((lo[a] - kEdge - min_[a]) * inverseCell_[a]);
        int last = static_cast<int>((hi[a] + kEdge - min_[a]) * inverseCell_[a]);
        out[a] = std::clamp(first, 0, dims_[a] - 1);
        out[a + 3] = std::clamp(last, 0, dims_[a] - 1);
    }
    return true;
}

// Compares the triangle's bounding box, not its surface, so a slanted triangle can pass although
// it misses the query box. Touching boxes count as overlapping.
bool TriangleGrid::TriangleBoxOverlap(int tri, const Vector3& lo, const Vector3& hi) const {
    const auto& v = *vertices_;
    const auto& ix = *indices_;
    for (int a = 0; a < 3; ++a) {
        float p0 = v[static_cast<std::size_t>(ix[tri * 3]) * 3 + a];
        float p1 = v[static_cast<std::size_t>(ix[tri * 3 + 1]) * 3 + a];
        float p2 = v[static_cast<std::size_t>(ix[tri * 3 + 2]) * 3 + a];
        if (std::max(p0, std::max(p1, p2)) < lo[a] || std::min(p0, std::min(p1, p2)) > hi[a]) return false;
    }
    return true;
}

bool TriangleGrid::Raycast(const glm::dvec3& o, const glm::dvec3& d, double maxT, double& tOut, int& triangle,
                           glm::dvec3& normalOut) const {
    if (dims_[0] == 0) return false;
    // clip the ray to the grid's box
    double t0 = 0, t1 = maxT;
    for (int a = 0; a < 3; ++a) {
        double lo = min_[a] - kEdge, hi = max_[a] + kEdge;
        // A ray parallel to this pair of planes never crosses them, so it is either between them
        // for its whole length or misses the grid; this also avoids dividing by zero.
        if (std::fabs(d[a]) < 1e-300) {
            if (o[a] < lo || o[a] > hi) return false;
            continue;
        }
        double ta = (lo - o[a]) / d[a], tb = (hi - o[a]) / d[a];
        if (ta > tb) std::swap(ta, tb);
        t0 = std::max(t0, ta);
        t1 = std::min(t1, tb);
        if (t0 > t1) return false;
    }
    const auto& v = *vertices_;
    const auto& ix = *indices_;
    auto vert = [&](int i) {
        const float* p = &v[static_cast<std::size_t>(i) * 3];
        return glm::dvec3(p[0], p[1], p[2]);
    };
    // Starting at the clipped end rejects hits beyond maxT without a separate test; each accepted
    // hit then lowers the limit.
    double best = t1;
    bool found = false;
    // Solves for the hit by barycentric coordinates u and w. A triangle spanning several cells is
    // tested in each and may be hit outside the current one, which is why a hit alone does not end
    // the walk.
    auto testCell = [&](int c) {
        for (std::uint32_t i = cellStart_[c]; i < cellStart_[c + 1]; ++i) {
            int tri = static_cast<int>(items_[i]);
            glm::dvec3 a = vert(ix[tri * 3]), b = vert(ix[tri * 3 + 1]), cc = vert(ix[tri * 3 + 2]);
            glm::dvec3 e1 = b - a, e2 = cc - a;
            glm::dvec3 p = glm::cross(d, e2);
            double det = glm::dot(e1, p);
            // Near zero, the ray runs along the triangle's plane or the triangle has no area. The
            // sign is not tested, so both sides can be hit.
            if (std::fabs(det) < 1e-18) continue;
            double inv = 1.0 / det;
            glm::dvec3 s = o - a;
            double u = glm::dot(s, p) * inv;
            // The small slack lets a ray through an edge shared by two triangles hit at least one
            // despite rounding.
            if (u < -1e-9 || u > 1 + 1e-9) continue;
            glm::dvec3 q = glm::cross(s, e1);
            double w = glm::dot(d, q) * inv;
            if (w < -1e-9 || u + w > 1 + 1e-9) continue;
            double t = glm::dot(e2, q) * inv;
            if (t < t0 - 1e-9 || t > best) continue;
            best = std::max(t, 0.0);
            triangle = tri;
            // Not normalised, and it follows the winding order, so it may point along the ray;
            // callers that need a unit or facing normal must adjust it.
            normalOut = glm::cross(e1, e2);
            found = true;
        }
    };
    // walk the cells the ray crosses, nearest first
    glm::dvec3 start = o + d * t0;
    int cell[3], step[3];
    double tMax[3], tDelta[3];
    // tMax is the ray distance to the next cell border on an axis, tDelta the distance between
    // borders. With min_ -1, cell size 2, start 2, t0 0 and direction +1, the cell is 1, its far
    // border 3, so tMax is 1 and tDelta 2.
    for (int a = 0; a < 3; ++a) {
        cell[a] = std::clamp(static_cast<int>(std::floor((start[a] - min_[a]) / cellSize_[a])), 0, dims_[a] - 1);
        if (d[a] > 0) {
            step[a] = 1;
            tMax[a] = t0 + ((min_[a] + (cell[a] + 1) * double(cellSize_[a])) - start[a]) / d[a];
            tDelta[a] = cellSize_[a] / d[a];
        } else if (d[a] < 0) {
            step[a] = -1;
            tMax[a] = t0 + ((min_[a] + cell[a] * double(cellSize_[a])) - start[a]) / d[a];
            tDelta[a] = -cellSize_[a] / d[a];
        } else {
            step[a] = 0;
            tMax[a] = std::numeric_limits<double>::infinity();
            tDelta[a] = std::numeric_limits<double>::infinity();
        }
    }
    for (;;) {
        testCell((cell[2] * dims_[1] + cell[1]) * dims_[0] + cell[0]);
        // The axis whose border comes first decides which neighbouring cell is entered next.
        int a = tMax[0] < tMax[1] ? (tMax[0] < tMax[2] ? 0 : 2) : (tMax[1] < tMax[2] ? 1 : 2);
        // a hit nearer than the next cell's entry cannot be beaten (triangles on borders sit in both cells)
        if (found && best <= tMax[a]) break;
        if (tMax[a] > t1) break;
        cell[a] += step[a];
        if (cell[a] < 0 || cell[a] >= dims_[a]) break;
        tMax[a] += tDelta[a];
    }
    if (!found) return false;
    tOut = best;
    return true;
}

}  // namespace ew::physics_detail
