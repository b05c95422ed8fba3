/*
 * Empties mesh data and rebuilds vertex normals, raising the version each time.
 */
#include "engine/scene/Mesh.h"

namespace ew {

void Mesh::Clear() {
    vertices.clear();
    uv.clear();
    triangles.clear();
    normals.clear();
    colors.clear();
    MarkChanged();
}

void Mesh::RecalculateNormals() {
    ComputeNormals(vertices, triangles, normals);
    MarkChanged();
}

void Mesh::ComputeNormals(const std::vector<Vector3>& vertices, const std::vector<int>& triangles,
                          std::vector<Vector3>& normals) {
    normals.assign(vertices.size(), Vector3(0));
    for (std::size_t i = 0; i + 2 < triangles.size(); i += 3) {
        auto a = static_cast<std::size_t>(triangles[i]);
        auto b = static_cast<std::size_t>(triangles[i + 1]);
        auto c = static_cast<std::size_t>(triangles[i + 2]);
        // Negative indices became huge in the cast, so this check skips them too.
        if (a >= vertices.size() || b >= vertices.size() || c >= vertices.size()) continue;
        // Left unnormalized, its length is twice the triangle's area, so larger triangles weigh
        // more; edges (2,0,0) and (2,0,-2) give (0,4,0).
        Vector3 n = glm::cross(vertices[b] - vertices[a], vertices[c] - vertices[a]);
        normals[a] += n;
        normals[b] += n;
        normals[c] += n;
    }
    for (auto& n : normals) {
        float len = glm::length(n);
        // A sum near zero, as for a vertex in no triangle, becomes straight up.
        n = len > 1e-12f ? n / len : Vector3(0, 1, 0);
    }
}

}  // namespace ew
