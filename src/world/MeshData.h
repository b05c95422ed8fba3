// One mesh under construction: render vertices, triangles and texture coordinates, mirrored into
// collider lists while useRenderDataForCol is set. Block face builders append to it; a chunk
// rebuild makes four of them and hands them to its meshes.
#pragma once

#include <vector>

#include "engine/math/MathUtil.h"

namespace ew {

class MeshData {
public:
    std::vector<Vector3> vertices;
    std::vector<int> triangles;
    std::vector<Vector2> uv;
    std::vector<Vector3> colliderVertices;
    std::vector<int> colliderTriangles;
    bool useRenderDataForCol = true;

    void AddVertex(const Vector3& vertex) {
        vertices.push_back(vertex);
        if (useRenderDataForCol) colliderVertices.push_back(vertex);
    }

    // An index written for the render lists; the collider copy is shifted by the difference in
    // list lengths so that it names the same vertex there.
    void AddTriangle(int tri) {
        triangles.push_back(tri);
        if (useRenderDataForCol) {
            colliderTriangles.push_back(tri + static_cast<int>(colliderVertices.size()) -
                                        static_cast<int>(vertices.size()));
        }
    }

    // Two triangles over the last four vertices: (n-4, n-3, n-2) and (n-4, n-2, n-1).
    void AddQuadTriangles();

    // Four vertices and their two triangles (AddVertex x 4, then AddQuadTriangles), in one go.
    void AddQuad(const Vector3& a, const Vector3& b, const Vector3& c, const Vector3& d) {
        const int n = static_cast<int>(vertices.size());
        vertices.insert(vertices.end(), {a, b, c, d});
        triangles.insert(triangles.end(), {n, n + 1, n + 2, n, n + 2, n + 3});
        if (useRenderDataForCol) {
            const int m = static_cast<int>(colliderVertices.size());
            colliderVertices.insert(colliderVertices.end(), {a, b, c, d});
            colliderTriangles.insert(colliderTriangles.end(), {m, m + 1, m + 2, m, m + 2, m + 3});
        }
    }

    void Reserve(std::size_t quads);
};

}  // namespace ew
