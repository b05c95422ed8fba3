// Test helper: chunk-like collision meshes made of the exposed faces of unit cubes centred on
// integer cells, as the world's mesher makes them (four vertices and two triangles per face).
#pragma once

#include <array>
#include <memory>
#include <set>
#include <tuple>

#include "engine/scene/Collider.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Mesh.h"
#include "engine/scene/Scene.h"

namespace ew::test {

using Cell = std::tuple<int, int, int>;
using Cells = std::set<Cell>;

inline void AddFace(Mesh& mesh, const Vector3& c, const Vector3& n) {
    // two axes spanning the face, ordered so that (b - a) x (c - a) points along n
    Vector3 u = std::fabs(n.y) > 0.5f ? Vector3(1, 0, 0) : Vector3(0, 1, 0);
    Vector3 v = glm::cross(n, u);
    Vector3 centre = c + n * 0.5f;
    int base = static_cast<int>(mesh.vertices.size());
    mesh.vertices.push_back(centre - u * 0.5f - v * 0.5f);
    mesh.vertices.push_back(centre - u * 0.5f + v * 0.5f);
    mesh.vertices.push_back(centre + u * 0.5f + v * 0.5f);
    mesh.vertices.push_back(centre + u * 0.5f - v * 0.5f);
    for (int i : {0, 2, 1, 0, 3, 2}) mesh.triangles.push_back(base + i);
}

inline void FillBlockMesh(Mesh& mesh, const Cells& cells) {
    mesh.Clear();
    static const std::array<std::array<int, 3>, 6> dirs{{{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}}};
    for (const auto& [x, y, z] : cells) {
        for (const auto& d : dirs) {
            if (cells.count({x + d[0], y + d[1], z + d[2]})) continue;
            AddFace(mesh, Vector3(x, y, z), Vector3(d[0], d[1], d[2]));
        }
    }
    mesh.MarkChanged();
}

inline std::shared_ptr<Mesh> MakeBlockMesh(const Cells& cells) {
    auto mesh = std::make_shared<Mesh>();
    FillBlockMesh(*mesh, cells);
    return mesh;
}

inline Cells Box(int x0, int x1, int y0, int y1, int z0, int z1) {
    Cells out;
    for (int x = x0; x <= x1; ++x)
        for (int y = y0; y <= y1; ++y)
            for (int z = z0; z <= z1; ++z) out.insert({x, y, z});
    return out;
}

inline Cells operator+(Cells a, const Cells& b) {
    a.insert(b.begin(), b.end());
    return a;
}

// A chunk-like object: a mesh collider over the cells, at `position`.
inline GameObject* MakeChunk(Scene& scene, const Cells& cells, const Vector3& position = Vector3(0), int layer = 0) {
    GameObject* go = scene.CreateObject("Chunk");
    go->layer = layer;
    go->transform().SetPosition(position);
    go->AddComponent<MeshCollider>()->sharedMesh = MakeBlockMesh(cells);
    return go;
}

}  // namespace ew::test
