// Quad triangulation for MeshData.
#include "world/MeshData.h"

namespace ew {

// Writes the index lists for quads whose vertices are already in place, and reserves room for
// whole quads. AddQuadTriangles counts back from the end of each vertex list, so four AddVertex
// calls must come first: with 8 vertices it appends 4, 5, 6, 4, 6, 7. Collider indices use their
// own count, as the two lists can differ in length.
void MeshData::AddQuadTriangles() {
    int n = static_cast<int>(vertices.size());
    triangles.insert(triangles.end(), {n - 4, n - 3, n - 2, n - 4, n - 2, n - 1});
    if (useRenderDataForCol) {
        int m = static_cast<int>(colliderVertices.size());
        colliderTriangles.insert(colliderTriangles.end(), {m - 4, m - 3, m - 2, m - 4, m - 2, m - 1});
    }
}

void MeshData::Reserve(std::size_t quads) {
    vertices.reserve(quads * 4);
    uv.reserve(quads * 4);
    triangles.reserve(quads * 6);
    if (useRenderDataForCol) {
        colliderVertices.reserve(quads * 4);
        colliderTriangles.reserve(quads * 6);
    }
}

}  // namespace ew
